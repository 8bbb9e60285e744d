// Playing the real game under a real Wayland compositor: weston, with its X11
// backend, inside a private Xvfb. The game speaks Wayland alone (no DISPLAY);
// weston draws its output into an X window, which xwd reads, and forwards
// xdotool's input on that window to the game. Every judgement is on one frame
// read exactly: the scene is found in weston's output and read to the pixel,
// and the clock is stopped (Ctrl+P) before two frames are compared.
#include "x11/scene_reading.h"

#include "support/xwd.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

extern char** environ;

namespace zdrhacek::x11 {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

struct Found {
    int x = 0, y = 0; // the scene's top-left pixel in weston's output
    scene::SlotViews views;
};

// Whether a program listens on this Unix socket: the file alone appears a
// moment before the compositor takes connections.
bool accepts(const std::string& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        close(fd);
        return false;
    }
    path.copy(address.sun_path, path.size());
    const bool ok = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return ok;
}

class Weston {
public:
    // weston with its defaults, or with this weston.ini.
    explicit Weston(const std::string& config = {}) {
        char dir[] = "/tmp/zdrhacek-wayland-XXXXXX";
        if (!mkdtemp(dir)) // mkdtemp makes it 0700, as XDG_RUNTIME_DIR must be
            throw std::runtime_error("mkdtemp failed");
        runtime_ = dir;
        std::vector<std::string> env;
        for (const std::string& e : x_.environment())
            if (e.rfind("XDG_RUNTIME_DIR=", 0) != 0 && e.rfind("WAYLAND_", 0) != 0)
                env.push_back(e);
        env.push_back("XDG_RUNTIME_DIR=" + runtime_);
        std::string configuration = "--no-config";
        if (!config.empty()) {
            std::ofstream(runtime_ + "/weston.ini") << config;
            configuration = "--config=" + runtime_ + "/weston.ini";
        }
        weston_ = Child({"weston", "--backend=x11-backend.so", "--use-pixman", "--width=1024",
                         "--height=768", "--socket=zdrhacek-test", configuration, "--idle-time=0",
                         "--log=" + runtime_ + "/weston.log"},
                        env);
        // Its output window, once it has one, and its socket.
        const bool ready = waitFor(
            [&] {
                std::ifstream log(runtime_ + "/weston.log");
                std::stringstream text;
                text << log.rdbuf();
                const std::string s = text.str();
                const auto at = s.find("window id ");
                if (at != std::string::npos)
                    window_ = std::to_string(std::atol(s.c_str() + at + 10));
                return !window_.empty() && accepts(runtime_ + "/zdrhacek-test");
            },
            60s);
        if (!ready)
            throw std::runtime_error("weston did not start: " + state());
        // weston draws its pointer over whatever lies under it, and the X
        // pointer starts in the middle of the screen, where the game's window
        // may come: it goes to the corner first (see clickCommand).
        keys(parkPointer());
    }
    // The end of weston's log, and whether it still runs: for failure messages.
    std::string state() {
        std::ifstream log(runtime_ + "/weston.log");
        std::stringstream text;
        text << log.rdbuf();
        std::string s = text.str();
        if (s.size() > 2000)
            s = "..." + s.substr(s.size() - 2000);
        return std::string(weston_.exited() ? "weston has ended" : "weston runs") +
               "; its log ends:\n" + s;
    }

    ~Weston() {
        weston_.kill();
        std::error_code ignored;
        fs::remove_all(runtime_, ignored);
    }

    int pid() const { return weston_.pid(); }

    // The game on this compositor, with no X display to fall back on; its
    // standard error into `errFile` where one is named.
    Child startGame(const std::string& errFile = {}) const {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string s = *e;
            if (s.rfind("DISPLAY=", 0) != 0 && s.rfind("QT_QPA_PLATFORM=", 0) != 0 &&
                s.rfind("WAYLAND_DISPLAY=", 0) != 0 && s.rfind("XDG_RUNTIME_DIR=", 0) != 0 &&
                s.rfind("XDG_SESSION_TYPE=", 0) != 0)
                env.push_back(s);
        }
        env.push_back("WAYLAND_DISPLAY=zdrhacek-test");
        env.push_back("XDG_RUNTIME_DIR=" + runtime_);
        env.push_back("QT_QPA_PLATFORM=wayland");
        if (!errFile.empty())
            return Child({"/bin/sh", "-c", "exec \"$0\" 2>\"$1\"", ZDRHACEK_BINARY, errFile}, env);
        return Child({ZDRHACEK_BINARY}, env);
    }

    const std::string& runtime() const { return runtime_; }

    // weston's whole output, as one frame.
    Image capture() const {
        std::string why;
        auto image = support::readXwd(x_.run("xwd -silent -id " + window_), &why);
        if (!image)
            throw std::runtime_error(why);
        return *std::move(image);
    }

    // A click at a place of the output. weston's X11 backend takes the
    // pointer's place from X when the pointer enters its window and moves it
    // by the X pointer's motions from then on, so the pointer first leaves the
    // window (weston's output is the top-left 1024 x 768 of the X screen) and
    // enters it at the place. Afterwards it goes to the bottom right-hand
    // corner, where nothing lies, as weston draws it over whatever is under it.
    void click(int x, int y) const { keys(clickCommand(x, y)); }
    std::string clickCommand(int x, int y) const {
        return "mousemove 1500 1100 mousemove --window " + window_ + " " + std::to_string(x) + " " +
               std::to_string(y) + " click 1 mousemove --window " + window_ + " 1023 767";
    }
    std::string parkPointer() const {
        return "mousemove 1500 1100 mousemove --window " + window_ + " 1023 767";
    }
    // Keys go to weston's window, which passes them to the surface with the keyboard focus.
    void keys(const std::string& command) const {
        x_.run("xdotool windowfocus --sync " + window_ + " " + command);
    }

private:
    XSession x_; // Xvfb alone: weston is the only client that X sees
    std::string runtime_;
    std::string window_;
    Child weston_;
};

// Finds the game's scene in a frame of weston's output and reads it to the
// pixel: first the pixels outside the 16 slots (sky, wall, gaps, gate), at a
// sample of places, then the whole scene where they all match.
class SceneFinder {
public:
    explicit SceneFinder(const PictureSet& pictures) : pictures_(pictures) {
        scene::SlotViews full{};
        for (auto& v : full)
            v = {false, 6};
        reference_ = scene::compose(pictures, full);
        for (int y = 0; y < reference_.height; ++y)
            for (int x = 0; x < reference_.width; ++x) {
                bool inSlot = false;
                for (const scene::Rect& r : scene::SlotRects)
                    inSlot = inSlot || (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h);
                if (!inSlot && (x * 7 + y * 13) % 101 == 0)
                    fixed_.emplace_back(x, y);
            }
    }

    std::optional<Found> operator()(const Image& frame) const {
        for (int oy = 0; oy + reference_.height <= frame.height; ++oy)
            for (int ox = 0; ox + reference_.width <= frame.width; ++ox) {
                bool match = true;
                for (const auto& [x, y] : fixed_)
                    if (!(frame.at(ox + x, oy + y) == reference_.at(x, y))) {
                        match = false;
                        break;
                    }
                if (!match)
                    continue;
                Image part(reference_.width, reference_.height);
                for (int y = 0; y < part.height; ++y)
                    for (int x = 0; x < part.width; ++x)
                        part.set(x, y, frame.at(ox + x, oy + y));
                if (const auto views = readScene(part, pictures_))
                    return Found{ox, oy, *views};
            }
        return std::nullopt;
    }

private:
    const PictureSet& pictures_;
    Image reference_;
    std::vector<std::pair<int, int>> fixed_; // scene pixels that no slot covers
};

int prisonerAt(const scene::SlotViews& v) {
    for (int i = 0; i < N; ++i)
        if (v[i].prisoner)
            return i;
    return -1;
}

// The scene centre of a slot, in weston's output.
std::pair<int, int> slotCentre(const Found& f, int slot) {
    const scene::Rect r = scene::SlotRects[slot];
    return {f.x + r.x + r.w / 2, f.y + r.y + r.h / 2};
}

class UnderWeston : public ::testing::Test {
protected:
    // Waits for a frame that shows the scene exactly.
    std::optional<Found> waitForScene(std::chrono::milliseconds deadline = 60s) {
        std::optional<Found> found;
        waitFor([&] { return (found = findScene(weston.capture())).has_value(); }, deadline);
        return found;
    }
    // Waits until the scene reads the same over `quiet` (several ticks at 500 ms).
    std::optional<Found> frozenScene(std::chrono::milliseconds quiet = 2000ms) {
        std::optional<Found> last;
        auto since = Clock::now();
        std::optional<Found> result;
        waitFor(
            [&] {
                const auto now = findScene(weston.capture());
                if (!now || !last || now->views != last->views || now->x != last->x ||
                    now->y != last->y) {
                    last = now;
                    since = Clock::now();
                    return false;
                }
                if (Clock::now() - since < quiet)
                    return false;
                result = now;
                return true;
            },
            60s);
        return result;
    }

    Weston weston;
    const PictureSet pictures = drawPictures();
    const SceneFinder findScene{pictures};
};

TEST_F(UnderWeston, ShowsTheSceneRepairsOnAClickPausesAndEnds) {
    Child game = weston.startGame();
    const auto first = waitForScene();
    ASSERT_TRUE(first) << "no frame showed the game's scene to the pixel; "
                       << (game.exited() ? "the game has ended; " : "the game runs; ")
                       << weston.state();
    int sixes = 0;
    for (const scene::SlotView& v : first->views)
        sixes += v.bars == 6;
    std::printf("scene at %d,%d in weston's output, prisoner at %d, %d windows full\n", first->x,
                first->y, prisonerAt(first->views), sixes);
    ASSERT_GE(prisonerAt(first->views), 0) << "no prisoner in the scene";

    // A click on the wall (no slot) gives the game the keyboard; Ctrl+P stops the clock.
    weston.click(first->x + 4, first->y + 100);
    weston.keys("key ctrl+p");
    auto paused = frozenScene();
    ASSERT_TRUE(paused) << "the scene kept changing after Ctrl+P";
    EXPECT_FALSE(game.exited());

    // Resume, click a window that lacks a bar, pause: one xdotool command, far
    // quicker than the 500 ms that resuming gives until the next tick. Should a
    // tick come between all the same (the prisoner moves at every tick), the
    // round is played again.
    bool repaired = false;
    for (int round = 0; round < 5 && !repaired; ++round) {
        int slot = -1;
        for (int i = 0; i < N && slot < 0; ++i)
            if (paused->views[i].bars < 6)
                slot = i;
        if (slot < 0) { // paused before the first saw: let the game run a tick
            weston.keys("key ctrl+p");
            waitFor(
                [&] {
                    const auto now = findScene(weston.capture());
                    return now && now->views != paused->views;
                },
                60s);
            weston.keys("key ctrl+p");
            paused = frozenScene();
            ASSERT_TRUE(paused) << "the scene kept changing after Ctrl+P";
            continue;
        }
        const auto [x, y] = slotCentre(*paused, slot);
        weston.keys("key ctrl+p " + weston.clickCommand(x, y) + " key ctrl+p");
        const auto after = frozenScene();
        ASSERT_TRUE(after) << "the scene kept changing after the second Ctrl+P";
        if (prisonerAt(after->views) != prisonerAt(paused->views)) {
            std::printf("a tick came between resume and pause: again\n");
            paused = after;
            continue;
        }
        scene::SlotViews want = paused->views;
        want[slot].bars += 1;
        EXPECT_EQ(after->views, want) << "a click on slot " << slot << " did not put one bar back";
        repaired = true;
        std::printf("slot %d: %d bars, after the click %d\n", slot, paused->views[slot].bars,
                    after->views[slot].bars);
    }
    EXPECT_TRUE(repaired) << "every round saw a tick between resume and pause";

    // Ctrl+K ends the program at once, with status 0.
    weston.keys("key ctrl+k");
    ASSERT_TRUE(waitFor([&] { return game.exited(); }, 60s)) << "Ctrl+K did not end the game";
    EXPECT_EQ(game.exitStatus(), 0);
}

// At the fastest speed an escape box comes soon after the last one was
// dismissed; Ctrl+K pressed 0 to 80 ms after the dismissal, while the next
// box opens, ends the game at the first press. Fifty-one games, on three
// compositors at once; the number of first presses that were lost. The
// delays only shape when the key comes: Ctrl+K must end the game whatever is
// open then.
int lostFirstCtrlK(const std::string& config) {
    constexpr int Compositors = 3, Games = 51;
    std::atomic<int> lost{0}, played{0};
    std::vector<std::thread> threads;
    for (int c = 0; c < Compositors; ++c)
        threads.emplace_back([&, c] {
            Weston weston(config);
            const PictureSet pictures = drawPictures();
            const SceneFinder findScene{pictures};
            for (int g = c; g < Games; g += Compositors) {
                Child game = weston.startGame();
                std::optional<Found> scene;
                waitFor([&] { return (scene = findScene(weston.capture())).has_value(); }, 60s);
                if (!scene) {
                    ADD_FAILURE() << "game " << g << ": no scene; " << weston.state();
                    return;
                }
                // The wall takes the keyboard; the speed dialog set to 1 ms
                // (xdotool's type takes the rest of its command as text); an
                // escape box soon, dismissed, and Ctrl+K while the next opens.
                weston.click(scene->x + 4, scene->y + 100);
                weston.keys("key ctrl+s sleep 1");
                weston.keys("key ctrl+a type 1");
                weston.keys("key Return sleep 1.5");
                const int delay = (g * 7) % 81;
                weston.keys("key Return sleep " + std::to_string(delay / 1000.0) + " key ctrl+k");
                ++played;
                if (waitFor([&] { return game.exited(); }, 15s)) {
                    EXPECT_EQ(game.exitStatus(), 0) << "game " << g;
                    continue;
                }
                ++lost;
                std::printf("game %d: Ctrl+K %d ms after the dismissal was lost\n", g, delay);
                weston.keys("key ctrl+k");
                if (!waitFor([&] { return game.exited(); }, 15s))
                    ADD_FAILURE() << "game " << g << ": a second Ctrl+K did not end it either";
            }
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(played, Games);
    return lost;
}

// weston's default close animation (a fade) keeps a closed box's surface on
// the screen for a while, and the keyboard with no surface meanwhile: it
// sends wl_keyboard.leave at once and the enter to the main window only once
// the fade is over, or when the next window maps (the next escape box, some
// tens of milliseconds later at 1 ms); WAYLAND_DEBUG shows no key event in
// between, the keys reach no program. Without the animation the keyboard
// goes back to the main window at once, and so must Ctrl+K end the game.
TEST(UnderWestonAtOneMillisecond, TheFirstCtrlKAfterAnEscapeBoxEndsTheGame) {
#if defined(__SANITIZE_ADDRESS__)
    // Under the sanitizer's slower pace, about one game in thirty at this
    // rate of boxes aborts inside Qt 6.4's Wayland plugin ("wl_proxy_unref:
    // Assertion `proxy->refcount > 0' failed", libwayland-client): a race
    // between its event thread and the main thread over a hidden window's
    // proxies, mended in later Qt releases. The plain build runs the loop.
    GTEST_SKIP() << "Qt 6.4's Wayland plugin races under the sanitizer at this rate of boxes";
#endif
    EXPECT_EQ(lostFirstCtrlK("[shell]\nclose-animation=none\n"), 0) << "of 51 first presses";
}

// With the fade, about a third of the presses within 35 ms are lost here, and
// no program can mend it: weston offers no way (xdg-activation) to take the
// keyboard back. Not run by default; run it with --gtest_also_run_disabled_tests.
TEST(UnderWestonAtOneMillisecond, DISABLED_WithWestonsCloseAnimationTheFirstCtrlKCanBeLost) {
    EXPECT_EQ(lostFirstCtrlK({}), 0) << "of 51 first presses";
}

// The compositor killed under the game, twenty times, four games at once, by
// each of TERM, KILL, INT and HUP in turn: Qt's one line and status 1.
TEST(UnderWestonKilled, TheGameEndsWithOneLineAndStatusOne) {
    constexpr int Rounds = 5, AtOnce = 4;
    const int signals[] = {SIGTERM, SIGKILL, SIGINT, SIGHUP};
    for (int round = 0; round < Rounds; ++round) {
        struct Run {
            Weston weston;
            std::string err = weston.runtime() + "/err";
            Child game = weston.startGame(err);
        };
        std::vector<std::unique_ptr<Run>> runs;
        for (int i = 0; i < AtOnce; ++i)
            runs.push_back(std::make_unique<Run>());
        const PictureSet pictures = drawPictures();
        const SceneFinder findScene{pictures};
        for (const auto& r : runs)
            ASSERT_TRUE(waitFor([&] { return findScene(r->weston.capture()).has_value(); }, 60s))
                << "no scene; " << r->weston.state();
        for (int i = 0; i < AtOnce; ++i)
            ::kill(runs[i]->weston.pid(), signals[(round + i) % 4]);
        for (int i = 0; i < AtOnce; ++i) {
            SCOPED_TRACE("game " + std::to_string(round * AtOnce + i + 1) + ", signal " +
                         std::to_string(signals[(round + i) % 4]));
            Run& r = *runs[i];
            ASSERT_TRUE(waitFor([&] { return r.game.exited(); }, 30s))
                << "the game outlived its compositor";
            std::ifstream in(r.err);
            std::vector<std::string> said;
            for (std::string line; std::getline(in, line);)
                if (!line.empty())
                    said.push_back(line);
            EXPECT_EQ(r.game.exitStatus(), 1);
            std::string all;
            for (const std::string& line : said)
                all += line + "\n";
            ASSERT_EQ(said.size(), 1u) << all;
            EXPECT_EQ(said[0], "The Wayland connection broke. Did the Wayland compositor die?");
        }
    }
}

} // namespace
} // namespace zdrhacek::x11
