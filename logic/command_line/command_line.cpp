// The command line's rule and the terminal messages in English and Czech.
#include "logic/command_line/command_line.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <iterator>
#include <utility>

namespace zdrhacek::command_line {

namespace {

// Where a message's text takes the quoted argument (no message holds this control).
constexpr char ArgumentMark = '\x01';

// The size test comes first, so the third character is read only when there is one. That character
// must end the language code: "cs_CZ" passes, while a longer code such as "csb_PL" fails because
// 'b' follows.
bool czech(std::string_view locale) {
    if (!locale.starts_with("cs"))
        return false;
    return locale.size() == 2 || locale[2] == '_' || locale[2] == '.' || locale[2] == '@';
}

// The toolkit option this argument names, with the value written after "="
// where there is one; nullptr when it names none.
const ToolkitOption* toolkitOption(std::string_view argument,
                                   std::span<const ToolkitOption> options, bool* withEquals) {
    *withEquals = false;
    if (!argument.starts_with("-"))
        return nullptr;
    // A lone "-" is left empty here and so matches no option with a name.
    argument.remove_prefix(argument.starts_with("--") ? 2 : 1);
    for (const ToolkitOption& option : options) {
        if (argument == option.name)
            return &option;
        // The size test must stand before the index. With the name "style", "-style=fusion" has
        // '=' at index 5 and matches, while "-stylesheet=x" has 's' there and the search goes on.
        // An option of kind Next never matches with "=", so decide() refuses that spelling.
        if (option.value == ToolkitOption::Value::NextOrEquals &&
            argument.starts_with(option.name) && argument.size() > option.name.size() &&
            argument[option.name.size()] == '=') {
            *withEquals = true;
            // This is the one return that leaves withEquals true, which tells decide() not to skip
            // the next argument as the value.
            return &option;
        }
    }
    return nullptr;
}

// The length of the UTF-8 character at the start of `s` when it is a valid,
// shortest sequence of a scalar value that is not a C1 control; 0 otherwise.
std::size_t printableUtf8(std::string_view s) {
    // Plain char may be signed, and a byte such as 0xC4 would then compare as negative, so every
    // byte is widened as unsigned.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    // `s` must not be empty; both callers pass the rest of a text from an index inside it.
    const unsigned char lead = byte(0);
    // ASCII and continuation bytes (0x80 to 0xBF) both give 0 here, so callers deal with ASCII
    // before they call. A sequence cut off by the end of the text is refused before its missing
    // bytes are read.
    const std::size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (n == 0 || lead > 0xF4 || s.size() < n)
        return 0;
    // The mask keeps the lead byte's payload: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    // For "č" (C4 8D) this gives 0x04, and the loop makes it (0x04 << 6) | 0x0D = 0x10D.
    char32_t c = lead & (0x7F >> n);
    for (std::size_t i = 1; i < n; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (byte(i) & 0x3F);
    }
    // The smallest value that needs n bytes. C0 AF decodes to 0x2F, below 0x80, so this longer
    // spelling of "/" is refused. Surrogates and the C1 range up to 0x9F fail the next test.
    const char32_t least = n == 2 ? 0x80 : n == 3 ? 0x800 : 0x10000;
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) || c <= 0x9F)
        return 0;
    return n;
}

// Appends one byte as a shell reads it inside $'...'; the caller opens and closes that quoting.
// The bytes 7 to 13 have letter names, which lie in the raw string as two-character pairs: '\n' is
// 10, so its pair starts at (10 - 7) * 2 = 6.
void escape(std::string& out, unsigned char c) {
    static constexpr std::string_view named = R"(\a\b\t\n\v\f\r)";
    if (c >= '\a' && c <= '\r') {
        out += named.substr((c - '\a') * 2, 2);
        return;
    }
    // Three octal digits are written even for small values, so a digit that follows in the text
    // cannot be taken into the escape. Byte 0x1B gives 0, 3, 3 and 0xFF gives 3, 7, 7.
    out += '\\';
    out += static_cast<char>('0' + (c >> 6));
    out += static_cast<char>('0' + ((c >> 3) & 7));
    out += static_cast<char>('0' + (c & 7));
}

// The Czech letters of the game's name in ASCII, for English in ASCII.
std::string foldToAscii(std::string_view utf8) {
    static constexpr std::pair<std::string_view, char> letters[] = {
        {"á", 'a'}, {"č", 'c'}, {"ď", 'd'}, {"é", 'e'}, {"ě", 'e'}, {"í", 'i'},
        {"ň", 'n'}, {"ó", 'o'}, {"ř", 'r'}, {"š", 's'}, {"ť", 't'}, {"ú", 'u'},
        {"ů", 'u'}, {"ý", 'y'}, {"ž", 'z'}, {"Á", 'A'}, {"Č", 'C'}, {"Ď", 'D'},
        {"É", 'E'}, {"Ě", 'E'}, {"Í", 'I'}, {"Ň", 'N'}, {"Ó", 'O'}, {"Ř", 'R'},
        {"Š", 'S'}, {"Ť", 'T'}, {"Ú", 'U'}, {"Ů", 'U'}, {"Ý", 'Y'}, {"Ž", 'Z'}};
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        // ASCII passes unchanged, and that includes ArgumentMark, so a folded message can still
        // take its argument.
        if (static_cast<unsigned char>(utf8[i]) < 0x80) {
            out += utf8[i++];
            continue;
        }
        // A byte that starts no valid character counts as length 1, which keeps the loop moving;
        // it comes out as a single '?'. A valid character missing from the table also becomes one
        // '?', whatever its length.
        const std::size_t n = std::max<std::size_t>(printableUtf8(utf8.substr(i)), 1);
        const auto* letter =
            std::find_if(std::begin(letters), std::end(letters),
                         [&](const auto& l) { return l.first == utf8.substr(i, n); });
        out += letter != std::end(letters) ? letter->second : '?';
        i += n;
    }
    return out;
}

// The message in the terminal's language and encoding, its marks kept.
std::string convert(const Terminal& terminal, std::string_view czech, std::string_view english) {
    // The choice of language is not final: when the conversion below fails, a Czech terminal gets
    // the English text too.
    const std::string_view chosen = terminal.language == Language::Czech ? czech : english;
    std::string text;
    if (terminal.charset == Charset::Utf8) {
        // An unset converter counts as a failed conversion. Otherwise question marks are compared
        // before and after, since the message may hold some of its own; equal counts mean that no
        // letter was replaced by one.
        text = chosen;
    } else if (const auto converted = terminal.fromUtf8 ? terminal.fromUtf8(chosen) : std::nullopt;
               converted && std::count(converted->begin(), converted->end(), '?') ==
                                std::count(chosen.begin(), chosen.end(), '?')) {
        text = *converted; // a '?' more would be a letter the encoding lacks
    } else {
        text = foldToAscii(english);
    }
    return text;
}

// The message with the quoted argument (already in the terminal's encoding) at its mark.
std::string sayWith(const Terminal& terminal, std::string_view czech, std::string_view english,
                    std::string_view argument) {
    // The argument goes in after the conversion because its bytes are already in the terminal's
    // encoding; converting them again as UTF-8 would garble them. Only the first mark is filled.
    std::string text = convert(terminal, czech, english);
    if (const auto at = text.find(ArgumentMark); at != std::string::npos)
        text.replace(at, 1, argument);
    return text;
}

// A std::string rather than a char, so that it can be joined to string literals with +.
std::string mark() {
    return std::string(1, ArgumentMark);
}

} // namespace

Language terminalLanguage(const char* lcAll, const char* lcMessages, const char* lang) {
    // The first value that is not empty ends the search even when it is not Czech: LC_ALL "C" with
    // LANG "cs_CZ.UTF-8" gives English.
    for (const char* value : {lcAll, lcMessages, lang})
        if (value && *value)
            return czech(value) ? Language::Czech : Language::English;
    return Language::English;
}

Charset charsetOf(std::string_view codeset) {
    std::string name;
    // Spellings are brought to one form: "utf-8" becomes "UTF8" and "ISO-8859-2" becomes
    // "ISO88592". The cast is needed because toupper is undefined for negative values other than
    // EOF.
    for (char c : codeset)
        if (c != '-' && c != '_')
            name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (name == "UTF8")
        return Charset::Utf8;
    // An empty or unknown name falls to Ascii, the strictest choice, under which quoteArgument
    // escapes every byte from 0x80 up.
    return name.starts_with("ISO8859") ? Charset::EightBit : Charset::Ascii;
}

std::string codesetOfLocaleName(std::string_view locale) {
    const auto dot = locale.find('.');
    if (dot == std::string_view::npos)
        return {};
    const std::string_view codeset = locale.substr(dot + 1);
    // Without an '@', find gives npos and substr keeps the whole rest.
    return std::string(codeset.substr(0, codeset.find('@')));
}

// Picks between two forms. Text with a single quote and nothing awkward goes in double quotes;
// everything else goes in single quotes, with stretches of $'...' for bytes that cannot be shown.
// An empty argument comes out as ''.
std::string quoteArgument(std::string_view argument, Charset charset) {
    // The length of the printable character at i; 0 for a byte to escape.
    const auto printable = [&](std::size_t i) -> std::size_t {
        const auto c = static_cast<unsigned char>(argument[i]);
        if (c < 0x20 || c == 0x7F)
            return 0;
        if (c < 0x80)
            return 1;
        switch (charset) {
        case Charset::Utf8:
            // The whole sequence length is returned, so a multibyte character is copied in one
            // piece and its later bytes are never judged alone.
            return printableUtf8(argument.substr(i));
        case Charset::EightBit:
            // The bytes 0x80 to 0x9F are control codes in ISO 8859.
            return c >= 0xA0 ? 1 : 0;
        case Charset::Ascii:
            return 0;
        }
        return 0;
    };
    // With a single quote and nothing a shell reads inside double quotes: "it's".
    bool plainButQuote = argument.find('\'') != std::string_view::npos;
    for (std::size_t i = 0; i < argument.size() && plainButQuote;) {
        const std::size_t n = printable(i);
        plainButQuote =
            n > 0 && std::string_view("$`\\\"!").find(argument[i]) == std::string_view::npos;
        i += std::max<std::size_t>(n, 1);
    }
    if (plainButQuote) {
        // Appended piece by piece: "\"" + std::string(...) sets off a false
        // -Wrestrict in GCC 12's inlined memcpy (the mingw build).
        std::string quoted = "\"";
        quoted.append(argument);
        quoted += '"';
        return quoted;
    }
    std::string out = "'";
    // At the top of each pass `out` ends inside an open quote, plain or $'...', and this flag says
    // which. The same character closes both, so the final return need not ask. For a, ESC, b the
    // pieces are 'a then '$' then \033 then '' then b then ', together 'a'$'\033''b'.
    bool escaping = false; // inside $'...'
    for (std::size_t i = 0; i < argument.size();) {
        const std::size_t n = printable(i);
        if (n == 0) {
            // Neighbouring escaped bytes share one $'...' stretch; it is opened only at the first
            // of them.
            if (!escaping)
                out += "'$'";
            escaping = true;
            escape(out, static_cast<unsigned char>(argument[i++]));
            continue;
        }
        if (argument[i] == '\'') {
            // Closes the open quote, adds an escaped one and opens a plain quote again. This also
            // leaves a $'...' stretch, so no separate step is needed for that: a'$ becomes
            // 'a'\''$'.
            out += "'\\''";
        } else {
            // Closes the $'...' stretch and opens a plain quote before an ordinary character is
            // added.
            if (escaping)
                out += "''";
            out.append(argument.substr(i, n));
        }
        escaping = false;
        i += n;
    }
    return out + "'";
}

std::string say(const Terminal& terminal, std::string_view czech, std::string_view english) {
    return convert(terminal, czech, english);
}

Decision decide(std::span<const std::string_view> arguments,
                std::span<const ToolkitOption> toolkitOptions) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view a = arguments[i];
        // The game's own options are tested before the toolkit's table, so an entry of the same
        // name there would not take effect.
        if (a == "--version")
            return {Action::ShowVersion, {}, false};
        if (a == "--help" || a == "-h")
            return {Action::ShowHelp, {}, false};
        bool withEquals = false;
        // "--" is kept from toolkitOption, which would strip it to an empty name.
        const ToolkitOption* option =
            a == "--" ? nullptr : toolkitOption(a, toolkitOptions, &withEquals);
        if (!option)
            return {Action::Refuse, std::string(a), false};
        // A value must be skipped here or the next pass would judge it as an argument: in
        // "-platform --version" the second word is the platform's value and no version is shown.
        // With "-style=fusion" nothing more is consumed.
        if (option->value != ToolkitOption::Value::None && !withEquals) {
            if (i + 1 == arguments.size())
                return {Action::Refuse, std::string(a), true};
            ++i; // its value, whatever it looks like
        }
    }
    // The default Decision is Play; an empty command line also ends here.
    return {};
}

std::string version(std::string_view programVersion) {
    return "zdrhacek " + std::string(programVersion) + "\n";
}

std::string usage(const Terminal& terminal) {
    return say(terminal,
               "Použití: zdrhacek [--help | --version] [volby Qt]\n"
               "Hlídej si svého Zdrháčka: hlídej vězeňskou zeď, ať ti vězeň Zdrháček neuteče.\n"
               "\n"
               "  -h, --help     vypíše tuto nápovědu a skončí\n"
               "      --version  vypíše verzi a skončí\n"
               "\n"
               "Volby Qt (například -platform wayland) dostane Qt. Klávesy hry\n"
               "popisuje man zdrhacek a nápověda ve hře (F1).\n",
               "Usage: zdrhacek [--help | --version] [Qt options]\n"
               "Hlídej si svého Zdrháčka: guard the prison wall so that the prisoner\n"
               "Zdrháček does not escape.\n"
               "\n"
               "  -h, --help     print this help and exit\n"
               "      --version  print the version and exit\n"
               "\n"
               "Qt's own options (such as -platform wayland) are passed on to Qt. The\n"
               "game's keys are in man zdrhacek and in the game's help (F1).\n");
}

std::string refusal(const Terminal& terminal, const Decision& decision) {
    // A lone "-" is reported as an unexpected argument, not as an option.
    const bool option = decision.argument.starts_with("-") && decision.argument != "-";
    const std::string a = mark();
    // A missing value is tested first, because such an argument also starts with a dash and would
    // otherwise be called unknown. The mark is placed in both languages, since the conversion may
    // fall back from Czech to English.
    const std::string line =
        decision.missingValue ? sayWith(terminal, "zdrhacek: volba " + a + " potřebuje hodnotu\n",
                                        "zdrhacek: option " + a + " needs a value\n",
                                        quoteArgument(decision.argument, terminal.charset))
        : option              ? sayWith(terminal, "zdrhacek: neznámá volba " + a + "\n",
                                        "zdrhacek: unknown option " + a + "\n",
                                        quoteArgument(decision.argument, terminal.charset))
                              : sayWith(terminal, "zdrhacek: nečekaný argument " + a + "\n",
                                        "zdrhacek: unexpected argument " + a + "\n",
                                        quoteArgument(decision.argument, terminal.charset));
    return line + usage(terminal);
}

std::string writeFailure(const Terminal& terminal, int error) {
    const std::string_view czech = error == EBADF    ? "výstup je zavřený"
                                   : error == ENOSPC ? "na zařízení nezbývá místo"
                                   : error == EPIPE  ? "nikdo nečte"
                                   : error == EIO    ? "chyba vstupu či výstupu"
                                                     : "";
    const std::string_view english = error == EBADF    ? "Bad file descriptor"
                                     : error == ENOSPC ? "No space left on device"
                                     : error == EPIPE  ? "Broken pipe"
                                     : error == EIO    ? "Input/output error"
                                                       : "";
    // The number stands in for the words when the error has none in that language.
    const std::string number = std::to_string(error);
    return say(
        terminal,
        "zdrhacek: chyba zápisu: " + (czech.empty() ? "chyba " + number : std::string(czech)) +
            "\n",
        "zdrhacek: write error: " + (english.empty() ? "error " + number : std::string(english)) +
            "\n");
}

std::string noDisplay(const Terminal& terminal, std::span<const std::string> refused) {
    std::string cs = "zdrhacek: žádný displej: ", en = "zdrhacek: no display: ";
    if (!refused.empty()) {
        cs += "nelze se připojit k ";
        en += "cannot connect to ";
        // Both texts get one mark for each display, so either can be filled by the loop below,
        // whichever convert() picks. Two displays give "cannot connect to", a mark, "or", a mark.
        for (std::size_t i = 0; i < refused.size(); ++i) {
            if (i > 0) {
                cs += " ani k ";
                en += " or ";
            }
            cs += mark();
            en += mark();
        }
        cs += "; ";
        en += "; ";
    }
    cs += "nastav DISPLAY nebo WAYLAND_DISPLAY, nebo spusť hru pod Xvfb\n";
    en += "set DISPLAY or WAYLAND_DISPLAY, or run under Xvfb\n";
    // The displays as the environment names them ("DISPLAY=:0"), their values
    // quoted where they hold what the terminal must not see raw.
    std::string line = convert(terminal, cs, en);
    for (const std::string& r : refused) {
        const auto equals = r.find('=');
        // An entry without '=' yields an empty value, and the whole entry is then shown as it
        // stands.
        const std::string value = r.substr(equals == std::string::npos ? r.size() : equals + 1);
        const std::string quoted = quoteArgument(value, terminal.charset);
        // When quoting only wrapped the value in single quotes, nothing in it needed escaping and
        // the quotes are dropped: "DISPLAY=:0" stays so. A value such as a'b comes back in double
        // quotes, differs from the plain form and is shown quoted.
        const bool plain = value.empty() || quoted == "'" + value + "'";
        const std::string shown = r.substr(0, r.size() - value.size()) + (plain ? value : quoted);
        // Each pass fills the first mark still left, so the displays appear in the order of
        // `refused`.
        line.replace(line.find(ArgumentMark), 1, shown);
    }
    return line;
}

} // namespace zdrhacek::command_line
