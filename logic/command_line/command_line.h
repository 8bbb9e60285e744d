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
//
// Terminal messages are written in the locale's encoding: as they are in
// UTF-8, otherwise converted (the front end converts, transliterating what
// the encoding lacks: "„" becomes ",,"); where a message cannot be converted
// without losing letters, it is said in English, in ASCII. A refused argument
// is never echoed raw: it is quoted as GNU tools quote file names in their
// messages, with control characters and bytes that are not characters of the
// encoding escaped ('a'$'\033''b'), so that it cannot retitle or clear the
// terminal.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zdrhacek::command_line {

enum class Language { English, Czech };

// The language of terminal messages for these values of LC_ALL, LC_MESSAGES
// and LANG (a null pointer for a variable that is not set).
Language terminalLanguage(const char* lcAll, const char* lcMessages, const char* lang);

// What the terminal's encoding counts as a printable character.
enum class Charset {
    Utf8,     // every valid UTF-8 sequence but the controls
    EightBit, // ISO 8859: ASCII and the bytes 0xA0 to 0xFF
    Ascii,    // ASCII alone (any other encoding, whose other bytes are not judged)
};

// The charset of a codeset name as nl_langinfo(CODESET) gives it ("UTF-8",
// "ISO-8859-2", "ANSI_X3.4-1968"), in any case, with or without dashes.
Charset charsetOf(std::string_view codeset);

// The codeset named in a locale name ("cs_CZ.UTF-8@euro" -> "UTF-8"), for a
// locale the system does not have; empty when the name gives none.
std::string codesetOfLocaleName(std::string_view locale);

// Where terminal messages go: their language and the encoding of the terminal.
struct Terminal {
    Language language = Language::English;
    Charset charset = Charset::Utf8;
    // Converts UTF-8 text to the terminal's encoding, transliterating what it
    // lacks; none where it cannot. Not called for a UTF-8 terminal.
    std::function<std::optional<std::string>(std::string_view)> fromUtf8;
};

// The argument as GNU tools show a file name in a message (their
// shell-escape-always quoting): in single quotes ("it's" in double quotes),
// with controls, DEL and whatever is no character of `charset` written as
// $'\a', $'\033', $'\377' and so on, so that a shell reads it back as it was.
std::string quoteArgument(std::string_view argument, Charset charset);

// A message in the terminal's language and encoding. The texts are UTF-8;
// `english` holds only letters that fold to ASCII (the game's Czech name).
std::string say(const Terminal& terminal, std::string_view czech, std::string_view english);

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
std::string usage(const Terminal& terminal);
// What a refused command line prints: one line naming the argument (quoted,
// quoteArgument), then the usage.
std::string refusal(const Terminal& terminal, const Decision& decision);

// The one line printed when the version or the usage cannot be written to
// the standard output (closed: EBADF, full: ENOSPC, ...), for this errno value.
std::string writeFailure(const Terminal& terminal, int error);

// The one line printed when the game cannot reach a display, ending in a
// newline. `refused` names the displays that refused the connection, in the
// order they were tried, as "VARIABLE=value" (e.g. "WAYLAND_DISPLAY=wayland-0");
// empty when no display was named at all (neither DISPLAY nor WAYLAND_DISPLAY set).
std::string noDisplay(const Terminal& terminal, std::span<const std::string> refused);

} // namespace zdrhacek::command_line
