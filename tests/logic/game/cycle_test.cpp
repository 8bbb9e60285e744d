// The game cycle: new game, choice, saw, escape, tick and repair click, step by step.
#include "support/fake_host.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace zdrhacek::test {
namespace {

using K = Call::Kind;

// Loading the form is what starts a game. The calls are recorded together with a snapshot of the
// state at that moment, so the test can check what was true at each step and not only at the end.
TEST(NewGame, StepsInOrderFromProgramStart) {
    Rig r;
    r.host.drawWindows({0});
    r.game.Form_Load();

    // The argument true puts the random draws in the list too, and the indexes below count them: 1
    // is the redraw with full windows, 3 the draw, 4 the clock going off for the new interval, 5
    // the redraw with the prisoner and 6 the clock starting.
    EXPECT_EQ(r.host.kinds(true), (std::vector<K>{K::Randomize, K::Redraw, K::Disarm, K::Rnd,
                                                  K::Disarm, K::Redraw, K::Arm}));
    const auto& c = r.host.calls;
    // First redraw: every window full, nobody shown yet, speed not set yet.
    EXPECT_EQ(c[1].state.bars[0], 6);
    EXPECT_EQ(c[1].state.bars[15], 6);
    EXPECT_EQ(c[1].state.aktivni, -1);
    // The speed is still 0 here, and the default of 500 is in place only by the time of the
    // choice. A later game finds a speed other than 0 and keeps it.
    EXPECT_EQ(c[1].state.rychlost, 0);
    // The choice sets the interval while the clock is off, then redraws.
    EXPECT_EQ(c[4].state.interval, 500);
    EXPECT_FALSE(c[4].state.enabled);
    EXPECT_EQ(c[5].state.aktivni, 0) << "the first game may start at window 0";
    // Enabling starts the count: the first tick comes one interval later.
    EXPECT_EQ(c[6].number, 500);
    EXPECT_EQ(r.host.clock.due, 500);
    // The fill stops at slot 15; the table has one slot more than there are windows.
    EXPECT_EQ(r.state.Mrize(16), 0);
    EXPECT_EQ(r.host.caption, "&Pauza") << "a new game leaves the caption alone";
}

// A choice repeats its draw while it gives the window he already stands at. The new game does not
// clear the old position first, so after 9 the draws 9 and 9 are both rejected and 4 is taken,
// three draws in all.
TEST(NewGame, FromACommandNeverStartsWhereThePrisonerStood) {
    Rig r;
    r.host.drawWindows({9});
    r.game.Form_Load();
    r.host.calls.clear();
    r.host.drawWindows({9, 9, 4});
    r.game.Form_Load();
    EXPECT_EQ(r.state.AktivniOkno, 4);
    EXPECT_EQ(r.host.of(K::Rnd).size(), 3u);
    // The first redraw still shows him at his old window, with 6 bars.
    EXPECT_EQ(r.host.of(K::Redraw)[0].state.aktivni, 9);
    EXPECT_EQ(r.host.of(K::Redraw)[0].state.bars[9], 6);
}

// The window is the whole part of 16 times the draw: 0.0624999 gives 0.99999 and so window 0,
// 0.0625 gives exactly 1, and 0.99999994 gives just under 16 and so window 15. At program start no
// window is occupied, so the first draw is accepted even when it gives 0.
TEST(Choice, TakesTheWholePartOfNTimesRInSinglePrecision) {
    struct Case {
        double r;
        int window;
    } cases[] = {
        {0.0, 0}, {0.0624999, 0}, {0.0625, 1},
        {0.5, 8}, {0.9375, 15},   {0.99999994, 15}, // largest float below 1
    };
    for (const Case& c : cases) {
        Rig r;
        r.host.draws = {c.r};
        r.game.Form_Load();
        EXPECT_EQ(r.state.AktivniOkno, c.window) << "r = " << c.r;
    }
}

// A double just below 1 becomes 1.0 in single precision, and 16 times that is 16, one past the
// last window. The choice has to draw again: 0.3 gives 4.8, so window 4.
TEST(Choice, ADrawThatRoundsToOneIsDrawnAgain) {
    Rig r;
    const double justBelowOne = std::nextafter(1.0, 0.0); // 1.0f once in single precision
    // Guards the premise: if the value did not round up to 1, the test would pass through the
    // ordinary path and prove nothing.
    ASSERT_EQ(static_cast<float>(justBelowOne), 1.0f);
    r.host.draws = {justBelowOne, 0.3};
    r.game.Form_Load();
    EXPECT_EQ(r.state.AktivniOkno, 4);
    EXPECT_EQ(r.host.of(K::Rnd).size(), 2u);
}

// A tick works on the window where the prisoner stands now and only then chooses the next one. The
// choice sets the clock going again, so the next tick is due a full interval after this one.
TEST(Tick, SawsRedrawsThenMovesAndRestartsTheCount) {
    Rig r;
    r.host.drawWindows({3, 11});
    r.game.Form_Load();
    r.host.calls.clear();
    r.host.advance(499, r.game);
    EXPECT_TRUE(r.host.calls.empty()) << "no tick before one full interval";
    r.host.advance(1, r.game);

    // The first redraw shows the sawn bar, the clock restarts as part of the choice, and the
    // second redraw shows the new window.
    EXPECT_EQ(r.host.kinds(), (std::vector<K>{K::Redraw, K::Arm, K::Redraw}));
    const auto& c = r.host.calls;
    EXPECT_EQ(c[0].state.bars[3], 5);
    EXPECT_EQ(c[0].state.aktivni, 3) << "drawn at the sawn window before he moves";
    EXPECT_EQ(c[2].state.aktivni, 11);
    // The tick came at 500, and 500 more make 1000.
    EXPECT_EQ(r.host.clock.due, 1000);
}

// Windows 0 and 1 take turns, the quickest way to wear one down because he cannot stay in place.
// Window 0 is sawn at ticks 1, 3, 5, 7, 9 and 11, so its six bars are down to one after tick 10
// and gone at tick 11.
TEST(Tick, EarliestEscapeIsTheEleventhTickOfAGame) {
    Rig r;
    r.host.drawWindows({0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1});
    r.game.Form_Load();
    for (int t = 1; t <= 10; ++t) {
        r.host.tick(r.game);
        ASSERT_TRUE(r.host.of(K::MsgBox).empty()) << "escape at tick " << t;
    }
    EXPECT_EQ(r.state.Mrize(0), 1);
    r.host.tick(r.game);
    EXPECT_EQ(r.host.of(K::MsgBox).size(), 1u);
}

// Six bars need six saws of one window, and at least one tick elsewhere lies between two of them:
// 6 + 5 = 11. Random games look for a way round that bound.
TEST(Tick, NoSequenceOfDrawsEscapesBeforeTheEleventhTick) {
    // A fixed seed makes a failing game repeatable.
    std::mt19937 rng(12345);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    for (int game = 0; game < 200; ++game) {
        Rig r;
        r.host.fallback = [&] { return u(rng); };
        r.game.Form_Load();
        int t = 0;
        while (r.host.of(K::MsgBox).empty()) {
            r.host.tick(r.game);
            ++t;
        }
        EXPECT_GE(t, 11);
    }
}

// An escape runs a complete new game inside the tick, and the tick then carries on with its own
// choice. So the clock is armed twice and two windows are chosen.
TEST(Escape, StepsInOrderThenANewGameAndTheTicksOwnChoice) {
    Rig r;
    r.host.drawWindows({5});
    r.game.Form_Load();
    // One bar left makes the very next tick an escape.
    r.state.Mrize.Set(5, 1);
    r.host.calls.clear();
    // The escape has cleared the position, so the new game accepts the first 12. The tick's choice
    // rejects the second 12, as he now stands there, and takes 2.
    r.host.drawWindows({12, 12, 2});
    r.host.tick(r.game);

    EXPECT_EQ(r.host.kinds(), (std::vector<K>{K::Redraw,    // saw: prisoner at 0 bars
                                              K::Disarm,    // escape: clock off
                                              K::Redraw,    // nobody shown, window 5 empty
                                              K::MsgBox,    //
                                              K::Randomize, // new game, clock already off
                                              K::Redraw, K::Disarm, K::Redraw,
                                              K::Arm,               //
                                              K::Arm, K::Redraw})); // the tick's own choice
    const auto& c = r.host.calls;
    EXPECT_EQ(c[0].state.bars[5], 0);
    EXPECT_EQ(c[0].state.aktivni, 5);
    EXPECT_EQ(c[2].state.aktivni, -1);
    EXPECT_EQ(c[2].state.bars[5], 0);

    const Call& msg = c[3];
    EXPECT_EQ(msg.text, "Byl jsi sproštěn funkce, protože ti utekl Zdrháček.");
    EXPECT_EQ(msg.title, "Hlídej si svého Zdrháčka");
    EXPECT_EQ(msg.number, 16);
    EXPECT_EQ(msg.state.bars[5], 0);
    EXPECT_EQ(msg.state.aktivni, -1);
    // The clock is off while the message stands, so no tick can saw behind it.
    EXPECT_FALSE(msg.state.enabled);

    // The new game chose 12; the tick's own choice then moved him to 2.
    EXPECT_EQ(c[7].state.aktivni, 12);
    EXPECT_EQ(r.state.AktivniOkno, 2);
    // The tick's second choice only moves him and saws nothing, so the new game's windows are all
    // still full.
    for (int i = 0; i < N; ++i)
        EXPECT_EQ(r.state.Mrize(i), 6) << i;
    EXPECT_TRUE(r.host.clock.Enabled());
    EXPECT_EQ(r.host.clock.due, r.host.clock.now + 500);
    EXPECT_TRUE(r.host.of(K::Caption).empty()) << "the escape never touches the caption";
}

// The steps of the escape are guarded one by one: a failed redraw must not keep the message from
// appearing, and neither failure may keep the new game from starting or leave the clock off.
TEST(Escape, CarriesOnPastAFailureOfAnyOfItsSteps) {
    struct Case {
        const char* what;
        bool redrawThrows, msgBoxThrows;
    } cases[] = {{"redraw", true, false}, {"message box", false, true}, {"both", true, true}};
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.what);
        Rig r;
        r.host.drawWindows({5});
        r.game.Form_Load();
        r.state.Mrize.Set(5, 1);
        r.host.calls.clear();
        // Fail only inside the escape, while no window is active.
        if (cs.redrawThrows)
            r.host.onRedraw = [&] {
                // The saw's redraw still has window 5 active, and the new game's first redraw
                // already has six bars there, so this condition picks out the one redraw between
                // them.
                if (r.state.AktivniOkno == -1 && r.state.Mrize(5) == 0)
                    throw std::runtime_error("redraw failed");
            };
        if (cs.msgBoxThrows)
            r.host.onMsgBox = [] { throw std::runtime_error("message box failed"); };
        // Window 8 is for the new game, window 1 for the tick's own choice after it.
        r.host.drawWindows({8, 1});
        ASSERT_NO_THROW(r.host.tick(r.game));
        EXPECT_EQ(r.host.of(K::MsgBox).size(), 1u);
        EXPECT_EQ(r.state.Mrize(5), 6) << "the new game ran";
        EXPECT_EQ(r.state.AktivniOkno, 1);
        EXPECT_TRUE(r.host.clock.Enabled());
    }
}

// The rows cross the limit of six bars with the clock running or paused, and with the prisoner at
// the clicked window or elsewhere. His presence makes no difference, and a click that changes
// nothing must not redraw either.
TEST(Click, PutsABarBackOnlyBelowSixAndWhileTheClockRuns) {
    struct Case {
        int bars;
        bool running;
        bool onPrisoner;
        int barsAfter;
        bool redrawn;
    } cases[] = {
        {6, true, false, 6, false}, {5, true, false, 6, true}, {1, true, false, 2, true},
        {5, true, true, 6, true},   {6, true, true, 6, false}, {5, false, false, 5, false},
        {3, false, true, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "bars " << c.bars << " running " << c.running
                                          << " prisoner " << c.onPrisoner);
        Rig r;
        r.host.drawWindows({7});
        r.game.Form_Load();
        // The draw above put him at window 7, so window 2 is one without him.
        const int slot = c.onPrisoner ? 7 : 2;
        r.state.Mrize.Set(slot, static_cast<std::int16_t>(c.bars));
        if (!c.running)
            r.game.mnuHraPauza_Click();
        r.host.calls.clear();
        r.game.Okna_Click(static_cast<std::int16_t>(slot));
        EXPECT_EQ(r.state.Mrize(slot), c.barsAfter);
        EXPECT_EQ(r.host.of(K::Redraw).size(), c.redrawn ? 1u : 0u);
        EXPECT_EQ(r.state.AktivniOkno, 7);
    }
}

// Slot 0 gets four bars as a witness: a repair would be possible there, so an index of -1 wrongly
// brought to 0 would show as five.
TEST(Click, OutsideTheTableIsAnOutOfRangeErrorAndChangesNothing) {
    Rig r;
    r.game.Form_Load();
    r.state.Mrize.Set(0, 4);
    r.host.calls.clear();
    for (std::int16_t bad : {std::int16_t(-1), std::int16_t(17), std::int16_t(-32768)})
        EXPECT_THROW(r.game.Okna_Click(bad), IndexOutOfRange) << bad;
    EXPECT_TRUE(r.host.calls.empty());
    EXPECT_EQ(r.state.Mrize(0), 4);
}

// The default applies only when the speed is 0, so a stored 37 must survive both the New-game
// command and the new games that escapes start.
TEST(Speed, ASpeedOnceSetHoldsAcrossEscapesAndNewGames) {
    Rig r;
    r.game.Form_Load();
    r.state.Rychlost = 37; // as the speed dialog stores it
    r.game.Form_Load();
    EXPECT_EQ(r.host.clock.Interval(), 37);
    // No windows are queued here, so the number of ticks to an escape is left open; the loop
    // counts new message boxes until three have come.
    for (int escapes = 0; escapes < 3;) {
        const auto before = r.host.of(K::MsgBox).size();
        r.host.tick(r.game);
        escapes += static_cast<int>(r.host.of(K::MsgBox).size() - before);
        ASSERT_EQ(r.state.Rychlost, 37);
        ASSERT_EQ(r.host.clock.Interval(), 37);
    }
    EXPECT_EQ(r.state.Mrize(16), 0) << "slot 16 belongs to no window";
}

} // namespace
} // namespace zdrhacek::test
