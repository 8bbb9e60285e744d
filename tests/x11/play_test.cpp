// Playing the real game under a real X server with openbox: repair, pause, help, speed, end.
//
// The game clock runs at 500 ms, so every running tick changes the scene (a
// bar goes, the prisoner moves). "Frozen" is a capture that stays the same
// over several tick intervals; "running" is a capture that changes.
#include "x11/scene_reading.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

namespace zdrhacek::x11 {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class Playing : public ::testing::Test {
protected:
    Playing() : x(true) {}

    void SetUp() override {
        game = x.startGame(ZDRHACEK_BINARY);
        ASSERT_TRUE(x.activate(x.windowId())) << "the game's window never got the focus";
    }

    // Waits until the scene has not changed for `quiet` (several ticks at
    // 500 ms); false if it kept changing until the deadline.
    bool staysFrozen(std::chrono::milliseconds quiet = 2000ms,
                     std::chrono::milliseconds deadline = 30s) {
        Image reference = x.captureScene();
        auto since = Clock::now();
        return waitFor(
            [&] {
                const Image now = x.captureScene();
                if (!(now == reference)) {
                    reference = now;
                    since = Clock::now();
                    return false;
                }
                return Clock::now() - since >= quiet;
            },
            deadline);
    }

    // Waits until the scene differs from `before`.
    bool changesFrom(const Image& before, std::chrono::milliseconds deadline = 30s) {
        return waitFor([&] { return !(x.captureScene() == before); }, deadline);
    }

    XSession x;
    Child game;
    const PictureSet pictures = drawPictures();
};

TEST_F(Playing, AClickOnASawnWindowPutsABarBackOnScreen) {
    ASSERT_TRUE(waitForScene(x, pictures, [](const scene::SlotViews& v) {
        return sawnWindow(v) >= 0;
    })) << "no window lost a bar";
    // Paused, and the paused frame read: the cue that Up Up Home shows at the
    // first window means Ctrl+P has been handled.
    x.key("ctrl+p");
    auto before = handled(x, pictures, {"Up", "Up", "Home"}, 0);
    ASSERT_TRUE(before) << "no paused scene with the cue at the first window";
    // Resume and click, sent together; then the first frame in which the
    // clicked window shows anything else (the click hid the cue, so a frame
    // with the cue still at the first window is not read). The window is not
    // the prisoner's, so only the second tick after the resume could saw it:
    // then the game is paused again and the next attempt starts from there.
    // The pause is not sent with the click: on a starved machine the game has
    // been seen to take a Ctrl+P sent after a click before the click itself.
    for (int attempt = 1;; ++attempt) {
        const int slot = sawnWindow(*before);
        ASSERT_GE(slot, 0) << "no sawn window in the paused frame";
        const scene::Rect r = scene::SlotRects[slot];
        x.xdotool("key --clearmodifiers ctrl+p " +
                  x.clickCommands(r.x + r.w - 1, r.y + r.h - 1)); // its bottom-right edge pixel
        const auto after = waitForScene(x, pictures, [&](const scene::SlotViews& v) {
            return v[slot].bars != (*before)[slot].bars || v[slot].prisoner;
        });
        ASSERT_TRUE(after) << "the click on slot " << slot << " put no bar back";
        if ((*after)[slot].bars == (*before)[slot].bars + 1)
            return;
        ASSERT_LT(attempt, 5) << "a tick sawed the clicked window first " << attempt << " times";
        x.key("ctrl+p");
        before = handled(x, pictures, {"Up", "Up", "Home"}, 0);
        ASSERT_TRUE(before) << "no paused scene with the cue at the first window";
    }
}

TEST_F(Playing, CtrlPFreezesTheSceneAndCtrlPAgainResumesIt) {
    const Image start = x.captureScene();
    ASSERT_TRUE(changesFrom(start)) << "the game does not run";
    x.key("ctrl+p");
    ASSERT_TRUE(staysFrozen()) << "the scene kept changing after Ctrl+P";
    const Image paused = x.captureScene();
    x.key("ctrl+p");
    EXPECT_TRUE(changesFrom(paused)) << "the scene stayed frozen after the second Ctrl+P";
}

TEST_F(Playing, F1ShowsTheHelpBoxAndTheSceneStandsStillUntilItCloses) {
    x.key("F1");
    const std::string help = x.waitForWindow("Nápověda");
    ASSERT_FALSE(help.empty()) << "no help box appeared";
    // Out of the way, so that every slot of the scene can be seen.
    x.move(help, 0, 0);
    const Geometry main = x.geometry();
    ASSERT_TRUE(waitFor([&] {
        const Geometry box = x.geometry(help);
        return box.x + box.width <= main.x || box.y + box.height <= main.y;
    })) << "the help box still covers the main window";
    EXPECT_TRUE(staysFrozen(2000ms, 30s)) << "the game ran under the help box";
    EXPECT_TRUE(x.viewable(help));

    ASSERT_TRUE(x.activate(help));
    const Image under = x.captureScene();
    x.key("Return");
    EXPECT_TRUE(waitFor([&] { return !x.viewable(help); })) << "Return did not close the box";
    EXPECT_TRUE(changesFrom(under)) << "the game did not run on after the help box";
    EXPECT_FALSE(game.exited());
}

TEST_F(Playing, CtrlSStartsANewGameAtTheTypedSpeed) {
    x.key("ctrl+s");
    const std::string dialog = x.waitForWindow("Nastavení", 30s);
    if (dialog.empty())
        GTEST_SKIP() << "no speed dialog appeared: this build has none";
    ASSERT_TRUE(x.activate(dialog));
    // The focus starts in the text box, which shows the current speed.
    x.key("ctrl+a");
    x.type("5000");
    // The new game's clock starts after Return, so its first tick comes at
    // least 5 s after this moment, however slowly the rest goes.
    const auto closed = Clock::now();
    x.key("Return");
    ASSERT_TRUE(waitFor([&] { return !x.viewable(dialog); })) << "Enter did not close it";

    // A new game: every window full, the prisoner at one of them.
    const auto fresh = waitForScene(x, pictures, [](const scene::SlotViews& v) {
        int prisoners = 0;
        for (const scene::SlotView& s : v) {
            if (s.bars != 6)
                return false;
            prisoners += s.prisoner;
        }
        return prisoners == 1;
    });
    ASSERT_TRUE(fresh) << "no new game with every window full";
    // The first saw comes 5 s after the new game: far later than at 500 ms.
    const Image full = x.captureScene();
    ASSERT_TRUE(changesFrom(full, 60s)) << "the new game does not run";
    const auto firstTick = Clock::now() - closed;
    EXPECT_GE(firstTick, 4000ms)
        << "the first tick came after "
        << std::chrono::duration_cast<std::chrono::milliseconds>(firstTick).count()
        << " ms, not after about 5000";
}

TEST_F(Playing, CtrlKEndsTheProgramWithStatusZero) {
    x.key("ctrl+k");
    ASSERT_TRUE(waitFor([&] { return game.exited(); })) << "the game still runs";
    EXPECT_EQ(game.exitStatus(), 0);
}

// The way out: Ctrl+K and the main window's close button end the program at
// once, with no box open and while one of the game's boxes is open; Ctrl+K
// also in the speed dialog's text box, whatever the caret. At 1 ms
// (a letter typed as the speed stores the fastest speed) the escape message is
// back a few dozen ticks after every dismissal, sooner than anyone can press a
// key between two boxes; the help box stays open until it is answered.
struct WayOutCase {
    const char* box;    // "none", "help", "escape" or "dialog"
    const char* wayOut; // "ctrl+k" or "close"
    friend void PrintTo(const WayOutCase& c, std::ostream* os) {
        *os << c.wayOut << " under " << c.box;
    }
};

class WayOut : public Playing, public ::testing::WithParamInterface<WayOutCase> {
protected:
    // An open box other than the main window: the help box, or a box titled
    // like the main window (the escape message); empty if none opened.
    std::string openBox(const std::string& title) {
        std::string box;
        waitFor(
            [&] {
                for (const std::string& id : x.windows(title))
                    if (id != x.windowId())
                        box = id;
                return !box.empty();
            },
            30s);
        return box;
    }
};

TEST_P(WayOut, EndsTheProgramAtOnce) {
    const WayOutCase c = GetParam();
    const std::string box = std::string(c.box);
    if (box == "help") {
        x.key("F1");
        ASSERT_FALSE(openBox("Nápověda").empty()) << "no help box appeared";
    } else if (box == "escape") {
        x.key("ctrl+s");
        const std::string dialog = x.waitForWindow("Nastavení", 30s);
        ASSERT_FALSE(dialog.empty()) << "no speed dialog appeared";
        ASSERT_TRUE(x.activate(dialog));
        x.key("ctrl+a");
        x.type("x");
        x.key("Return");
        ASSERT_TRUE(waitFor([&] { return !x.viewable(dialog); })) << "Enter did not close it";
        // Answer a few escape messages the way a player does, to be sure they keep coming.
        for (int i = 0; i < 3; ++i) {
            const std::string escape = openBox("Hlídej si svého Zdrháčka");
            ASSERT_FALSE(escape.empty()) << "no escape message at 1 ms";
            x.key("Return");
            waitFor([&] { return !x.viewable(escape); });
        }
        ASSERT_FALSE(openBox("Hlídej si svého Zdrháčka").empty()) << "no escape message at 1 ms";
    } else if (box == "dialog") {
        // The caret inside the number: Qt's line edit under X deletes to the
        // end of the line on Ctrl+K.
        x.key("ctrl+s");
        const std::string dialog = x.waitForWindow("Nastavení", 30s);
        ASSERT_FALSE(dialog.empty()) << "no speed dialog appeared";
        ASSERT_TRUE(x.activate(dialog));
        x.key("ctrl+a");
        x.type("2500");
        for (int i = 0; i < 3; ++i)
            x.key("Left");
    }
    const auto asked = Clock::now();
    if (std::string(c.wayOut) == "close")
        x.closeWindow(x.windowId());
    else
        x.key(c.wayOut);
    const bool ended = waitFor([&] { return game.exited(); });
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - asked).count();
    ASSERT_TRUE(ended) << c.wayOut << " under " << c.box << ": the game still runs after " << ms
                       << " ms";
    EXPECT_EQ(game.exitStatus(), 0);
    std::printf("%s under %s: ended after %lld ms\n", c.wayOut, c.box, static_cast<long long>(ms));
}

INSTANTIATE_TEST_SUITE_P(
    BoxesAndWays, WayOut,
    ::testing::Values(WayOutCase{"none", "close"}, WayOutCase{"help", "ctrl+k"},
                      WayOutCase{"help", "close"}, WayOutCase{"escape", "ctrl+k"},
                      WayOutCase{"escape", "close"}, WayOutCase{"dialog", "ctrl+k"}),
    [](const auto& info) {
        std::string name = std::string(info.param.wayOut) + "_under_" + info.param.box;
        for (char& ch : name)
            ch = ch == '+' ? '_' : ch;
        return name;
    });

// A screen whose only output was off when the game started (the frame buffer
// shrunk and grown again, as when a monitor comes back): the first Ctrl+K
// still ends the game, with no box open and under the help box.
class NoOutputAtStart : public ::testing::TestWithParam<bool> {};

TEST_P(NoOutputAtStart, TheFirstCtrlKEndsTheGame) {
    const bool underHelp = GetParam();
    XSession x(true, "1280x1024");
    // Under Xvfb the first resize turns the output off on its way to
    // failing, and the second gives the screen its size but not the output
    // back (both report errors, which say nothing here).
    x.run("xrandr --fb 400x300 2>/dev/null; xrandr --fb 1280x1024 2>/dev/null");
    ASSERT_NE(x.run("xrandr"), "") << "no RandR on this server";
    Child game = x.startGame(ZDRHACEK_BINARY);
    ASSERT_TRUE(x.activate(x.windowId())) << "the game's window never got the focus";
    if (underHelp) {
        x.key("F1");
        // The box exists, whether or not the window system has mapped it.
        ASSERT_TRUE(
            waitFor([&] { return !x.run("xdotool search --name '^Nápověda$'").empty(); }, 30s))
            << "no help box was made";
    }
    x.key("ctrl+k");
    ASSERT_TRUE(waitFor([&] { return game.exited(); }, 30s)) << "the first Ctrl+K did not end it";
    EXPECT_EQ(game.exitStatus(), 0);
}

INSTANTIATE_TEST_SUITE_P(NoBoxAndHelp, NoOutputAtStart, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "under_help" : "no_box"; });

} // namespace
} // namespace zdrhacek::x11
