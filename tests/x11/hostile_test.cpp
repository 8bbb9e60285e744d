// The real game in a hostile environment: closed standard descriptors, too few
// descriptors, an X server that dies under it, and other X clients destroying
// its windows.
#include "support/xwd.h"
#include "x11/scene_reading.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace zdrhacek::x11 {
namespace {

using namespace std::chrono_literals;

const char* const Title = "Hlídej si svého Zdrháčka";

// A private folder for what a run leaves behind, removed afterwards.
class TempDir {
public:
    TempDir() {
        char name[] = "/tmp/zdrhacek-hostile-XXXXXX";
        if (mkdtemp(name))
            path_ = name;
    }
    ~TempDir() {
        if (!path_.empty())
            std::system(("rm -rf '" + path_ + "'").c_str());
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            out.push_back(line);
    return out;
}

// The environment for the game on `x`, less the variables named.
std::vector<std::string> environmentWithout(const XSession& x,
                                            const std::vector<std::string>& unset) {
    std::vector<std::string> env;
    for (const std::string& e : x.environment()) {
        bool keep = true;
        for (const std::string& name : unset)
            keep = keep && e.rfind(name + "=", 0) != 0;
        if (keep)
            env.push_back(e);
    }
    return env;
}

// The environment for the game on `x`, with a private runtime folder in `dir`
// (Qt warns on every start without one).
std::vector<std::string> quietEnvironment(const XSession& x, const TempDir& dir) {
    std::vector<std::string> env = environmentWithout(x, {"XDG_RUNTIME_DIR"});
    const std::string runtime = dir.path() + "/runtime";
    mkdir(runtime.c_str(), 0700);
    env.push_back("XDG_RUNTIME_DIR=" + runtime);
    return env;
}

// Waits until the game's window on `x` is mapped and painted (its
// bottom-left pixel is the wall's), as a window manager must have taken it
// before it can be activated; the id, or empty.
std::string paintedWindow(const XSession& x) {
    const std::string id = x.waitForWindow(Title, 30s);
    if (id.empty())
        return id;
    const bool painted = waitFor([&] {
        const auto all = support::readXwd(x.run("xwd -silent -id " + id));
        return all && all->height > 0 && all->at(0, all->height - 1) == rgb(207, 40, 38);
    });
    return painted ? id : std::string();
}

// The game started by a shell line: `$0` is the game, `$1` a file for its stderr.
Child startByShell(const std::string& line, const std::string& errFile,
                   const std::vector<std::string>& env) {
    return Child({"/bin/sh", "-c", line, ZDRHACEK_BINARY, errFile}, env);
}

// --- closed standard descriptors

struct ClosedCase {
    const char* name;
    const char* redirection; // the shell's, before exec
    friend void PrintTo(const ClosedCase& c, std::ostream* os) { *os << c.name << " closed"; }
};

class ClosedDescriptor : public ::testing::TestWithParam<ClosedCase> {};

// Each closed descriptor would be the next file's number: the display
// connection would be opened on it, and on a closed stderr (no
// XDG_RUNTIME_DIR, so that Qt warns at once) the warning would go into the X
// protocol stream. The window shows and Ctrl+K ends the game as ever.
TEST_P(ClosedDescriptor, TheWindowShowsAndCtrlKEndsTheGame) {
    XSession x(true);
    TempDir dir;
    const std::string line = std::string("exec \"$0\" ") + GetParam().redirection;
    Child game =
        startByShell(line, dir.path() + "/err", environmentWithout(x, {"XDG_RUNTIME_DIR"}));
    const std::string window = paintedWindow(x);
    ASSERT_FALSE(window.empty()) << "no window with " << GetParam().name << " closed; the game "
                                 << (game.exited() ? "ended" : "runs")
                                 << ", stderr: " << readFile(dir.path() + "/err");
    ASSERT_TRUE(x.activate(window));
    x.key("ctrl+k");
    ASSERT_TRUE(waitFor([&] { return game.exited(); }, 30s)) << "Ctrl+K did not end it";
    EXPECT_EQ(game.exitStatus(), 0);
}

INSTANTIATE_TEST_SUITE_P(StandardDescriptors, ClosedDescriptor,
                         ::testing::Values(ClosedCase{"stdin", "0<&-"},
                                           ClosedCase{"stdout", "1>&-"},
                                           ClosedCase{"stderr", "2>&-"},
                                           ClosedCase{"all_three", "0<&- 1>&- 2>&-"}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- too few descriptors

TEST(HostileStart, TooFewFileDescriptorsEndWithOneLineAndStatusOne) {
    XSession x;
    const support::Finished run = support::runToEnd(
        {"/bin/sh", "-c", "ulimit -n 6 && exec \"$0\"", ZDRHACEK_BINARY}, x.environment(), 20s);
    ASSERT_TRUE(run.started);
    ASSERT_FALSE(run.timedOut) << "the game ran with 6 descriptors";
    EXPECT_EQ(run.status, 1) << run.err;
    const auto said = lines(run.err);
    ASSERT_EQ(said.size(), 1u) << run.err;
    EXPECT_EQ(said[0].rfind("zdrhacek: too few file descriptors: ", 0), 0u) << said[0];
    EXPECT_NE(said[0].find("ulimit -n"), std::string::npos) << said[0];
}

// The clock's timerfd_create failing (as with no descriptor left): one line
// that names it, and status 1, not an abort.
TEST(HostileStart, AClockThatCannotBeMadeEndsWithOneLineNamingIt) {
    XSession x;
    TempDir dir;
    std::vector<std::string> env;
    for (const std::string& e : quietEnvironment(x, dir))
        if (e.rfind("ASAN_OPTIONS=", 0) != 0)
            env.push_back(e);
    env.push_back(std::string("LD_PRELOAD=") + ZDRHACEK_FAILING_TIMERFD);
    // A sanitizer's runtime wants to come first; the preloaded library calls nothing.
    env.push_back("ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0");
    const support::Finished run = support::runToEnd({ZDRHACEK_BINARY}, env, 20s);
    ASSERT_TRUE(run.started);
    ASSERT_FALSE(run.timedOut) << "the game ran without its clock";
    EXPECT_EQ(run.status, 1) << run.err;
    const auto said = lines(run.err);
    ASSERT_EQ(said.size(), 1u) << run.err;
    EXPECT_EQ(said[0], "zdrhacek: timerfd_create: Too many open files");
}

// --- the X server killed under the game

// Whether the process ignores SIGPIPE (its SigIgn mask in /proc).
bool ignoresSigpipe(int pid) {
    std::istringstream status(readFile("/proc/" + std::to_string(pid) + "/status"));
    for (std::string line; std::getline(status, line);)
        if (line.rfind("SigIgn:", 0) == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> (SIGPIPE - 1)) & 1;
    return false;
}

// One way for the display to go: the X server killed by this signal, and
// the window manager with it or not.
struct DisplayLoss {
    const char* name;
    int signal;
    bool windowManagerToo;
    friend void PrintTo(const DisplayLoss& d, std::ostream* os) { *os << d.name; }
};

class LostDisplay : public ::testing::TestWithParam<DisplayLoss> {};

// Twenty times, four games at once: the X server killed while the game runs
// (every other game at 1 ms, where it writes to the connection all the
// time): each ends with status 1 and one line. A write that meets the dead
// connection before the game has read of its end raises SIGPIPE, which would
// kill it without a word (seldom: the game ignores the signal, and that is
// checked too). Where Xlib notices the loss before Qt's event loop does, it
// prints its own lines after Qt's ("XIO: fatal IO error 11 ..."), most often
// with the window manager gone too.
TEST_P(LostDisplay, EndsTheGameWithOneLineAndStatusOne) {
    struct Run {
        XSession x{true};
        TempDir dir;
        Child game;
        std::string err() const { return readFile(dir.path() + "/err"); }
    };
    constexpr int Rounds = 5, AtOnce = 4;
    int fast = 0;
    for (int round = 0; round < Rounds; ++round) {
        std::vector<std::unique_ptr<Run>> runs;
        for (int i = 0; i < AtOnce; ++i) {
            runs.push_back(std::make_unique<Run>());
            Run& r = *runs.back();
            r.game = startByShell("exec \"$0\" 2>\"$1\"", r.dir.path() + "/err",
                                  quietEnvironment(r.x, r.dir));
        }
        for (int i = 0; i < AtOnce; ++i) {
            SCOPED_TRACE("game " + std::to_string(round * AtOnce + i + 1));
            Run& r = *runs[i];
            const std::string window = paintedWindow(r.x);
            ASSERT_FALSE(window.empty())
                << "no window; the game " << (r.game.exited() ? "ended" : "runs")
                << ", stderr: " << r.err();
            if (i % 2 == 1) {
                ASSERT_TRUE(r.x.activate(window)) << "stderr: " << r.err();
                r.x.key("ctrl+s");
                const std::string dialog = r.x.waitForWindow("Nastavení", 30s);
                ASSERT_FALSE(dialog.empty()) << "no speed dialog";
                ASSERT_TRUE(r.x.activate(dialog));
                r.x.key("ctrl+a");
                r.x.type("1");
                r.x.key("Return");
                ASSERT_TRUE(waitFor([&] { return !r.x.viewable(dialog); }, 30s));
                ++fast;
            }
            EXPECT_TRUE(ignoresSigpipe(r.game.pid())) << "SIGPIPE would kill the game";
        }
        for (const auto& r : runs) {
            ::kill(r->x.serverPid(), GetParam().signal);
            if (GetParam().windowManagerToo)
                ::kill(r->x.windowManagerPid(), GetParam().signal);
        }
        for (int i = 0; i < AtOnce; ++i) {
            SCOPED_TRACE("game " + std::to_string(round * AtOnce + i + 1));
            Run& r = *runs[i];
            ASSERT_TRUE(waitFor([&] { return r.game.exited(); }, 20s))
                << "the game outlived its server";
            const std::string said = r.err();
            EXPECT_EQ(r.game.exitStatus(), 1) << "stderr: " << said;
            EXPECT_EQ(lines(said).size(), 1u) << "stderr: " << said;
        }
    }
    EXPECT_EQ(fast, Rounds * AtOnce / 2);
}

INSTANTIATE_TEST_SUITE_P(
    XServerKilled, LostDisplay,
    ::testing::Values(DisplayLoss{"TERM", SIGTERM, false}, DisplayLoss{"KILL", SIGKILL, false},
                      DisplayLoss{"INT", SIGINT, false}, DisplayLoss{"HUP", SIGHUP, false},
                      DisplayLoss{"TERM_with_the_window_manager", SIGTERM, true},
                      DisplayLoss{"KILL_with_the_window_manager", SIGKILL, true},
                      DisplayLoss{"INT_with_the_window_manager", SIGINT, true},
                      DisplayLoss{"HUP_with_the_window_manager", SIGHUP, true}),
    [](const auto& info) { return std::string(info.param.name); });

// --- windows destroyed by another X client

class Destroyed : public ::testing::Test {
protected:
    Destroyed() : x(true) {}
    void SetUp() override {
        game = startByShell("exec \"$0\" 2>\"$1\"", dir.path() + "/err", quietEnvironment(x, dir));
        window = paintedWindow(x);
        ASSERT_FALSE(window.empty()) << "no window";
        ASSERT_TRUE(x.activate(window));
    }
    void destroy(const std::string& id) { x.run("xdotool windowclose " + id); }
    // A window titled like the main window that is not the main window: the escape message.
    std::string escapeMessage(std::chrono::milliseconds deadline) {
        std::string box;
        waitFor(
            [&] {
                for (const std::string& id : x.windows(Title))
                    if (id != window)
                        box = id;
                return !box.empty();
            },
            deadline);
        return box;
    }
    std::string stderrText() { return readFile(dir.path() + "/err"); }
    // The main window's client area below the menu bar (empty when unreadable).
    Image scene() const {
        const auto all = support::readXwd(x.run("xwd -silent -id " + window));
        if (!all || all->width < 481 || all->height < 322)
            return Image(0, 0);
        Image out(481, 322);
        for (int y = 0; y < 322; ++y)
            for (int px = 0; px < 481; ++px)
                out.set(px, y, all->at(px, all->height - 322 + y));
        return out;
    }

    XSession x;
    TempDir dir;
    Child game;
    std::string window;
    const PictureSet pictures = drawPictures();
};

// As if closed by its close box: the speed is stored (a letter: 1 ms, so the
// escape message is soon there) and the game goes on.
TEST_F(Destroyed, TheSpeedDialogCountsAsClosedByItsCloseBox) {
    x.key("ctrl+s");
    const std::string dialog = x.waitForWindow("Nastavení", 30s);
    ASSERT_FALSE(dialog.empty()) << "no speed dialog";
    ASSERT_TRUE(x.activate(dialog));
    x.key("ctrl+a");
    x.type("x");
    destroy(dialog);
    EXPECT_FALSE(escapeMessage(30s).empty()) << "no new game at 1 ms after the dialog went";
    EXPECT_FALSE(game.exited());
    x.key("ctrl+k");
    ASSERT_TRUE(waitFor([&] { return game.exited(); }, 30s));
    EXPECT_EQ(game.exitStatus(), 0);
    EXPECT_EQ(stderrText(), "");
}

// As if dismissed: the game runs on, and the next box shows again.
TEST_F(Destroyed, AMessageBoxCountsAsDismissed) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("help box " + std::to_string(round + 1));
        ASSERT_TRUE(x.activate(window));
        x.key("F1");
        const std::string box = x.waitForWindow("Nápověda", 30s);
        ASSERT_FALSE(box.empty()) << "no help box";
        destroy(box);
        ASSERT_TRUE(waitFor([&] { return x.windows("Nápověda").empty(); }, 30s));
        // The scene as the box left it, then a tick: the game runs again.
        std::optional<scene::SlotViews> first;
        ASSERT_TRUE(waitFor([&] { return (first = readScene(scene(), pictures)).has_value(); }));
        EXPECT_TRUE(waitFor(
            [&] {
                const auto now = readScene(scene(), pictures);
                return now && *now != *first;
            },
            20s))
            << "the game did not run on";
    }
    EXPECT_FALSE(game.exited());
    EXPECT_EQ(stderrText(), "") << "Qt complained about the dead windows";
}

TEST_F(Destroyed, TheMainWindowEndsTheProgramWithStatusOne) {
    destroy(window);
    ASSERT_TRUE(waitFor([&] { return game.exited(); }, 30s)) << "the game runs on without a window";
    EXPECT_EQ(game.exitStatus(), 1);
    const auto said = lines(stderrText());
    ASSERT_EQ(said.size(), 1u) << stderrText();
    EXPECT_EQ(said[0], "zdrhacek: the game's window was destroyed by another X client");
}

} // namespace
} // namespace zdrhacek::x11
