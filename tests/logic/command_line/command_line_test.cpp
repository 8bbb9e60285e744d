// The command line's rule: what the game answers itself, what it hands to the
// toolkit, what it refuses; and the language and wording of its terminal lines.
#include "logic/command_line/command_line.h"

#include <gtest/gtest.h>

#include <array>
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

// The usage text is built once per language and then reused as the expected tail of the refusal,
// so the two cannot drift apart unnoticed. The exact wordings are pinned separately below the
// loop.
TEST(CommandLine, TheLinesItPrints) {
    EXPECT_EQ(version("1.2.3"), "zdrhacek 1.2.3\n");
    for (Language l : {Language::English, Language::Czech}) {
        const std::string u = usage(l);
        EXPECT_TRUE(
            u.starts_with(l == Language::Czech ? "Použití: zdrhacek " : "Usage: zdrhacek "));
        // The option names are the same in both languages; only the words around them are
        // translated.
        EXPECT_NE(u.find("--version"), std::string::npos);
        EXPECT_NE(u.find("--help"), std::string::npos);
        EXPECT_TRUE(u.ends_with("\n"));
        // A refusal is one line naming the argument, then the usage.
        const std::string r =
            refusal(l, decide(std::array<std::string_view, 1>{"--bogus"}, toolkit));
        // The newline in front of the usage is the one that ends the refusal's own line.
        EXPECT_TRUE(r.ends_with("\n" + u)) << r;
        // The search stops at the first newline, so the argument has to be named in the refusal's
        // own line and not somewhere further down.
        EXPECT_NE(r.substr(0, r.find('\n')).find("--bogus"), std::string::npos) << r;
    }
    // The first 45 characters are the 43 of the refusal line, its newline included, and the "Us"
    // that opens the usage. This proves that no blank line stands between them.
    EXPECT_EQ(refusal(Language::English, {Action::Refuse, "-platform", true}).substr(0, 45),
              "zdrhacek: option '-platform' needs a value\nUs");
    // An argument without a dash is called unexpected, not an unknown option. The line has 34
    // characters with its newline, and two more reach into the usage.
    EXPECT_EQ(refusal(Language::English, {Action::Refuse, "x", false}).substr(0, 36),
              "zdrhacek: unexpected argument 'x'\nUs");
    EXPECT_TRUE(refusal(Language::Czech, {Action::Refuse, "--x", false})
                    .starts_with("zdrhacek: neznámá volba „--x“\n"));
}

// The list holds the settings that were tried, each as name=value, and they appear in the order
// given. With an empty list the whole "cannot connect" clause drops out and only the advice
// remains.
TEST(CommandLine, TheNoDisplayLineNamesEveryDisplayThatRefused) {
    EXPECT_EQ(noDisplay(Language::English, {}),
              "zdrhacek: no display: set DISPLAY or WAYLAND_DISPLAY, or run under Xvfb\n");
    const std::vector<std::string> one{"WAYLAND_DISPLAY=wayland-9"};
    EXPECT_EQ(noDisplay(Language::English, one),
              "zdrhacek: no display: cannot connect to WAYLAND_DISPLAY=wayland-9; set DISPLAY or "
              "WAYLAND_DISPLAY, or run under Xvfb\n");
    // Two entries are joined by a word and not a comma: "or" in English, "ani k" in Czech.
    const std::vector<std::string> two{"WAYLAND_DISPLAY=wayland-9", "DISPLAY=:42"};
    EXPECT_EQ(noDisplay(Language::English, two),
              "zdrhacek: no display: cannot connect to WAYLAND_DISPLAY=wayland-9 or DISPLAY=:42; "
              "set DISPLAY or WAYLAND_DISPLAY, or run under Xvfb\n");
    EXPECT_EQ(noDisplay(Language::Czech, two),
              "zdrhacek: žádný displej: nelze se připojit k WAYLAND_DISPLAY=wayland-9 ani k "
              "DISPLAY=:42; nastav DISPLAY nebo WAYLAND_DISPLAY, nebo spusť hru pod Xvfb\n");
}

} // namespace
} // namespace zdrhacek::command_line
