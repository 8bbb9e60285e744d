// The command line's rule and the terminal messages in English and Czech.
#include "logic/command_line/command_line.h"

namespace zdrhacek::command_line {

namespace {

// The prefix alone does not settle it: "csb_PL" also starts with "cs" but has a letter at index 2,
// so it does not count as Czech. The comparison is case-sensitive.
bool czech(std::string_view locale) {
    if (!locale.starts_with("cs"))
        return false;
    // The size test comes first because a locale of exactly two characters has no locale[2] to
    // read.
    return locale.size() == 2 || locale[2] == '_' || locale[2] == '.' || locale[2] == '@';
}

// The toolkit option this argument names, with the value written after "="
// where there is one; nullptr when it names none.
const ToolkitOption* toolkitOption(std::string_view argument,
                                   std::span<const ToolkitOption> options, bool* withEquals) {
    *withEquals = false;
    if (!argument.starts_with("-"))
        return nullptr;
    // At most two dashes come off, since the table's names are written without any: "---style"
    // becomes "-style" and matches no such name, and a lone "-" becomes an empty string.
    argument.remove_prefix(argument.starts_with("--") ? 2 : 1);
    for (const ToolkitOption& option : options) {
        if (argument == option.name)
            return &option;
        // For "style=fusion" and the name "style", index 5 holds "=", so it matches; "styles" has
        // "s" there and does not. The size test keeps that index in range. An option marked Next
        // never matches the "=" form, so "-platform=wayland" finds nothing if "platform" is listed
        // that way.
        if (option.value == ToolkitOption::Value::NextOrEquals &&
            argument.starts_with(option.name) && argument.size() > option.name.size() &&
            argument[option.name.size()] == '=') {
            *withEquals = true;
            // The pointer refers to an element of the caller's span, so it is valid only as long
            // as that table is.
            return &option;
        }
    }
    return nullptr;
}

std::string quoted(Language language, std::string_view text) {
    return language == Language::Czech ? "„" + std::string(text) + "“"
                                       : "'" + std::string(text) + "'";
}

} // namespace

Language terminalLanguage(const char* lcAll, const char* lcMessages, const char* lang) {
    // The first value that is set and not empty ends the search even when it is not Czech:
    // LC_ALL="C" with LANG="cs_CZ.UTF-8" gives English.
    for (const char* value : {lcAll, lcMessages, lang})
        if (value && *value)
            return czech(value) ? Language::Czech : Language::English;
    return Language::English;
}

Decision decide(std::span<const std::string_view> arguments,
                std::span<const ToolkitOption> toolkitOptions) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view a = arguments[i];
        if (a == "--version")
            return {Action::ShowVersion, {}, false};
        if (a == "--help" || a == "-h")
            return {Action::ShowHelp, {}, false};
        bool withEquals = false;
        // "--" is kept away from the lookup, which would strip it to an empty name; the null
        // result sends it to the refusal below.
        const ToolkitOption* option =
            a == "--" ? nullptr : toolkitOption(a, toolkitOptions, &withEquals);
        if (!option)
            return {Action::Refuse, std::string(a), false};
        // An option written as "-style=fusion" already carries its value, so the argument after it
        // is left to be judged on its own.
        if (option->value != ToolkitOption::Value::None && !withEquals) {
            if (i + 1 == arguments.size())
                return {Action::Refuse, std::string(a), true};
            // Skipping the value keeps it from being read as an option: in "-platform --help" the
            // "--help" is the platform's value and no help is shown.
            ++i; // its value, whatever it looks like
        }
    }
    // The default Decision is Play with an empty argument; an empty command line ends here too.
    return {};
}

std::string version(std::string_view programVersion) {
    return "zdrhacek " + std::string(programVersion) + "\n";
}

std::string usage(Language language) {
    if (language == Language::Czech)
        return "Použití: zdrhacek [--help | --version] [volby Qt]\n"
               "Hlídej si svého Zdrháčka: hlídej vězeňskou zeď, ať ti vězeň Zdrháček neuteče.\n"
               "\n"
               "  -h, --help     vypíše tuto nápovědu a skončí\n"
               "      --version  vypíše verzi a skončí\n"
               "\n"
               "Volby Qt (například -platform wayland) dostane Qt. Klávesy hry\n"
               "popisuje man zdrhacek a nápověda ve hře (F1).\n";
    return "Usage: zdrhacek [--help | --version] [Qt options]\n"
           "Hlídej si svého Zdrháčka: guard the prison wall so that the prisoner\n"
           "Zdrháček does not escape.\n"
           "\n"
           "  -h, --help     print this help and exit\n"
           "      --version  print the version and exit\n"
           "\n"
           "Qt's own options (such as -platform wayland) are passed on to Qt. The\n"
           "game's keys are in man zdrhacek and in the game's help (F1).\n";
}

std::string refusal(Language language, const Decision& decision) {
    // A lone "-" is reported as an unexpected argument, not as an unknown option.
    const bool option = decision.argument.starts_with("-") && decision.argument != "-";
    std::string line = "zdrhacek: ";
    if (language == Language::Czech)
        line += decision.missingValue
                    ? "volba " + quoted(language, decision.argument) + " potřebuje hodnotu"
                : option ? "neznámá volba " + quoted(language, decision.argument)
                         : "nečekaný argument " + quoted(language, decision.argument);
    else
        line += decision.missingValue
                    ? "option " + quoted(language, decision.argument) + " needs a value"
                : option ? "unknown option " + quoted(language, decision.argument)
                         : "unexpected argument " + quoted(language, decision.argument);
    return line + "\n" + usage(language);
}

std::string noDisplay(Language language, std::span<const std::string> refused) {
    const bool cs = language == Language::Czech;
    std::string line = cs ? "zdrhacek: žádný displej: " : "zdrhacek: no display: ";
    // With "WAYLAND_DISPLAY=wayland-0" and "DISPLAY=:0" refused, the English line reads "cannot
    // connect to WAYLAND_DISPLAY=wayland-0 or DISPLAY=:0; " and then the advice; with none
    // refused, the advice follows the opening directly.
    if (!refused.empty()) {
        line += cs ? "nelze se připojit k " : "cannot connect to ";
        for (std::size_t i = 0; i < refused.size(); ++i) {
            if (i > 0)
                line += cs ? " ani k " : " or ";
            line += refused[i];
        }
        line += "; ";
    }
    line += cs ? "nastav DISPLAY nebo WAYLAND_DISPLAY, nebo spusť hru pod Xvfb\n"
               : "set DISPLAY or WAYLAND_DISPLAY, or run under Xvfb\n";
    return line;
}

} // namespace zdrhacek::command_line
