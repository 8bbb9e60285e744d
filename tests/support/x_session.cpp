// A private X server and its tools.
#include "support/x_session.h"

#include "support/xwd.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

// Starts a private Xvfb server, and openbox if asked, then drives windows on it through
// command-line tools such as xdotool, wmctrl and xwd. Most methods build a shell command, pass it
// to run(), which points it at this session's display, and parse the text that comes back. The
// constructor sets display_ before anything else can use it; startGame() then sets window_, which
// the captures, clicks and property reads depend on. X clients act asynchronously, so startup,
// windows and focus are polled with waitFor().
extern char** environ;

namespace zdrhacek::x11 {

namespace {

// Inside single quotes the shell treats only the quote itself specially, so each one closes the
// string, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
std::string shellQuote(const std::string& s) {
    std::string out = "'";
    for (char c : s)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

} // namespace

XSession::XSession(bool windowManager, const std::string& screen) {
    int fds[2];
    if (pipe(fds) != 0)
        throw std::runtime_error("pipe failed");
    // Xvfb picks a free display and writes its number to the pipe.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    server_ = Child({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen + "x24",
                     "-nolisten", "tcp", "-noreset"},
                    env);
    // The parent must drop its write end before reading: while it stayed open, the read below
    // would never see end of file if Xvfb died, and would block forever.
    close(fds[1]);
    std::string number;
    char c;
    // Reads up to the newline, so "99\n" gives display ":99". End of file before any digit leaves
    // the number empty, which counts as a failed start.
    while (read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    if (number.empty())
        throw std::runtime_error("Xvfb did not start");
    display_ = ":" + number;
    if (windowManager)
        startWindowManager();
}

// openbox sets _NET_SUPPORTING_WM_CHECK before its main loop listens, and a
// window mapped in that gap can stay unmapped until another X event wakes it.
// It runs its --startup command once it is about to enter that loop, so the
// session is ready only when that command has left its mark.
void XSession::startWindowManager() {
    const char* tmp = std::getenv("TMPDIR");
    std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/zdrhacek-wm-XXXXXX";
    // mkdtemp replaces the X's in place, so from here on dir holds the real folder name.
    if (!mkdtemp(dir.data()))
        throw std::runtime_error("cannot make a folder for openbox's start: " +
                                 std::string(std::strerror(errno)));
    const std::string ready = dir + "/ready";
    windowManager_ = Child({"openbox", "--startup", "touch " + shellQuote(ready)}, environment());
    bool ended = false;
    // An early exit also ends the wait, so a crash is reported at once with its status instead of
    // after the full deadline.
    const bool started = waitFor([&] {
        ended = windowManager_.exited();
        return ended || access(ready.c_str(), F_OK) == 0;
    });
    // Cleaning up before the checks below removes the folder on the failure paths too; a missing
    // mark just makes unlink fail, which is ignored.
    unlink(ready.c_str());
    rmdir(dir.c_str());
    if (ended)
        throw std::runtime_error("openbox ended (status " +
                                 std::to_string(windowManager_.exitStatus().value_or(-1)) +
                                 ") before its main loop ran");
    if (!started)
        throw std::runtime_error("openbox did not reach its main loop (no --startup command run) "
                                 "within 30 s");
}

XSession::~XSession() {
    // The window manager is a client of the server, so it goes first.
    windowManager_.kill();
    server_.kill();
}

// Inherited display settings are dropped before the session's own are appended, because a lookup
// usually takes the first of two entries with the same name.
std::vector<std::string> XSession::environment() const {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string s = *e;
        if (s.rfind("DISPLAY=", 0) != 0 && s.rfind("QT_QPA_PLATFORM=", 0) != 0 &&
            s.rfind("WAYLAND_DISPLAY=", 0) != 0)
            env.push_back(s);
    }
    env.push_back("DISPLAY=" + display_);
    env.push_back("QT_QPA_PLATFORM=xcb");
    return env;
}

std::string XSession::run(const std::string& command, int* exitCode) const {
    // The shell parses the command, so callers must quote their arguments. In a pipeline the
    // DISPLAY prefix covers just the first command and the redirection just the last.
    const std::string full = "DISPLAY=" + display_ + " " + command + " 2>/dev/null";
    FILE* f = popen(full.c_str(), "r");
    if (!f)
        throw std::runtime_error("popen failed");
    std::string out;
    char buf[65536];
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, f)) > 0;)
        out.append(buf, n);
    const int st = pclose(f);
    // A shell ended by a signal has no exit code and is reported as -1.
    if (exitCode)
        *exitCode = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return out;
}

std::string XSession::waitForWindow(const std::string& name,
                                    std::chrono::milliseconds deadline) const {
    std::string id;
    waitFor(
        [&] {
            // The name is matched as a regular expression, anchored to exclude longer titles;
            // special characters in it keep their meaning. If several windows match, the first is
            // taken, and a timeout returns an empty id.
            id = run("xdotool search --onlyvisible --name " + shellQuote("^" + name + "$") +
                     " | head -n 1");
            while (!id.empty() && (id.back() == '\n' || id.back() == ' '))
                id.pop_back();
            return !id.empty();
        },
        deadline);
    return id;
}

std::vector<std::string> XSession::windows(const std::string& name) const {
    const std::string out =
        run("xdotool search --onlyvisible --name " + shellQuote("^" + name + "$"));
    std::vector<std::string> ids;
    std::string id;
    // The added newline flushes the last id even when the output lacks one; empty pieces are
    // skipped.
    for (char c : out + "\n") {
        if (c == '\n' || c == ' ') {
            if (!id.empty())
                ids.push_back(id);
            id.clear();
        } else {
            id += c;
        }
    }
    return ids;
}

void XSession::closeWindow(const std::string& window) const {
    run("wmctrl -i -c " + window);
}

bool XSession::viewable(const std::string& window) const {
    return run("xwininfo -id " + window).find("Map State: IsViewable") != std::string::npos;
}

bool XSession::activate(const std::string& window) const {
    int status = -1;
    // --sync waits for as long as the window manager does not comply: bounded.
    run("timeout 10 xdotool windowactivate --sync " + window, &status);
    // A timeout also gives a nonzero status, so a window manager that never complies ends here as
    // false.
    if (status != 0)
        return false;
    // --sync waits for the active-window property; keys follow the input focus.
    return waitForFocus(window);
}

bool XSession::focus(const std::string& window) const {
    run("timeout 10 xdotool windowfocus --sync " + window);
    return waitForFocus(window);
}

bool XSession::waitForFocus(const std::string& window) const {
    return waitFor([&] {
        const std::string focus = run("xdotool getwindowfocus");
        // Comparing numbers ignores the trailing newline. Both ids must be decimal, as xdotool
        // prints them: atol reads a 0x form as 0.
        return std::atol(focus.c_str()) == std::atol(window.c_str());
    });
}

void XSession::move(const std::string& window, int x, int y) const {
    run("timeout 10 xdotool windowmove --sync " + window + " " + std::to_string(x) + " " +
        std::to_string(y));
}

// The caller must keep the returned Child, since its destruction kills the game; for the same
// reason a throw below leaves no game running.
Child XSession::startGame(const std::string& binary, const std::vector<std::string>& extraEnv) {
    std::vector<std::string> env = environment();
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    Child game({binary}, env);
    window_ = waitForWindow("Hlídej si svého Zdrháčka");
    if (window_.empty())
        throw std::runtime_error("the game's window did not appear");
    // Mapped is not yet painted: wait until the wall shows in the bottom-left
    // corner, a scene pixel at ratio 1 and 2 and the margin in between.
    const bool painted = waitFor([&] {
        try {
            const Image all = capture();
            return all.height > 0 && all.at(0, all.height - 1) == rgb(207, 40, 38);
        } catch (const std::exception&) {
            // A capture that cannot be read yet counts as not painted, and the wait looks again.
            return false;
        }
    });
    if (!painted)
        throw std::runtime_error("the game's window was never painted");
    return game;
}

std::string XSession::property(const std::string& name) const {
    return run("xprop -id " + window_ + " " + name);
}

Geometry XSession::geometry(const std::string& window) const {
    const std::string info = run("xwininfo -id " + window);
    auto number = [&](const char* label) {
        const auto at = info.find(label);
        // A label that is not found gives -1, so a vanished window yields -1 in all four fields
        // rather than an exception.
        return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + std::strlen(label));
    };
    return {number("Absolute upper-left X:"), number("Absolute upper-left Y:"), number("Width:"),
            number("Height:")};
}

std::string XSession::sizeHints() const {
    return run("xprop -id " + window_ + " WM_NORMAL_HINTS");
}

Image XSession::capture() const {
    std::string why;
    auto image = support::readXwd(run("xwd -silent -id " + window_), &why);
    if (!image)
        throw std::runtime_error(why);
    return *std::move(image);
}

Image XSession::captureScene() const {
    const Image all = capture();
    Image scene(481, 322);
    // The scene is the bottom 322 rows at the left edge: in a capture 360 high it starts at row
    // 38. Extra columns on the right are ignored.
    const int top = all.height - 322;
    if (all.width < 481 || top < 0)
        throw std::runtime_error("window smaller than the scene");
    for (int y = 0; y < 322; ++y)
        for (int x = 0; x < 481; ++x)
            scene.set(x, y, all.at(x, top + y));
    return scene;
}

std::string XSession::clickCommands(int sceneX, int sceneY) const {
    const Geometry g = geometry();
    // Same bottom alignment as captureScene(): with a window 360 high, scene row 10 is window row
    // 48.
    const int x = sceneX, y = g.height - 322 + sceneY;
    return "mousemove --window " + window_ + " " + std::to_string(x) + " " + std::to_string(y) +
           " click 1";
}

void XSession::click(int sceneX, int sceneY) const {
    xdotool(clickCommands(sceneX, sceneY));
}

void XSession::xdotool(const std::string& commands) const {
    // Passed unquoted, so that several chained xdotool commands stay separate words.
    run("xdotool " + commands);
}

void XSession::key(const std::string& keys) const {
    run("xdotool key --clearmodifiers " + shellQuote(keys));
}

void XSession::type(const std::string& text) const {
    run("xdotool type --delay 20 " + shellQuote(text));
}

} // namespace zdrhacek::x11
