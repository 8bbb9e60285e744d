// The game's command line on Qt.
#include "qt/program/command_line.h"

#include "qt/program/process_start.h"

#include <array>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include <iconv.h>
#include <langinfo.h>
#include <unistd.h>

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

// UTF-8 to `codeset` with glibc's transliteration (by the locale's LC_CTYPE).
std::optional<std::string> convertFromUtf8(const std::string& codeset, std::string_view text) {
    const iconv_t cd = iconv_open((codeset + "//TRANSLIT").c_str(), "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    std::string in(text), out(text.size() * 4 + 16, '\0');
    char* from = in.data();
    char* to = out.data();
    std::size_t fromLeft = in.size(), toLeft = out.size();
    const bool ok = iconv(cd, &from, &fromLeft, &to, &toLeft) != static_cast<std::size_t>(-1) &&
                    iconv(cd, nullptr, nullptr, &to, &toLeft) != static_cast<std::size_t>(-1);
    iconv_close(cd);
    if (!ok)
        return std::nullopt;
    out.resize(out.size() - toLeft);
    return out;
}

} // namespace

command_line::Terminal terminal() {
    const char* lcAll = std::getenv("LC_ALL");
    const char* lcCtype = std::getenv("LC_CTYPE");
    const char* lang = std::getenv("LANG");
    std::string codeset;
    if (std::setlocale(LC_CTYPE, ""))
        codeset = nl_langinfo(CODESET);
    else // a locale the system lacks: the encoding its name gives, else ASCII
        for (const char* value : {lcAll, lcCtype, lang})
            if (value && *value) {
                codeset = command_line::codesetOfLocaleName(value);
                break;
            }
    if (codeset.empty())
        codeset = "ANSI_X3.4-1968";
    command_line::Terminal t;
    t.language = command_line::terminalLanguage(lcAll, std::getenv("LC_MESSAGES"), lang);
    t.charset = command_line::charsetOf(codeset);
    t.fromUtf8 = [codeset](std::string_view text) { return convertFromUtf8(codeset, text); };
    return t;
}

namespace {

// Writes the version or the usage; 0, or 1 after one line saying why it could not.
int answer(const std::string& text) {
    // A standard output that was closed when the program started was opened
    // on /dev/null (qt/process_start.h): writing there would pass for success.
    int error = closedAtStart(STDOUT_FILENO) ? EBADF : 0;
    if (!error && std::fputs(text.c_str(), stdout) == EOF)
        error = errno;
    if (!error && std::fflush(stdout) != 0)
        error = errno;
    if (!error)
        return 0;
    std::fputs(command_line::writeFailure(terminal(), error).c_str(), stderr);
    std::fflush(stderr);
    return 1;
}

} // namespace

std::optional<int> answerCommandLine(int argc, const char* const* argv) {
    std::vector<std::string_view> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i] ? argv[i] : "");
    const command_line::Decision d = command_line::decide(arguments, qtOptions);
    switch (d.action) {
    case command_line::Action::Play:
        return std::nullopt;
    case command_line::Action::ShowVersion:
        return answer(command_line::version(ZDRHACEK_VERSION));
    case command_line::Action::ShowHelp:
        return answer(command_line::usage(terminal()));
    case command_line::Action::Refuse:
        std::fputs(command_line::refusal(terminal(), d).c_str(), stderr);
        return 2;
    }
    return std::nullopt;
}

} // namespace zdrhacek::qt
