// The main window's core, driven as a front end drives it: presses, keys,
// ticks, layout, the cue in the frame, the announcer's pacing, modal windows
// and the close command.
#include "support/fake_front_end.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>

namespace zdrhacek::test {
namespace {

Rgb pixel(const Image& image, int x, int y) {
    return image.pixels[static_cast<std::size_t>(y) * image.width + x];
}

TEST(CoreClicks, PressAndReleaseOverOneSlotPutsOneBarBack) {
    CoreRig r;
    r.state.Mrize.Set(3, 2);
    const auto [x, y] = CoreRig::inside(3);
    r.core.Press(x, y, MouseButton::Left);
    EXPECT_EQ(r.state.Mrize(3), 2) << "the press alone counts for nothing";
    r.core.Release(x, y);
    EXPECT_EQ(r.state.Mrize(3), 3);

    // Released over another slot, or over the wall: nothing.
    r.core.Press(x, y, MouseButton::Left);
    const auto [ox, oy] = CoreRig::inside(4);
    r.core.Release(ox, oy);
    r.core.Press(x, y, MouseButton::Left);
    r.core.Release(1, 1);
    // Another button, or a press that the platform took away: nothing.
    r.core.Press(x, y, MouseButton::Other);
    r.core.Release(x, y);
    r.core.Press(x, y, MouseButton::Left);
    r.core.CancelPress();
    r.core.Release(x, y);
    EXPECT_EQ(r.state.Mrize(3), 3);
}

TEST(CoreClicks, TheSecondPressOfADoubleClickCountsForNothing) {
    CoreRig r;
    r.state.Mrize.Set(3, 1);
    const auto [x, y] = CoreRig::inside(3);
    r.core.Press(x, y, MouseButton::Left);
    r.core.Release(x, y);
    r.core.Press(x, y, MouseButton::Left, 2);
    r.core.Release(x, y);
    EXPECT_EQ(r.state.Mrize(3), 2);
    // Rapid clicking as a browser counts it (3, 4, 5, 6): every other press.
    for (int count = 3; count <= 6; ++count) {
        r.core.Press(x, y, MouseButton::Left, count);
        r.core.Release(x, y);
    }
    EXPECT_EQ(r.state.Mrize(3), 4);
}

TEST(CoreClicks, TwoFingersDownTogetherOnTwoSlotsPutTwoBarsBack) {
    CoreRig r;
    r.state.Mrize.Set(3, 2);
    r.state.Mrize.Set(4, 2);
    const auto [x3, y3] = CoreRig::inside(3);
    const auto [x4, y4] = CoreRig::inside(4);
    r.core.Press(x3, y3, MouseButton::Left, 1, 7);
    r.core.Press(x4, y4, MouseButton::Left, 1, 8);
    r.core.Release(x3, y3, 7);
    r.core.Release(x4, y4, 8);
    EXPECT_EQ(r.state.Mrize(3), 3);
    EXPECT_EQ(r.state.Mrize(4), 3);
    // One finger's press lost (its touch cancelled) leaves the other's.
    r.core.Press(x3, y3, MouseButton::Left, 1, 9);
    r.core.Press(x4, y4, MouseButton::Left, 1, 10);
    r.core.CancelPress(9);
    r.core.Release(x3, y3, 9);
    r.core.Release(x4, y4, 10);
    EXPECT_EQ(r.state.Mrize(3), 3);
    EXPECT_EQ(r.state.Mrize(4), 4);
}

TEST(CoreClicks, DevicePixelsGoThroughThePlacement) {
    CoreRig r;
    r.state.Mrize.Set(0, 1);
    r.frontEnd.invalidated.clear();
    // Factor 2 in a larger area: the scene centred, 2 x 2 device pixels a pixel.
    r.core.Layout(2, 2 * scene::Width + 10, 2 * scene::Height + 20);
    EXPECT_TRUE(r.frontEnd.wasInvalidated({0, 0, 2 * scene::Width + 10, 2 * scene::Height + 20}));
    const scene::Placement& p = r.core.Placement();
    ASSERT_EQ(p.k, 2);
    EXPECT_EQ(p.offsetX, 5);
    EXPECT_EQ(p.offsetY, 10);
    // The slot's top-left corner, and the device pixel just before it.
    const int x = p.offsetX + 2 * scene::SlotRects[0].x, y = p.offsetY + 2 * scene::SlotRects[0].y;
    r.core.Press(x - 1, y, MouseButton::Left);
    r.core.Release(x - 1, y);
    EXPECT_EQ(r.state.Mrize(0), 1);
    r.core.Press(x, y, MouseButton::Left);
    r.core.Release(x, y);
    EXPECT_EQ(r.state.Mrize(0), 2);
    // A redraw invalidates the slot's device pixels.
    r.frontEnd.invalidated.clear();
    r.core.Press(x, y, MouseButton::Left);
    r.core.Release(x, y);
    EXPECT_TRUE(r.frontEnd.wasInvalidated(p.toDevice(scene::SlotRects[0])));
    // The same layout again repaints nothing.
    r.frontEnd.invalidated.clear();
    r.core.Layout(2, 2 * scene::Width + 10, 2 * scene::Height + 20);
    EXPECT_TRUE(r.frontEnd.invalidated.empty());
}

TEST(CoreKeys, AKeyShowsTheCueInTheFrameAndAPressHidesIt) {
    CoreRig r;
    const Image untouched = r.core.Frame();
    const scene::Rect side = scene::cueSides(0)[0];
    EXPECT_TRUE(r.core.KeyDown(Key::Home, Modifiers::None, false));
    EXPECT_TRUE(r.frontEnd.wasInvalidated(scene::cueBounds(0)));
    EXPECT_EQ(pixel(r.core.Frame(), side.x, side.y), scene::CueColour);

    // A move takes the cue along: the old ring is wall again, the new one white.
    r.frontEnd.invalidated.clear();
    EXPECT_TRUE(r.core.KeyDown(Key::Right, Modifiers::None, false));
    EXPECT_TRUE(r.frontEnd.wasInvalidated(scene::cueBounds(0)));
    EXPECT_TRUE(r.frontEnd.wasInvalidated(scene::cueBounds(1)));
    EXPECT_EQ(r.frontEnd.focused.back(), 1);
    EXPECT_EQ(pixel(r.core.Frame(), side.x, side.y), scene::Wall);
    const scene::Rect side1 = scene::cueSides(1)[3];
    EXPECT_EQ(pixel(r.core.Frame(), side1.x, side1.y), scene::CueColour);

    // The mouse pressed anywhere in the scene: the cue goes, and every pixel
    // is as the pictures make it.
    r.frontEnd.invalidated.clear();
    r.core.Press(1, 1, MouseButton::Other);
    EXPECT_TRUE(r.frontEnd.wasInvalidated(scene::cueBounds(1)));
    EXPECT_FALSE(r.core.Cursor().CueShown());
    EXPECT_EQ(r.core.Frame().pixels, untouched.pixels);
    // Keys with Ctrl, Alt or Meta are the menus' and the platform's.
    for (unsigned held : {Modifiers::Ctrl, Modifiers::Alt, Modifiers::Meta})
        EXPECT_FALSE(r.core.KeyDown(Key::Left, held, false)) << held;

    // Tab to the scene: the cue at once, where the cursor stands, repainted there.
    r.frontEnd.invalidated.clear();
    r.core.KeyboardFocused();
    EXPECT_TRUE(r.core.Cursor().CueShown());
    EXPECT_TRUE(r.frontEnd.wasInvalidated(scene::cueBounds(1)));
    EXPECT_EQ(pixel(r.core.Frame(), side1.x, side1.y), scene::CueColour);
}

TEST(CoreKeys, AHeldSpacePutsBackOneBarWhileHeldArrowsMove) {
    CoreRig r;
    r.state.Mrize.Set(0, 1);
    ASSERT_EQ(r.core.Cursor().Slot(), 0);
    EXPECT_TRUE(r.core.KeyDown(Key::Space, Modifiers::None, false));
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(r.core.KeyDown(Key::Space, Modifiers::None, true))
            << "a repeat is still the scene's";
    EXPECT_EQ(r.state.Mrize(0), 2) << "one press and four repeats: one bar";
    r.core.KeyDown(Key::Space, Modifiers::None, false);
    EXPECT_EQ(r.state.Mrize(0), 3) << "a new press counts";

    r.core.KeyDown(Key::Right, Modifiers::None, false);
    r.core.KeyDown(Key::Right, Modifiers::None, true);
    r.core.KeyDown(Key::Right, Modifiers::None, true);
    EXPECT_EQ(r.core.Cursor().Slot(), 3);
}

TEST(CoreRedraw, ATickRestartsTheClockBeforeAnythingIsInvalidated) {
    CoreRig r;
    r.frontEnd.invalidated.clear();
    std::size_t invalidatedAtArm = 99;
    auto record = r.frontEnd.host.clock.onChange;
    r.frontEnd.host.clock.onChange = [&](Call::Kind kind, int ms) {
        if (kind == Call::Arm)
            invalidatedAtArm = r.frontEnd.invalidated.size();
        record(kind, ms);
    };
    r.tick();
    EXPECT_EQ(invalidatedAtArm, 0u);
    EXPECT_FALSE(r.frontEnd.invalidated.empty()) << "the saw and the move are repainted";
}

TEST(CoreRedraw, AStoppedClocksLateTickDoesNothing) {
    CoreRig r;
    r.core.RunCommand(Command::Pause);
    const int bars = r.state.Mrize(r.state.AktivniOkno);
    r.core.Tick();
    EXPECT_EQ(r.state.Mrize(r.state.AktivniOkno), bars);
}

TEST(CoreRedraw, AnnouncementsArePacedPerSlot) {
    CoreRig r(false);
    r.core.Start();
    EXPECT_EQ(r.frontEnd.soonAsked, 1);
    r.core.AnnounceDue(1000);
    ASSERT_EQ(r.frontEnd.described.size(), 1u);
    const scene::SlotSet first = r.frontEnd.described.back();
    EXPECT_TRUE(first.test(static_cast<std::size_t>(r.state.AktivniOkno)));

    // The same slot changes again 100 ms later: it waits out its 250 ms.
    const int slot = r.state.AktivniOkno;
    r.state.Mrize.Set(slot, 3);
    r.core.AccessiblePress(slot);
    EXPECT_EQ(r.frontEnd.soonAsked, 2);
    r.core.AnnounceDue(1100);
    EXPECT_EQ(r.frontEnd.described.size(), 1u);
    ASSERT_FALSE(r.frontEnd.laterAsked.empty());
    EXPECT_EQ(r.frontEnd.laterAsked.back(), 150);
    r.core.AnnounceDue(1250);
    ASSERT_EQ(r.frontEnd.described.size(), 2u);
    EXPECT_TRUE(r.frontEnd.described.back().test(static_cast<std::size_t>(slot)));
    EXPECT_EQ(r.core.NextAnnouncementIn(1250), -1);

    // Nobody listens: the core asks once per change and never for a timer.
    r.frontEnd.listening = false;
    const std::size_t timers = r.frontEnd.laterAsked.size();
    r.core.AccessiblePress(slot);
    r.core.AccessiblePress(slot);
    EXPECT_EQ(r.frontEnd.soonAsked, 4);
    EXPECT_EQ(r.frontEnd.laterAsked.size(), timers);
}

TEST(CoreModal, UnderAMessageBoxNothingButTheEndGetsThrough) {
    for (const bool byClose : {false, true}) {
        CoreRig r;
        r.state.Mrize.Set(2, 1);
        r.frontEnd.host.onMsgBox = [&] {
            EXPECT_TRUE(r.core.ModalOpen());
            const auto [x, y] = CoreRig::inside(2);
            r.core.Press(x, y, MouseButton::Left);
            r.core.Release(x, y);
            EXPECT_FALSE(r.core.KeyDown(Key::Space, Modifiers::None, false));
            r.core.AccessiblePress(2);
            r.core.RunCommand(Command::NewGame);
            EXPECT_TRUE(r.frontEnd.host.of(Call::End).empty());
            if (byClose)
                r.core.CloseRequested();
            else
                r.core.RunCommand(Command::End);
        };
        r.core.RunCommand(Command::Help);
        EXPECT_EQ(r.frontEnd.host.of(Call::End).size(), 1u) << "ended by the close: " << byClose;
        EXPECT_EQ(r.state.Mrize(2), 1) << "no click, key, accessible press or new game";
        EXPECT_FALSE(r.core.ModalOpen());
    }
}

// Under the speed dialog the main window's close does nothing (closing the
// dialog is the way on), while the end command ends the program there too,
// and the dialog stores nothing; the other commands wait.
TEST(CoreModal, UnderTheSpeedDialogACloseDoesNothingAndTheEndCommandEnds) {
    CoreRig r;
    r.frontEnd.dialog.onShow = [&](FakeSpeedDialog& d) {
        EXPECT_TRUE(r.core.SpeedDialogOpen());
        d.selectAll();
        d.type(u"2500");
        r.core.CloseRequested();
        for (Command c :
             {Command::NewGame, Command::Settings, Command::Pause, Command::Help, Command::About})
            r.core.RunCommand(c);
        EXPECT_TRUE(r.frontEnd.host.of(Call::End).empty());
        r.core.RunCommand(Command::End);
        EXPECT_EQ(r.frontEnd.host.of(Call::End).size(), 1u);
        d.closeBox(); // the platform may still close it on the way out
    };
    r.core.RunCommand(Command::Settings);
    EXPECT_EQ(r.frontEnd.dialog.calls, (std::vector<std::string>{"Make", "ShowModal", "Destroy"}));
    EXPECT_EQ(r.state.Rychlost, 500) << "the end stored the dialog's speed";
    EXPECT_TRUE(r.core.Ended());
}

// --- the speed dialog's life

TEST(CoreDialog, EachOpeningMakesLoadsCentresStoresAndDestroysItsWindow) {
    CoreRig r;
    r.state.Rychlost = 700;
    r.frontEnd.frame = {100, 50, 481, 361};
    r.frontEnd.dialog.size = {200, 100};
    int opened = 0;
    r.frontEnd.dialog.onShow = [&](FakeSpeedDialog& d) {
        ++opened;
        EXPECT_EQ(d.text, opened == 1 ? u"700" : u"2500") << "loaded with the speed";
        EXPECT_EQ(d.value, opened == 1 ? 700 : 2500);
        EXPECT_TRUE(d.focusInBox()) << "its showing is its activation";
        EXPECT_EQ(d.selection, d.text.size()) << "the whole text selected";
        d.type(u"2500");
        d.type(13); // Enter: OK, the window closes and reports it
    };
    r.core.RunCommand(Command::Settings);
    EXPECT_EQ(r.state.Rychlost, 2500) << "the close stored the speed";
    EXPECT_EQ(r.frontEnd.dialog.shownAt, (std::pair<int, int>{100 + 140, 50 + 130}));
    EXPECT_EQ(r.core.Dialog(), nullptr);
    EXPECT_EQ(r.frontEnd.dialog.controls, nullptr) << "destroyed";

    r.core.RunCommand(Command::Settings);
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(r.frontEnd.dialog.calls, (std::vector<std::string>{"Make", "ShowModal", "Destroy",
                                                                 "Make", "ShowModal", "Destroy"}));
}

TEST(CoreDialog, AWindowThatIsNeverActivatedOrClosedStillFocusesAndStores) {
    CoreRig r;
    r.frontEnd.dialog.activatesOnShow = false;
    r.frontEnd.dialog.onShow = [&](FakeSpeedDialog& d) {
        EXPECT_FALSE(d.focusInBox());
        // A later activation (the window system's) is the first one.
        r.core.Activated(ActivationTracker::Window::SpeedDialog);
        EXPECT_TRUE(d.focusInBox());
        d.caretToEnd();
        r.core.Activated(ActivationTracker::Window::Main);
        r.core.Activated(ActivationTracker::Window::SpeedDialog);
        EXPECT_EQ(d.selection, 0u) << "only the first activation selects";
        d.drag(1200); // and the modal run ends without a close
    };
    r.core.RunCommand(Command::Settings);
    EXPECT_EQ(r.state.Rychlost, 1200) << "taken away unclosed, it stores as every close does";
}

TEST(CoreDialog, AWindowThatCannotBeMadeShowsNothingAndTheGameGoesOn) {
    CoreRig r;
    r.frontEnd.dialog.failMake = true;
    r.core.RunCommand(Command::Settings);
    EXPECT_EQ(r.frontEnd.dialog.calls, (std::vector<std::string>{"Make", "Destroy"}));
    EXPECT_FALSE(r.core.ModalOpen());
    EXPECT_TRUE(r.frontEnd.host.clock.Enabled());
}

TEST(CoreDialog, CentredOverTheOwnerHalvesRoundTowardsTheTopLeft) {
    struct Case {
        scene::Rect owner;
        WindowSize size;
        WindowPosition at;
    };
    for (const Case& c : {Case{{0, 0, 481, 360}, {200, 100}, {140, 130}},
                          Case{{10, 20, 100, 100}, {100, 100}, {10, 20}},
                          Case{{0, 0, 100, 100}, {201, 101}, {-51, -1}},
                          Case{{-300, 5, 480, 360}, {120, 90}, {-120, 140}}}) {
        const WindowPosition at = centredOver(c.owner, c.size);
        EXPECT_EQ(at.left, c.at.left) << c.owner.x << "," << c.owner.w << " " << c.size.width;
        EXPECT_EQ(at.top, c.at.top) << c.owner.y << "," << c.owner.h << " " << c.size.height;
    }
}

// --- keys: the scene's, the game's shortcuts, and the platform's

TEST(CoreKeys, ShiftChangesNothingOnTheWallAndOtherWindowsKeepTheirKeys) {
    CoreRig r;
    EXPECT_TRUE(r.core.KeyDown(Key::Right, Modifiers::Shift, false));
    EXPECT_EQ(r.core.Cursor().Slot(), 1) << "Shift+Right moves as Right does";
    EXPECT_TRUE(r.core.KeyDown(Key::End, Modifiers::Shift, false));
    EXPECT_EQ(r.core.Cursor().Slot(), scene::moveTarget(1, SceneKey::End));
    EXPECT_FALSE(r.core.KeyDown(Key::Home, Modifiers::None, false, false))
        << "a key of another control (a menu) is the platform's";
    EXPECT_FALSE(r.core.KeyDown(Key::A, Modifiers::None, false));
    EXPECT_NE(r.core.Cursor().Slot(), 0);
}

TEST(CoreKeys, TheGamesShortcutsRunTheirCommandsWhereverTheFocusIs) {
    struct Case {
        Key key;
        unsigned held;
        Command runs; // None: not the game's, left to the platform
    };
    for (const Case& c :
         {Case{Key::N, Modifiers::Ctrl, Command::NewGame},
          Case{Key::S, Modifiers::Ctrl, Command::Settings},
          Case{Key::P, Modifiers::Ctrl, Command::Pause},
          Case{Key::K, Modifiers::Ctrl, Command::End},
          Case{Key::F1, Modifiers::None, Command::Help},
          Case{Key::K, Modifiers::Ctrl | Modifiers::Shift, Command::None},
          Case{Key::K, Modifiers::Ctrl | Modifiers::Alt, Command::None},
          Case{Key::K, Modifiers::None, Command::None}, Case{Key::H, Modifiers::Alt, Command::None},
          Case{Key::F1, Modifiers::Shift, Command::None}}) {
        CoreRig r;
        int dialogs = 0;
        r.frontEnd.dialog.onShow = [&](FakeSpeedDialog& d) {
            ++dialogs;
            d.closeBox();
        };
        r.frontEnd.host.calls.clear();
        const bool sceneFocused = c.runs != Command::Pause; // one case from another control
        EXPECT_EQ(r.core.KeyDown(c.key, c.held, false, sceneFocused), c.runs != Command::None)
            << static_cast<int>(c.key) << " " << c.held;
        const auto kinds = r.frontEnd.host.kinds();
        const auto has = [&](Call::Kind k) {
            return std::find(kinds.begin(), kinds.end(), k) != kinds.end();
        };
        EXPECT_EQ(has(Call::Randomize), c.runs == Command::NewGame || c.runs == Command::Settings)
            << static_cast<int>(c.runs);
        EXPECT_EQ(dialogs, c.runs == Command::Settings ? 1 : 0);
        EXPECT_EQ(has(Call::Caption), c.runs == Command::Pause || c.runs == Command::Settings ||
                                          c.runs == Command::Help)
            << "the pause around a modal window shows in the caption too";
        if (c.runs == Command::None) {
            EXPECT_TRUE(kinds.empty());
        }
        EXPECT_EQ(has(Call::End), c.runs == Command::End);
        EXPECT_EQ(has(Call::MsgBox), c.runs == Command::Help);
    }
    // A shortcut key held down runs its command once.
    CoreRig r;
    r.frontEnd.host.calls.clear();
    EXPECT_TRUE(r.core.KeyDown(Key::P, Modifiers::Ctrl, true));
    EXPECT_TRUE(r.frontEnd.host.of(Call::Caption).empty());
}

// Under either modal window every shortcut key is the game's (none reaches
// the dialog's text box), and only the end command's runs: the first Ctrl+K
// ends the program.
TEST(CoreKeys, UnderEachModalWindowOnlyTheEndKeyRuns) {
    for (const bool underDialog : {false, true}) {
        CoreRig r;
        int ends = -1;
        const auto whileOpen = [&] {
            for (const Chord c : {Chord{Key::N, Modifiers::Ctrl}, Chord{Key::S, Modifiers::Ctrl},
                                  Chord{Key::P, Modifiers::Ctrl}, Chord{Key::F1, Modifiers::None}})
                EXPECT_TRUE(r.core.KeyDown(c.key, c.held, false, false));
            EXPECT_FALSE(r.core.KeyDown(Key::Right, Modifiers::None, false, true));
            EXPECT_TRUE(r.frontEnd.host.of(Call::End).empty());
            EXPECT_EQ(r.frontEnd.host.of(Call::MsgBox).size(), underDialog ? 0u : 1u);
            EXPECT_TRUE(r.core.KeyDown(Key::K, Modifiers::Ctrl, false, false));
            ends = static_cast<int>(r.frontEnd.host.of(Call::End).size());
        };
        r.frontEnd.host.onMsgBox = whileOpen;
        r.frontEnd.dialog.onShow = [&](FakeSpeedDialog& d) {
            whileOpen();
            d.closeBox();
        };
        r.frontEnd.host.calls.clear();
        r.core.RunCommand(underDialog ? Command::Settings : Command::Help);
        EXPECT_EQ(ends, 1) << "under the dialog: " << underDialog;
        EXPECT_EQ(r.state.Rychlost, 500);
    }
}

// --- the random source: the core's, seeded at every new game from the front end's entropy

TEST(CoreRandom, EachNewGameIsSeededFromTheFrontEndsEntropyAlone) {
    CoreRig a, b;
    EXPECT_EQ(a.frontEnd.seeds, 1u) << "the first game asked for a seed";
    std::vector<int> wallA, wallB;
    for (int game = 0; game < 4; ++game) {
        a.core.RunCommand(Command::NewGame);
        b.core.RunCommand(Command::NewGame);
        for (int t = 0; t < 5; ++t) {
            a.tick();
            b.tick();
            wallA.push_back(a.state.AktivniOkno);
            wallB.push_back(b.state.AktivniOkno);
        }
    }
    EXPECT_EQ(a.frontEnd.seeds, 5u) << "one seed per new game";
    EXPECT_EQ(wallA, wallB) << "the same entropy, the same games";
    // Other entropy, other games.
    CoreRig c;
    c.frontEnd.seeds = 1000;
    std::vector<int> wallC;
    for (int game = 0; game < 4; ++game) {
        c.core.RunCommand(Command::NewGame);
        for (int t = 0; t < 5; ++t) {
            c.tick();
            wallC.push_back(c.state.AktivniOkno);
        }
    }
    EXPECT_NE(wallA, wallC);
}

// --- the end

TEST(CoreEnd, AfterTheEndNothingRunsAndTheClockNeverTicksAgain) {
    CoreRig r;
    r.state.Mrize.Set(4, 1);
    // The end under the escape's box: the new game after it arms no clock.
    r.frontEnd.host.onMsgBox = [&] { r.core.KeyDown(Key::K, Modifiers::Ctrl, false); };
    r.core.RunCommand(Command::About);
    EXPECT_TRUE(r.core.Ended());
    EXPECT_TRUE(r.frontEnd.host.clock.Stopped());
    EXPECT_EQ(r.frontEnd.host.clock.due, -1) << "disarmed";
    r.frontEnd.host.calls.clear();

    const auto [x, y] = CoreRig::inside(4);
    r.core.Tick();
    r.core.Press(x, y, MouseButton::Left);
    r.core.Release(x, y);
    r.core.AccessiblePress(4);
    EXPECT_FALSE(r.core.KeyDown(Key::Space, Modifiers::None, false));
    EXPECT_FALSE(r.core.KeyDown(Key::N, Modifiers::Ctrl, false));
    r.core.RunCommand(Command::Settings);
    r.core.RunCommand(Command::End);
    r.core.CloseRequested();
    EXPECT_EQ(r.state.Mrize(4), 1);
    EXPECT_TRUE(r.frontEnd.host.calls.empty()) << "nothing ran, nothing ended twice";
    EXPECT_TRUE(r.frontEnd.dialog.calls.empty());
    EXPECT_EQ(r.frontEnd.host.clock.due, -1);
}

// --- frame pacing: the core's repaint requests at most once per refresh

// A display over the paced core: the platform paints what it was asked to
// (only those rectangles of the core's frame), once its loop has nothing else
// to do. Simulated time runs the game clock's ticks and the frames the core
// asks for, in order, and watches how long the screen lags behind the frame.
struct PacedRig : CoreRig {
    explicit PacedRig(double hz, bool paced = true) : CoreRig(false), paced(paced) {
        if (paced)
            core.SetRefreshRate(hz);
        refreshUs = static_cast<std::int64_t>(1e6 / (hz > 0 ? hz : 60) + 0.5);
        frontEnd.host.onMsgBox = [this] {
            // The box stands over the scene as it is, painted at once.
            if (firstBoxUs < 0)
                firstBoxUs = frontEnd.nowUs;
            paintNow(true);
            EXPECT_TRUE(screen.pixels == core.Frame().pixels) << "at " << frontEnd.nowUs << " us";
            afterBox = true;
        };
        core.Start();
        // The window's first paint, an expose of all of it.
        screen = core.Frame();
        frontEnd.invalidated.clear();
        paints.push_back(0);
        core.Painted();
    }

    void paintNow(bool underBox) {
        if (frontEnd.invalidated.empty())
            return;
        const Image& frame = core.Frame();
        for (const scene::Rect& r : frontEnd.invalidated)
            for (int y = r.y; y < r.y + r.h; ++y)
                for (int x = r.x; x < r.x + r.w; ++x) {
                    const std::size_t i = static_cast<std::size_t>(y) * frame.width + x;
                    screen.pixels[i] = frame.pixels[i];
                }
        frontEnd.invalidated.clear();
        if (!underBox) {
            // The first frame after a box comes at once, the pace starting again there.
            if (paced && !paints.empty() && !afterBox) {
                // (On the grid: a frame painted late is followed by one that is not.)
                EXPECT_GE(frontEnd.nowUs - paints.back(), refreshUs - lateUs)
                    << "two paints within one refresh, at " << frontEnd.nowUs << " us";
            }
            paints.push_back(frontEnd.nowUs);
            afterBox = false;
        }
        core.Painted();
    }

    // Runs the simulated clock to `endMs`: each tick or asked-for frame in its
    // turn, then the platform's paint.
    void run(long long endMs) {
        FakeClock& clock = frontEnd.host.clock;
        std::size_t frames = 0;
        for (;;) {
            const std::int64_t tickUs = clock.due >= 0 ? clock.due * 1000 : INT64_MAX;
            const std::int64_t frameUs = frames < frontEnd.framesAsked.size()
                                             ? frontEnd.framesAsked[frames] + lateUs
                                             : INT64_MAX;
            const std::int64_t at = std::min(tickUs, frameUs);
            if (at > endMs * 1000)
                break;
            frontEnd.nowUs = at;
            if (tickUs <= frameUs) {
                ++ticks;
                if (beforeTick)
                    beforeTick();
                tick();
            } else {
                ++frames;
                core.FrameDue();
            }
            paintNow(false);
            // How long has the screen shown something other than the frame?
            if (screen.pixels != core.Frame().pixels) {
                if (staleSince < 0)
                    staleSince = at;
            } else if (staleSince >= 0) {
                longestStale = std::max(longestStale, at - staleSince);
                if (firstBoxUs < 0 || staleSince < firstBoxUs)
                    longestStaleBeforeBox = std::max(longestStaleBeforeBox, at - staleSince);
                staleSince = -1;
            }
        }
        // The frame asked for last, after the end.
        for (; frames < frontEnd.framesAsked.size(); ++frames) {
            frontEnd.nowUs = frontEnd.framesAsked[frames] + lateUs;
            core.FrameDue();
            paintNow(false);
            if (staleSince >= 0 && screen.pixels == core.Frame().pixels) {
                longestStale = std::max(longestStale, frontEnd.nowUs - staleSince);
                staleSince = -1;
            }
        }
    }

    bool paced;
    std::int64_t refreshUs = 0;
    // How long after its time each asked-for frame is painted (the frame
    // timer's lateness and the paint's own cost).
    std::int64_t lateUs = 0;
    std::function<void()> beforeTick; // the player's part
    Image screen;
    std::vector<std::int64_t> paints;
    int ticks = 0;
    std::int64_t staleSince = -1, longestStale = 0, longestStaleBeforeBox = 0;
    std::int64_t firstBoxUs = -1;
    bool afterBox = false;
};

struct PaceCase {
    int intervalMs;
    double hz;
};

class CoreFrames : public ::testing::TestWithParam<PaceCase> {};

TEST_P(CoreFrames, EveryFrameShowsTheLatestStateAndNoneWaitsLongerThanARefresh) {
    const PaceCase c = GetParam();
    PacedRig paced(c.hz), unpaced(c.hz, false);
    for (PacedRig* r : {&paced, &unpaced}) { // NOLINT
        r->state.Rychlost = static_cast<std::int16_t>(c.intervalMs);
        r->frontEnd.host.clock.SetInterval(c.intervalMs);
        r->run(2000); // at 1 ms, a few escapes
    }
    // The game is the same, tick for tick, escape for escape.
    ASSERT_EQ(paced.ticks, unpaced.ticks);
    ASSERT_EQ(paced.frontEnd.host.calls.size(), unpaced.frontEnd.host.calls.size());
    for (std::size_t i = 0; i < paced.frontEnd.host.calls.size(); ++i) {
        ASSERT_EQ(paced.frontEnd.host.calls[i].kind, unpaced.frontEnd.host.calls[i].kind) << i;
        ASSERT_EQ(paced.frontEnd.host.calls[i].state.bars,
                  unpaced.frontEnd.host.calls[i].state.bars);
    }
    if (c.intervalMs == 1) {
        EXPECT_GE(paced.frontEnd.host.of(Call::MsgBox).size(), 2u) << "escapes happened";
    }

    // Each paint came a refresh or more after the last (checked as they came),
    // and the screen never lagged behind the game for longer than one refresh.
    EXPECT_LE(paced.longestStale, paced.refreshUs);
    EXPECT_TRUE(paced.screen.pixels == paced.core.Frame().pixels) << "the last frame";
    if (c.intervalMs * 1000 < paced.refreshUs) {
        // Once per refresh, and once more at each box's close.
        EXPECT_LE(paced.paints.size(), static_cast<std::size_t>(2'000'000 / paced.refreshUs) + 2 +
                                           paced.frontEnd.host.of(Call::MsgBox).size());
        EXPECT_LT(paced.paints.size(), unpaced.paints.size());
    }
    if (c.intervalMs * 1000 >= paced.refreshUs) {
        // Slower than the screen: every tick painted as it comes, and no frame
        // timer to wake for until an escape box, answered at once, has been
        // painted within a refresh of the next game.
        EXPECT_EQ(paced.longestStaleBeforeBox, 0);
        for (std::int64_t due : paced.frontEnd.framesAsked)
            EXPECT_GT(due, paced.firstBoxUs) << "a frame asked for before any escape";
    }
}

INSTANTIATE_TEST_SUITE_P(Intervals, CoreFrames,
                         ::testing::Values(PaceCase{1, 60}, PaceCase{10, 60}, PaceCase{16, 60},
                                           PaceCase{500, 60}, PaceCase{1, 144},
                                           PaceCase{1, 0} /* unknown: 60 Hz */, PaceCase{20, 60}));

// The frames stand on a grid one refresh apart, however late each is
// painted: the paint's cost does not stretch the refresh, and an unknown
// refresh gives 60 frames a second.
TEST(CoreFramesGrid, FramesComeOncePerRefreshHoweverLateEachIsPainted) {
    struct Case {
        int intervalMs;
        double hz;
        std::int64_t lateUs;
        std::size_t perSecond;
    };
    for (const Case c : {Case{10, 0, 1800, 60}, Case{10, 0, 6000, 60}, Case{1, 60, 900, 60},
                         Case{1, 144, 900, 144}, Case{16, 60, 3000, 60}}) {
        SCOPED_TRACE(::testing::Message() << c.intervalMs << " ms, " << c.hz << " Hz, painted "
                                          << c.lateUs << " us late");
        PacedRig r(c.hz);
        r.lateUs = c.lateUs;
        r.frontEnd.host.onMsgBox = nullptr; // nobody escapes: the player mends every sawn bar
        r.state.Rychlost = static_cast<std::int16_t>(c.intervalMs);
        r.frontEnd.host.clock.SetInterval(c.intervalMs);
        const auto mend = [&] {
            for (int i = 0; i < N; ++i)
                r.state.Mrize.Set(i, FullBars - 1);
        };
        mend();
        r.beforeTick = mend;
        r.run(3000);
        ASSERT_EQ(r.frontEnd.host.of(Call::MsgBox).size(), 0u);
        // The frames painted in the second second of play.
        const auto from = std::lower_bound(r.paints.begin(), r.paints.end(), 1'000'000);
        const auto to = std::lower_bound(r.paints.begin(), r.paints.end(), 2'000'000);
        const auto painted = static_cast<std::size_t>(to - from);
        EXPECT_GE(painted, c.perSecond - 1);
        EXPECT_LE(painted, c.perSecond + 1);
    }
}

// A frame timer that comes early by the frame clock (a platform timer on
// another clock) gets the frame asked for again, for the rest, and the frame
// still comes at its time.
TEST(CoreFramesGrid, AnEarlyFrameTimerAsksAgainForTheRest) {
    PacedRig r(60);
    r.frontEnd.nowUs = 1000;
    r.state.Mrize.Set(3, 2);
    r.core.AccessiblePress(3);
    ASSERT_EQ(r.frontEnd.framesAsked, (std::vector<std::int64_t>{r.refreshUs}));
    r.frontEnd.nowUs = r.refreshUs - 3;
    r.core.FrameDue();
    EXPECT_TRUE(r.frontEnd.invalidated.empty());
    EXPECT_EQ(r.frontEnd.framesAsked, (std::vector<std::int64_t>{r.refreshUs, r.refreshUs}));
    r.frontEnd.nowUs = r.refreshUs;
    r.core.FrameDue();
    EXPECT_TRUE(r.frontEnd.wasInvalidated(scene::SlotRects[3]));
}

// After a box or the speed dialog, the first frame shows the new game: its
// slots join the paint that the close brings, and the frames after it keep
// their pace.
TEST(CoreFramesOpen, TheFirstFrameAfterABoxOrTheDialogShowsTheNewGame) {
    for (const bool dialog : {false, true}) {
        SCOPED_TRACE(dialog ? "the speed dialog" : "the escape box");
        PacedRig r(60);
        r.frontEnd.nowUs = 5000; // within a refresh of the first paint
        r.state.Mrize.Set(r.state.AktivniOkno, 1);
        const auto paintTheBox = r.frontEnd.host.onMsgBox;
        r.frontEnd.host.onMsgBox = [&] {
            paintTheBox();
            r.frontEnd.nowUs += 3000; // answered at once
        };
        r.frontEnd.dialog.onShow = [&](FakeSpeedDialog&) { r.frontEnd.nowUs += 3000; };
        if (dialog)
            r.core.RunCommand(Command::Settings);
        else
            r.tick(); // the last bar: the escape, its box, the new game
        EXPECT_EQ(r.frontEnd.host.of(Call::MsgBox).size(), dialog ? 0u : 1u);
        const std::size_t asked = r.frontEnd.framesAsked.size();
        r.paintNow(true); // the close's own paint
        EXPECT_TRUE(r.screen.pixels == r.core.Frame().pixels) << "the new game on the screen";
        // The next change, within a refresh of that paint, waits for its frame.
        r.frontEnd.nowUs += 1000;
        r.state.Mrize.Set(2, 3);
        r.core.AccessiblePress(2);
        EXPECT_TRUE(r.frontEnd.invalidated.empty());
        EXPECT_EQ(r.frontEnd.framesAsked.size(), asked + 1);
    }
}

TEST(CoreFramesOpen, TheSpeedDialogAndANewLayoutPaintAtOnce) {
    PacedRig r(60);
    r.frontEnd.nowUs = 1000; // within a refresh of the first paint
    r.state.Mrize.Set(3, 2);
    r.core.AccessiblePress(3);
    EXPECT_TRUE(r.frontEnd.invalidated.empty()) << "a click within the refresh waits";
    ASSERT_EQ(r.frontEnd.framesAsked.size(), 1u);
    EXPECT_EQ(r.frontEnd.framesAsked[0], r.refreshUs);
    bool shown = false;
    r.frontEnd.dialog.onShow = [&](FakeSpeedDialog&) {
        shown = true;
        EXPECT_TRUE(r.frontEnd.wasInvalidated(scene::SlotRects[3])) << "the dialog opens over it";
    };
    r.core.RunCommand(Command::Settings);
    ASSERT_TRUE(shown);

    r.paintNow(true);
    r.frontEnd.nowUs = 2000;
    r.core.Layout(1.0, scene::Width + 2, scene::Height);
    EXPECT_TRUE(r.frontEnd.wasInvalidated({0, 0, scene::Width + 2, scene::Height}));
}

} // namespace
} // namespace zdrhacek::test
