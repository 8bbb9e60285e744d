// The command line's rule: what the game answers itself, what it hands to the
// toolkit, what it refuses; and the language and wording of its terminal lines.
#include "logic/command_line/command_line.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <optional>
#include <string>
#include <vector>

namespace zdrhacek::command_line {
namespace {

using Value = ToolkitOption::Value;
// One option for each way of taking a value: from the next argument, from the next argument or
// after "=", or not at all. The names carry no dashes, since the cases reach them with one dash or
// two.
constexpr std::array toolkit{ToolkitOption{"platform", Value::Next},
                             ToolkitOption{"style", Value::NextOrEquals},
                             ToolkitOption{"reverse", Value::None}};

// One command line and the decision it must give. A refusal has two forms, told apart by
// missingValue: a toolkit option that ends the line without its value, and an argument that is not
// accepted at all.
struct Case {
    std::vector<std::string_view> arguments;
    Action action;
    std::string argument; // the refused one
    bool missingValue;
};

// The toolkit's options are passed over together with their values, and the first argument left
// decides alone, so "--version" before "--bogus" shows the version while the reverse order
// refuses. When nothing is left, the game plays. A value is taken without a look at its form,
// which is why "-platform --version" plays, yet "-platform xcb --version" shows the version.
TEST(CommandLine, DecidesByTheFirstArgumentThatIsNotTheToolkits) {
    const std::vector<Case> cases{
        {{}, Action::Play, "", false},
        {{"--version"}, Action::ShowVersion, "", false},
        {{"--help"}, Action::ShowHelp, "", false},
        {{"-h"}, Action::ShowHelp, "", false},
        {{"--help", "--version"}, Action::ShowHelp, "", false},
        {{"--version", "--bogus"}, Action::ShowVersion, "", false},
        // The toolkit's options, with one dash or two, and their values.
        {{"-platform", "wayland"}, Action::Play, "", false},
        {{"--platform", "xcb", "-reverse", "-style=fusion", "--style", "fusion"},
         Action::Play,
         "",
         false},
        {{"-platform", "--version"}, Action::Play, "", false}, // "--version" is the platform's name
        {{"-platform", "xcb", "--version"}, Action::ShowVersion, "", false},
        // Refused: unknown options, a missing value, stray words, "--".
        {{"--bogus"}, Action::Refuse, "--bogus", false},
        {{"--bogus", "--version"}, Action::Refuse, "--bogus", false},
        {{"-v"}, Action::Refuse, "-v", false},
        {{"-help"}, Action::Refuse, "-help", false},
        {{"--Version"}, Action::Refuse, "--Version", false},
        {{"-platform"}, Action::Refuse, "-platform", true},
        {{"-reverse", "-style"}, Action::Refuse, "-style", true},
        {{"-platform=xcb"}, Action::Refuse, "-platform=xcb", false}, // Qt takes no "=" there
        {{"-reverse=1"}, Action::Refuse, "-reverse=1", false},
        {{"-stylesheet"}, Action::Refuse, "-stylesheet", false}, // a longer name is another option
        {{"save.txt"}, Action::Refuse, "save.txt", false},
        {{"--"}, Action::Refuse, "--", false},
        {{"-"}, Action::Refuse, "-", false},
        {{""}, Action::Refuse, "", false},
    };
    for (const Case& c : cases) {
        // The brackets keep an empty argument visible in a failure message: the row {""} prints "
        // []", while the row without arguments prints nothing.
        std::string shown;
        for (std::string_view a : c.arguments)
            shown += " [" + std::string(a) + "]";
        const Decision d = decide(c.arguments, toolkit);
        EXPECT_EQ(d.action, c.action) << shown;
        EXPECT_EQ(d.argument, c.argument) << shown;
        // Compared in the accepted rows too, so a decision to play or to show a text must leave
        // the flag false.
        EXPECT_EQ(d.missingValue, c.missingValue) << shown;
    }
}

// The three parameters stand in order of precedence, and the first that is neither null nor empty
// settles the language by itself. A Czech value further down does not count once an earlier one is
// set: "C" before cs_CZ.UTF-8 gives English.
TEST(CommandLine, CzechOnlyWhenTheFirstSetLocaleVariableIsCzech) {
    const char* cs = "cs_CZ.UTF-8";
    const char* en = "en_GB.UTF-8";
    EXPECT_EQ(terminalLanguage(nullptr, nullptr, nullptr), Language::English);
    EXPECT_EQ(terminalLanguage(nullptr, nullptr, cs), Language::Czech);
    EXPECT_EQ(terminalLanguage(nullptr, cs, en), Language::Czech);
    EXPECT_EQ(terminalLanguage(en, cs, cs), Language::English); // LC_ALL wins
    EXPECT_EQ(terminalLanguage("", "", cs), Language::Czech);   // empty counts as unset
    EXPECT_EQ(terminalLanguage("C", nullptr, cs), Language::English);
    // The language part must be exactly "cs"; it may end the string or be followed by "_", "." or
    // "@" parts.
    for (const char* czech : {"cs", "cs_CZ", "cs.UTF-8", "cs_CZ@euro"})
        EXPECT_EQ(terminalLanguage(czech, nullptr, nullptr), Language::Czech) << czech;
    // "csb_PL.UTF-8" begins with the same two letters but names another language, so a plain
    // prefix comparison would fail here.
    for (const char* other : {"csb_PL.UTF-8", "c", "POSIX", "sk_SK.UTF-8", "C.UTF-8"})
        EXPECT_EQ(terminalLanguage(other, nullptr, nullptr), Language::English) << other;
}

Terminal utf8(Language language) {
    return {language, Charset::Utf8, {}};
}

TEST(CommandLine, TheLinesItPrints) {
    EXPECT_EQ(version("1.2.3"), "zdrhacek 1.2.3\n");
    for (Language language : {Language::English, Language::Czech}) {
        const Terminal l = utf8(language);
        const std::string u = usage(l);
        EXPECT_TRUE(
            u.starts_with(language == Language::Czech ? "Použití: zdrhacek " : "Usage: zdrhacek "));
        EXPECT_NE(u.find("--version"), std::string::npos);
        EXPECT_NE(u.find("--help"), std::string::npos);
        EXPECT_TRUE(u.ends_with("\n"));
        // A refusal is one line naming the argument, then the usage.
        const std::string r =
            refusal(l, decide(std::array<std::string_view, 1>{"--bogus"}, toolkit));
        EXPECT_TRUE(r.ends_with("\n" + u)) << r;
        EXPECT_NE(r.substr(0, r.find('\n')).find("--bogus"), std::string::npos) << r;
    }
    const Terminal en = utf8(Language::English), cs = utf8(Language::Czech);
    EXPECT_EQ(refusal(en, {Action::Refuse, "-platform", true}).substr(0, 45),
              "zdrhacek: option '-platform' needs a value\nUs");
    EXPECT_EQ(refusal(en, {Action::Refuse, "x", false}).substr(0, 36),
              "zdrhacek: unexpected argument 'x'\nUs");
    EXPECT_TRUE(
        refusal(cs, {Action::Refuse, "--x", false}).starts_with("zdrhacek: neznámá volba '--x'\n"));
    // The argument that would retitle and clear the terminal reaches it escaped.
    const std::string attack = refusal(en, {Action::Refuse, "\x1b]0;PWNED\a\x1b[2J", false});
    EXPECT_EQ(attack.substr(0, attack.find('\n')),
              R"(zdrhacek: unexpected argument ''$'\033'']0;PWNED'$'\a\033''[2J')");
    EXPECT_EQ(attack.find_first_of("\x1b\a"), std::string::npos);

    EXPECT_EQ(writeFailure(en, EBADF), "zdrhacek: write error: Bad file descriptor\n");
    EXPECT_EQ(writeFailure(en, ENOSPC), "zdrhacek: write error: No space left on device\n");
    EXPECT_EQ(writeFailure(cs, ENOSPC), "zdrhacek: chyba zápisu: na zařízení nezbývá místo\n");
    EXPECT_EQ(writeFailure(en, EDOM),
              "zdrhacek: write error: error " + std::to_string(EDOM) + "\n");
}

// As GNU ls shows a name it cannot find (its quoting style shell-escape-always).
TEST(CommandLine, QuotesAnArgumentAsGnuToolsDo) {
    struct Quote {
        std::string_view argument;
        Charset charset;
        std::string_view shown;
    };
    using namespace std::string_view_literals;
    const Quote cases[] = {
        {"", Charset::Utf8, "''"},
        {"a b", Charset::Utf8, "'a b'"},
        {R"(a\b$`"!)", Charset::Utf8, R"('a\b$`"!')"},
        {"it's", Charset::Utf8, R"("it's")"},
        {"it's x", Charset::Utf8, R"("it's x")"},
        {"it's!", Charset::Utf8, R"('it'\''s!')"},
        {R"(a'b\)", Charset::Utf8, R"('a'\''b\')"},
        {"\x1b'", Charset::Utf8, R"(''$'\033'\''')"},
        {"x\ty", Charset::Utf8, R"('x'$'\t''y')"},
        {"\x7f", Charset::Utf8, R"(''$'\177')"},
        {"\b\f\n\r\v", Charset::Utf8, R"(''$'\b\f\n\r\v')"},
        {"a\0b"sv, Charset::Utf8, R"('a'$'\000''b')"},
        // UTF-8: characters stay, what is not one is escaped byte by byte.
        {"žluť", Charset::Utf8, "'žluť'"},
        {"a\xff"
         "b",
         Charset::Utf8, R"('a'$'\377''b')"},
        {"\xc2\x85", Charset::Utf8, R"(''$'\302\205')"},                 // the C1 control NEL
        {"\xc0\x80", Charset::Utf8, R"(''$'\300\200')"},                 // overlong
        {"\xed\xa0\x80", Charset::Utf8, R"(''$'\355\240\200')"},         // a surrogate
        {"\xe2\x82", Charset::Utf8, R"(''$'\342\202')"},                 // cut short
        {"\xf4\x90\x80\x80", Charset::Utf8, R"(''$'\364\220\200\200')"}, // past U+10FFFF
        // ISO 8859: the upper half's letters stay, its controls do not.
        {"\xbe\x85", Charset::EightBit, "'\xbe'$'\\205'"},
        {"žluť", Charset::Ascii, R"(''$'\305\276''lu'$'\305\245')"},
    };
    for (const Quote& q : cases)
        EXPECT_EQ(quoteArgument(q.argument, q.charset), q.shown) << q.argument;
}

TEST(CommandLine, MessagesFollowTheTerminalsEncoding) {
    EXPECT_EQ(charsetOf("UTF-8"), Charset::Utf8);
    EXPECT_EQ(charsetOf("utf8"), Charset::Utf8);
    EXPECT_EQ(charsetOf("ISO-8859-2"), Charset::EightBit);
    EXPECT_EQ(charsetOf("iso88592"), Charset::EightBit);
    EXPECT_EQ(charsetOf("ANSI_X3.4-1968"), Charset::Ascii);
    EXPECT_EQ(charsetOf("CP1250"), Charset::Ascii);
    EXPECT_EQ(codesetOfLocaleName("cs_CZ.UTF-8"), "UTF-8");
    EXPECT_EQ(codesetOfLocaleName("cs_CZ.ISO-8859-2@euro"), "ISO-8859-2");
    EXPECT_EQ(codesetOfLocaleName("cs_CZ"), "");

    // A converter as iconv with transliteration is, into an encoding that has
    // "ž" but, here, not "ř", which it writes as "?".
    std::vector<std::string> asked;
    const auto latin2 = [&](std::string_view utf8) -> std::optional<std::string> {
        asked.emplace_back(utf8);
        std::string out(utf8);
        for (std::size_t at; (at = out.find("ž")) != std::string::npos;)
            out.replace(at, 2, "\xbe");
        for (std::size_t at; (at = out.find("ř")) != std::string::npos;)
            out.replace(at, 2, "?");
        return out;
    };
    const Terminal cs{Language::Czech, Charset::EightBit, latin2};
    EXPECT_EQ(say(cs, "žal", "grief"), "\xbe"
                                       "al");
    EXPECT_EQ(say(cs, "ano?", "yes"), "ano?"); // a question mark of the text itself
    // A letter lost, or no conversion at all: English, in ASCII.
    EXPECT_EQ(say(cs, "řeka", "Zdrháček's river"), "Zdrhacek's river");
    const Terminal none{Language::Czech, Charset::Ascii,
                        [](std::string_view) -> std::optional<std::string> { return {}; }};
    EXPECT_EQ(say(none, "žal", "Hlídej si svého Zdrháčka"), "Hlidej si sveho Zdrhacka");
    EXPECT_EQ(say(none, "", "ÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ „x“"), "ACDEEINORSTUUYZ ?x?");
    // UTF-8 is never converted.
    asked.clear();
    EXPECT_EQ(say({Language::Czech, Charset::Utf8, latin2}, "žal", "grief"), "žal");
    EXPECT_TRUE(asked.empty());

    // The argument is quoted for the terminal's encoding, and not converted again.
    const std::string r = refusal(cs, {Action::Refuse, "\xbe\x1b", false});
    EXPECT_EQ(r.substr(0, r.find('\n')), "zdrhacek: nečekaný argument '\xbe'$'\\033'");
    // The usage too: the Czech one has an "ř" ("například"), so English in ASCII.
    const std::string u = usage(cs);
    EXPECT_TRUE(u.starts_with("Usage: zdrhacek [--help | --version] [Qt options]\n"
                              "Hlidej si sveho Zdrhacka: guard"))
        << u;
}

TEST(CommandLine, TheNoDisplayLineNamesEveryDisplayThatRefused) {
    const Terminal en = utf8(Language::English);
    EXPECT_EQ(noDisplay(en, {}),
              "zdrhacek: no display: set DISPLAY or WAYLAND_DISPLAY, or run under Xvfb\n");
    const std::vector<std::string> one{"WAYLAND_DISPLAY=wayland-9"};
    EXPECT_EQ(noDisplay(en, one),
              "zdrhacek: no display: cannot connect to WAYLAND_DISPLAY=wayland-9; set DISPLAY or "
              "WAYLAND_DISPLAY, or run under Xvfb\n");
    const std::vector<std::string> two{"WAYLAND_DISPLAY=wayland-9", "DISPLAY=:42"};
    EXPECT_EQ(noDisplay(en, two),
              "zdrhacek: no display: cannot connect to WAYLAND_DISPLAY=wayland-9 or DISPLAY=:42; "
              "set DISPLAY or WAYLAND_DISPLAY, or run under Xvfb\n");
    // A display's name that the terminal must not see raw is quoted.
    const std::vector<std::string> odd{"DISPLAY=:1\x1b[2J"};
    EXPECT_EQ(noDisplay(en, odd),
              "zdrhacek: no display: cannot connect to DISPLAY=':1'$'\\033''[2J'; "
              "set DISPLAY or WAYLAND_DISPLAY, or run under Xvfb\n");
    EXPECT_EQ(noDisplay(utf8(Language::Czech), two),
              "zdrhacek: žádný displej: nelze se připojit k WAYLAND_DISPLAY=wayland-9 ani k "
              "DISPLAY=:42; nastav DISPLAY nebo WAYLAND_DISPLAY, nebo spusť hru pod Xvfb\n");
}

} // namespace
} // namespace zdrhacek::command_line
