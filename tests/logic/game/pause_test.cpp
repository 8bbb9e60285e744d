// The pause toggle, activation and the pause-around rule: every state under every event.
#include "support/fake_host.h"
#include "support/pause_table.h"

#include <gtest/gtest.h>

namespace zdrhacek::test {
namespace {

using K = Call::Kind;

// The pairs (clock, caption) the game can be in: the pause table's states.
using St = reference::Pause;
// The state's numeric value is the index, so the names must stay in the order of the enumerators.
const char* name(St s) {
    static const char* names[] = {"S0", "R", "P", "RS", "impossible"};
    return names[static_cast<int>(s)];
}

// Looks up the pair of clock and caption in the pause table. The caption is needed because the
// clock runs in three of the four states: it reads "&Pauza" at the start, "Pauza" after a resume
// and "Spustit" after a new game begun while paused. A pair the table lacks is reported as a
// failure, and S0 is returned only so that the caller can go on.
St observe(const Rig& r) {
    const bool on = r.host.clock.Enabled();
    const std::string& cap = r.host.caption;
    for (St s : {St::S0, St::R, St::P, St::RS})
        if (reference::Shows(s).enabled == on && reference::Shows(s).caption == cap)
            return s;
    ADD_FAILURE() << "impossible pair: clock " << on << ", caption " << cap;
    return St::S0;
}

// Reach each state from program start through the player's own actions.
void enter(Rig& r, St s) {
    r.game.Form_Load();
    switch (s) {
    case St::S0:
        break;
    case St::R:
        // Pausing and resuming does not lead back to S0: the clock runs again, but the caption has
        // been rewritten.
        r.game.mnuHraPauza_Click();
        r.game.mnuHraPauza_Click();
        break;
    case St::P:
        r.game.mnuHraPauza_Click();
        break;
    case St::RS:
        r.game.mnuHraPauza_Click();
        r.game.Form_Load(); // the New-game command
        break;
    case St::Impossible:
        FAIL() << "no way leads there";
    }
    // Confirms the starting state, so a wrong way in is not mistaken for a wrong reaction to the
    // event under test.
    ASSERT_EQ(observe(r), s);
}

// Before and After are events of their own although they follow the table rows of Deactivate and
// Activate, because they enter the game through other methods.
enum class Ev { Toggle, Deactivate, Before, Activate, After, NewGame, Escape };
const char* name(Ev e) {
    static const char* names[] = {"toggle",   "deactivate",         "pause-around before",
                                  "activate", "pause-around after", "new game",
                                  "escape"};
    return names[static_cast<int>(e)];
}

void fire(Rig& r, Ev e) {
    switch (e) {
    case Ev::Toggle:
        return r.game.mnuHraPauza_Click();
    case Ev::Deactivate:
        return r.game.Form_Deactivate();
    case Ev::Before:
        return r.game.PauseAroundBefore();
    case Ev::Activate:
        return r.game.Form_Activate();
    case Ev::After:
        return r.game.PauseAroundAfter();
    case Ev::NewGame:
        return r.game.Form_Load();
    case Ev::Escape:
        // With one bar left at the prisoner's window, the tick that follows is an escape.
        r.state.Mrize.Set(r.state.AktivniOkno, 1);
        return r.host.tick(r.game);
    }
}

// Brings a fresh game into each state, fires one event and compares the result with the table.
TEST(Pause, EveryStateUnderEveryEvent) {
    // Each event, and the row of the pause table it follows; a state the
    // table calls impossible cannot meet that event.
    using E = reference::PauseEvent;
    const struct Row {
        Ev event;
        E row;
    } table[] = {
        {Ev::Toggle, E::Toggle},     {Ev::Deactivate, E::Deactivate}, {Ev::Before, E::Deactivate},
        {Ev::Activate, E::Activate}, {Ev::After, E::Activate},        {Ev::NewGame, E::NewGame},
        {Ev::Escape, E::Escape},
    };
    for (const Row& row : table) {
        // The numbers 0 to 3 are the four real states; the value after them means impossible.
        for (int from = 0; from < 4; ++from) {
            const St expected = reference::After(St(from), row.row);
            if (expected == St::Impossible)
                continue;
            SCOPED_TRACE(::testing::Message() << name(row.event) << " from " << name(St(from)));
            Rig r;
            enter(r, St(from));
            const bool wasRunning = r.host.clock.Enabled();
            // Drops the calls made on the way into the state, so that only those of the event are
            // judged.
            r.host.calls.clear();
            fire(r, row.event);
            EXPECT_EQ(observe(r), expected)
                << "reached " << name(observe(r)) << ", expected " << name(expected);
            // "Nothing done" really does nothing: no caption, no restart of the count.
            if (St(from) == expected && row.event != Ev::NewGame && row.event != Ev::Escape) {
                EXPECT_TRUE(r.host.calls.empty());
            }
            if (row.event == Ev::Escape) {
                // An escape comes from a tick, so the table must not allow one in a state with the
                // clock off.
                EXPECT_TRUE(wasRunning);
            }
        }
    }
}

// The pause falls 90 into an interval of 100. If the count were carried over, the tick would come
// 10 after the resume; it has to come after the full 100.
TEST(Pause, ResumeRestartsTheCountAndKeepsTheInterval) {
    Rig r;
    r.state.Rychlost = 100;
    r.game.Form_Load();
    r.host.advance(90, r.game);
    r.game.mnuHraPauza_Click();
    r.host.advance(1000, r.game);
    r.host.calls.clear();
    r.game.mnuHraPauza_Click();
    EXPECT_EQ(r.host.clock.Interval(), 100);
    r.host.advance(99, r.game);
    EXPECT_TRUE(r.host.of(K::Redraw).empty()) << "a tick came before one full interval";
    r.host.advance(1, r.game);
    // A single tick redraws twice, once for the saw and once for the move.
    EXPECT_EQ(r.host.of(K::Redraw).size(), 2u);
}

// Window 3 has two bars and could be repaired if the clock ran. The wait of 60,000 is 120
// intervals long, so a clock still running would show itself many times over.
TEST(Pause, NothingMovesAndNoClickRepairsWhilePaused) {
    Rig r;
    r.game.Form_Load();
    r.state.Mrize.Set(3, 2);
    r.game.mnuHraPauza_Click();
    r.host.calls.clear();
    r.host.advance(60'000, r.game);
    for (std::int16_t i = 0; i < N; ++i)
        r.game.Okna_Click(i);
    EXPECT_TRUE(r.host.calls.empty());
    EXPECT_EQ(r.state.Mrize(3), 2);
}

// The toggle follows the clock and not the caption. The first one finds the clock running and
// stops it, although the caption already reads "Spustit"; the second starts it and brings clock
// and caption back in step.
TEST(Pause, RunningAfterNewGameWhilePausedNeedsTwoTogglesToReadPauza) {
    Rig r;
    r.game.Form_Load();
    r.game.mnuHraPauza_Click();
    r.game.Form_Load();
    EXPECT_TRUE(r.host.clock.Enabled());
    EXPECT_EQ(r.host.caption, "Spustit");
    r.game.mnuHraPauza_Click();
    EXPECT_FALSE(r.host.clock.Enabled());
    EXPECT_EQ(r.host.caption, "Spustit");
    r.game.mnuHraPauza_Click();
    EXPECT_TRUE(r.host.clock.Enabled());
    EXPECT_EQ(r.host.caption, "Pauza");
}

} // namespace
} // namespace zdrhacek::test
