// The main window's core, driven as a front end drives it: presses, keys,
// ticks, layout, the cue in the frame, the announcer's pacing, modal windows
// and the close command.
#include "support/fake_front_end.h"

#include <gtest/gtest.h>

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
    r.core.Press(x, y, MouseButton::Left, true);
    r.core.Release(x, y);
    EXPECT_EQ(r.state.Mrize(3), 2);
}

TEST(CoreClicks, DevicePixelsGoThroughThePlacement) {
    CoreRig r;
    r.state.Mrize.Set(0, 1);
    r.frontEnd.invalidated.clear();
    // Ratio 2 in a larger area: the scene centred, 2 x 2 device pixels a pixel.
    r.core.Layout(2.0, 2 * scene::Width + 10, 2 * scene::Height + 20);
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
    r.core.Layout(2.0, 2 * scene::Width + 10, 2 * scene::Height + 20);
    EXPECT_TRUE(r.frontEnd.invalidated.empty());
}

TEST(CoreKeys, AKeyShowsTheCueInTheFrameAndAPressHidesIt) {
    CoreRig r;
    const Image untouched = r.core.Frame();
    const scene::Rect side = scene::cueSides(0)[0];
    EXPECT_TRUE(r.core.Key(SceneKey::Home, false, false));
    EXPECT_TRUE(r.frontEnd.wasInvalidated(scene::cueBounds(0)));
    EXPECT_EQ(pixel(r.core.Frame(), side.x, side.y), scene::CueColour);

    // A move takes the cue along: the old ring is wall again, the new one white.
    r.frontEnd.invalidated.clear();
    EXPECT_TRUE(r.core.Key(SceneKey::Right, false, false));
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
    // Keys with Ctrl or Alt are the menus'.
    EXPECT_FALSE(r.core.Key(SceneKey::Left, true, false));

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
    EXPECT_TRUE(r.core.Key(SceneKey::Press, false, false));
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(r.core.Key(SceneKey::Press, false, true)) << "a repeat is still the scene's";
    EXPECT_EQ(r.state.Mrize(0), 2) << "one press and four repeats: one bar";
    r.core.Key(SceneKey::Press, false, false);
    EXPECT_EQ(r.state.Mrize(0), 3) << "a new press counts";

    r.core.Key(SceneKey::Right, false, false);
    r.core.Key(SceneKey::Right, false, true);
    r.core.Key(SceneKey::Right, false, true);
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

TEST(CoreModal, UnderAMessageBoxOnlyTheEndGetsThrough) {
    CoreRig r;
    r.state.Mrize.Set(2, 1);
    int ends = 0;
    r.frontEnd.host.onMsgBox = [&] {
        EXPECT_TRUE(r.core.ModalOpen());
        const auto [x, y] = CoreRig::inside(2);
        r.core.Press(x, y, MouseButton::Left);
        r.core.Release(x, y);
        EXPECT_FALSE(r.core.Key(SceneKey::Press, false, false));
        r.core.AccessiblePress(2);
        r.core.RunCommand(Command::NewGame);
        r.core.RunCommand(Command::End);
        r.core.CloseRequested();
        ends = static_cast<int>(r.frontEnd.host.of(Call::End).size());
    };
    r.core.RunCommand(Command::Help);
    EXPECT_EQ(ends, 2) << "Ctrl+K and the close button end the program under a box";
    EXPECT_EQ(r.state.Mrize(2), 1) << "no click, key, accessible press or new game";
    EXPECT_FALSE(r.core.ModalOpen());
}

// Under the speed dialog the main window's close does nothing (closing the
// dialog is the way on), while the end command's key ends the program there
// too, abandoning the dialog so that it stores nothing; the other commands wait.
TEST(CoreModal, UnderTheSpeedDialogACloseDoesNothingAndTheEndCommandEnds) {
    CoreRig r;
    r.frontEnd.opener.onShow = [&] {
        EXPECT_TRUE(r.core.SpeedDialogOpen());
        r.core.CloseRequested();
        for (Command c : {Command::NewGame, Command::Settings, Command::Pause, Command::Help,
                          Command::About})
            r.core.RunCommand(c);
        EXPECT_TRUE(r.frontEnd.host.of(Call::End).empty());
        r.core.RunCommand(Command::End);
        EXPECT_EQ(r.frontEnd.host.of(Call::End).size(), 1u);
    };
    r.core.RunCommand(Command::Settings);
    EXPECT_EQ(r.frontEnd.opener.calls,
              (std::vector<std::string>{"Load", "ShowModal", "Abandon", "Hide"}));
    // Afterwards the close ends the program again.
    r.core.CloseRequested();
    EXPECT_EQ(r.frontEnd.host.of(Call::End).size(), 2u);
}

} // namespace
} // namespace zdrhacek::test
