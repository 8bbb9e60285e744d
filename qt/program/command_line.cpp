// The game's command line on Qt.
#include "qt/program/command_line.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace zdrhacek::qt {

namespace {

using Option = command_line::ToolkitOption;
using Value = Option::Value;

// The options that Qt's application classes and its platform plugins take
// (QGuiApplication, QApplication, the X11 and Wayland plugins) and remove
// from the command line before the program sees it.
constexpr std::array qtOptions{
    Option{"platform", Value::Next},
    Option{"platformpluginpath", Value::Next},
    Option{"platformtheme", Value::Next},
    Option{"plugin", Value::Next},
    Option{"qwindowgeometry", Value::Next},
    Option{"qwindowicon", Value::Next},
    Option{"qwindowtitle", Value::Next},
    Option{"session", Value::Next},
    Option{"display", Value::Next},
    Option{"geometry", Value::Next},
    Option{"name", Value::Next},
    Option{"title", Value::Next},
    Option{"icon", Value::Next},
    Option{"style", Value::NextOrEquals},
    Option{"stylesheet", Value::NextOrEquals},
    Option{"qmljsdebugger", Value::NextOrEquals},
    Option{"reverse", Value::None},
    Option{"widgetcount", Value::None},
    Option{"nograb", Value::None},
    Option{"dograb", Value::None},
    Option{"sync", Value::None},
};

} // namespace

command_line::Language terminalLanguage() {
    return command_line::terminalLanguage(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                                          std::getenv("LANG"));
}

std::optional<int> answerCommandLine(int argc, const char* const* argv) {
    std::vector<std::string_view> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i] ? argv[i] : "");
    const command_line::Decision d = command_line::decide(arguments, qtOptions);
    switch (d.action) {
    case command_line::Action::Play:
        return std::nullopt;
    case command_line::Action::ShowVersion:
        std::fputs(command_line::version(ZDRHACEK_VERSION).c_str(), stdout);
        break;
    case command_line::Action::ShowHelp:
        std::fputs(command_line::usage(terminalLanguage()).c_str(), stdout);
        break;
    case command_line::Action::Refuse:
        std::fputs(command_line::refusal(terminalLanguage(), d).c_str(), stderr);
        return 2;
    }
    // A version or a usage that could not be written (a closed or full output) is a failure.
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}

} // namespace zdrhacek::qt
