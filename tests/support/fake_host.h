// A recording host for the game logic: the test chooses every random draw,
// fires ticks by hand on a simulated millisecond clock, and reads back every
// call together with the state at that moment.
#pragma once

#include "logic/game/game.h"
#include "logic/game/texts.h"

#include <array>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace zdrhacek::test {

struct Snapshot {
    std::array<int, BarTable::Size> bars{};
    int aktivni = 0;
    int rychlost = 0;
    bool enabled = false;
    int interval = 0;
    std::string caption;
};

struct Call {
    // Arm: the clock starts counting afresh (number = interval); Disarm: it cannot tick.
    enum Kind { Redraw, MsgBox, Caption, Arm, Disarm, Randomize, Rnd, End } kind;
    std::string text;  // message text or caption
    int number = 0;    // message style, or the interval it was armed with
    std::string title; // message title
    Snapshot state;    // the game state when the call was made

    Call(Kind k, std::string text = {}, int number = 0, std::string title = {})
        : kind(k), text(std::move(text)), number(number), title(std::move(title)) {}
};

// Simulated time: arm() remembers when the next tick is due.
class FakeClock : public GameClock {
public:
    long long now = 0;
    long long due = -1; // -1: not armed
    int period = 0;
    std::function<void(Call::Kind, int)> onChange;

protected:
    void arm(int ms) override {
        period = ms;
        due = now + ms;
        if (onChange)
            onChange(Call::Arm, ms);
    }
    void disarm() override {
        due = -1;
        if (onChange)
            onChange(Call::Disarm, 0);
    }
};

class FakeHost : public GameHost {
public:
    explicit FakeHost(GameState& state) : state_(state) {
        clock.onChange = [this](Call::Kind kind, int ms) { record({kind, {}, ms}); };
    }

    GameClock& Clock() override { return clock; }
    void Prekreslit() override {
        record({Call::Redraw});
        if (onRedraw)
            onRedraw();
    }
    void MsgBox(std::string_view text, MsgBoxStyle style, std::string_view title) override {
        record({Call::MsgBox, std::string(text), static_cast<int>(style), std::string(title)});
        if (onMsgBox)
            onMsgBox();
    }
    void SetPauseCaption(std::string_view c) override {
        caption = c;
        record({Call::Caption, caption});
    }
    double Random() override {
        record({Call::Rnd});
        if (draws.empty())
            return fallback();
        const double r = draws.front();
        draws.pop_front();
        return r;
    }
    void Reseed() override { record({Call::Randomize}); }
    void End() override { record({Call::End}); }

    // Queue draws that put the prisoner at these windows (index / N + a bit).
    void drawWindows(std::initializer_list<int> windows) {
        for (int w : windows)
            draws.push_back((w + 0.5) / N);
    }

    // Advance simulated time by `ms`, firing every tick that falls due.
    void advance(long long ms, Game& game) {
        const long long end = clock.now + ms;
        while (clock.due >= 0 && clock.due <= end) {
            clock.now = clock.due;
            clock.due += clock.period; // periodic until re-armed
            game.Presun_Timer();
        }
        clock.now = end;
    }
    // Fire one tick now, as if it had fallen due.
    void tick(Game& game) {
        if (clock.due < 0)
            throw std::logic_error("tick while the clock cannot tick");
        advance(clock.due - clock.now, game);
    }

    std::vector<Call> of(Call::Kind kind) const {
        std::vector<Call> out;
        for (const Call& c : calls)
            if (c.kind == kind)
                out.push_back(c);
        return out;
    }
    std::vector<Call::Kind> kinds(bool withRnd = false) const {
        std::vector<Call::Kind> out;
        for (const Call& c : calls)
            if (withRnd || c.kind != Call::Rnd)
                out.push_back(c.kind);
        return out;
    }

    FakeClock clock;
    std::string caption{texts::PauseDesignCaption};
    std::deque<double> draws;
    // Once the queued draws run out: windows 7, 14, 5, 12, ... (steps of 7
    // modulo N, so never the same window twice in a row).
    std::function<double()> fallback = [this] {
        next_ = (next_ + 7) % N;
        return (next_ + 0.5) / N;
    };
    std::function<void()> onRedraw, onMsgBox;
    std::vector<Call> calls;

private:
    void record(Call c) {
        c.state = snapshot();
        calls.push_back(std::move(c));
    }
    Snapshot snapshot() const {
        Snapshot s;
        for (int i = 0; i < BarTable::Size; ++i)
            s.bars[i] = state_.Mrize(i);
        s.aktivni = state_.AktivniOkno;
        s.rychlost = state_.Rychlost;
        s.enabled = clock.Enabled();
        s.interval = clock.Interval();
        s.caption = caption;
        return s;
    }

    GameState& state_;
    int next_ = 0;
};

// The state and a game wired to a fake host, as at program start.
struct Rig {
    GameState state;
    FakeHost host{state};
    Game game{state, host};
};

} // namespace zdrhacek::test
