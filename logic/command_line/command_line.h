// The command line and the terminal messages of a desktop front end.
//
// The game takes two options of its own, --version and --help (or -h), both
// answered before any window or display is needed. Everything else on the
// command line must be an option of the toolkit, which the front end names
// (Qt's -platform, -style and so on); anything the toolkit does not take
// either, an unknown option or a stray argument, is refused: the usage goes
// to standard error and the program exits with status 2.
//
// Terminal messages are in English, as other programs' are, unless the
// locale asks for Czech: the first of LC_ALL, LC_MESSAGES and LANG that is
// set and not empty decides, and a value of "cs" or one starting with "cs_",
// "cs." or "cs@" means Czech. (LANGUAGE is not consulted.) The game's own
// texts in its windows are Czech in any case.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace zdrhacek::command_line {

enum class Language { English, Czech };

// The language of terminal messages for these values of LC_ALL, LC_MESSAGES
// and LANG (a null pointer for a variable that is not set).
Language terminalLanguage(const char* lcAll, const char* lcMessages, const char* lang);

// An option that the toolkit takes and removes from the command line itself.
// It is written with one dash or two ("-platform", "--platform").
struct ToolkitOption {
    enum class Value {
        None,         // a flag: "-reverse"
        Next,         // the next argument: "-platform wayland"
        NextOrEquals, // the next argument, or after "=": "-style fusion", "-style=fusion"
    };
    std::string_view name; // without dashes
    Value value;
};

enum class Action {
    Play,        // start the game, handing the arguments to the toolkit
    ShowVersion, // print version() to standard output, exit 0
    ShowHelp,    // print usage() to standard output, exit 0
    Refuse,      // print refusal() to standard error, exit 2
};

struct Decision {
    Action action = Action::Play;
    // For Refuse: the argument that was refused, and whether it was a known
    // toolkit option that lacks its value (a stray word is an unknown option
    // too when it starts with a dash).
    std::string argument;
    bool missingValue = false;
};

// Decides what to do with the arguments after the program's name. They are
// read in order: the first --version, --help or -h decides, unless an
// argument before it was refused; "--" and every argument that is neither
// the game's nor the toolkit's are refused.
Decision decide(std::span<const std::string_view> arguments,
                std::span<const ToolkitOption> toolkitOptions);

// "zdrhacek 1.0.0" and a newline.
std::string version(std::string_view programVersion);
// The short usage, ending in a newline.
std::string usage(Language language);
// What a refused command line prints: one line naming the argument, then the usage.
std::string refusal(Language language, const Decision& decision);

// The one line printed when the game cannot reach a display, ending in a
// newline. `refused` names the displays that refused the connection, in the
// order they were tried, as "VARIABLE=value" (e.g. "WAYLAND_DISPLAY=wayland-0");
// empty when no display was named at all (neither DISPLAY nor WAYLAND_DISPLAY set).
std::string noDisplay(Language language, std::span<const std::string> refused);

} // namespace zdrhacek::command_line
