// The pause toggle, activation and the pause-around rule: every state under every event.
#include "support/fake_host.h"

#include <gtest/gtest.h>

namespace zdrhacek::test {
namespace {

using K = Call::Kind;

// The pairs (clock, caption) the game can be in.
enum class St { S0, R, P, RS };
const char* name(St s) {
    static const char* names[] = {"S0", "R", "P", "RS"};
    return names[static_cast<int>(s)];
}

St observe(const Rig& r) {
    const bool on = r.host.clock.Enabled();
    const std::string& cap = r.host.caption;
    if (on && cap == "&Pauza")
        return St::S0;
    if (on && cap == "Pauza")
        return St::R;
    if (!on && cap == "Spustit")
        return St::P;
    if (on && cap == "Spustit")
        return St::RS;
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
    }
    ASSERT_EQ(observe(r), s);
}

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
        r.state.Mrize.set(r.state.AktivniOkno, 1);
        return r.host.tick(r.game);
    }
}

TEST(Pause, EveryStateUnderEveryEvent) {
    constexpr St x = St::S0; // placeholder for "cannot occur"
    struct Row {
        Ev event;
        St from[4]; // the state reached from S0, R, P, RS
        bool occurs[4] = {true, true, true, true};
    } table[] = {
        {Ev::Toggle, {St::P, St::P, St::R, St::P}},
        {Ev::Deactivate, {St::P, St::P, St::P, St::P}},
        {Ev::Before, {St::P, St::P, St::P, St::P}},
        {Ev::Activate, {St::S0, St::R, St::R, St::RS}},
        {Ev::After, {St::S0, St::R, St::R, St::RS}},
        {Ev::NewGame, {St::S0, St::R, St::RS, St::RS}},
        {Ev::Escape, {St::S0, St::R, x, St::RS}, {true, true, false, true}},
    };
    for (const Row& row : table) {
        for (int from = 0; from < 4; ++from) {
            if (!row.occurs[from])
                continue;
            SCOPED_TRACE(::testing::Message() << name(row.event) << " from " << name(St(from)));
            Rig r;
            enter(r, St(from));
            const bool wasRunning = r.host.clock.Enabled();
            r.host.calls.clear();
            fire(r, row.event);
            EXPECT_EQ(observe(r), row.from[from])
                << "reached " << name(observe(r)) << ", expected " << name(row.from[from]);
            // "Nothing done" really does nothing: no caption, no restart of the count.
            if (St(from) == row.from[from] && row.event != Ev::NewGame && row.event != Ev::Escape) {
                EXPECT_TRUE(r.host.calls.empty());
            }
            if (row.event == Ev::Escape) {
                EXPECT_TRUE(wasRunning);
            }
        }
    }
}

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
    EXPECT_EQ(r.host.of(K::Redraw).size(), 2u);
}

TEST(Pause, NothingMovesAndNoClickRepairsWhilePaused) {
    Rig r;
    r.game.Form_Load();
    r.state.Mrize.set(3, 2);
    r.game.mnuHraPauza_Click();
    r.host.calls.clear();
    r.host.advance(60'000, r.game);
    for (std::int16_t i = 0; i < N; ++i)
        r.game.Okna_Click(i);
    EXPECT_TRUE(r.host.calls.empty());
    EXPECT_EQ(r.state.Mrize(3), 2);
}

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
