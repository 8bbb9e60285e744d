// What the game logic asks of its host: the clock, the redraw, the message box,
// the Pause caption, the random source and the end.
//
// The logic never calls a toolkit. The main window's core
// (logic/main_window/core.h) is the game's host: it does the redraw and owns
// the random source itself, and hands the rest to the front end (logic/main_window/front_end.h, the
// whole contract of a front end), which supplies the clock as a GameClock. Tests of the game alone
// use a fake host. Everything runs on one thread, one event at a time.
#pragma once

#include <string_view>

namespace zdrhacek {

// Message-box styles: the button set and the icon.
enum class MsgBoxStyle : int {
    OkOnly = 0,       // OK, no icon
    Critical = 16,    // OK with the stop icon
    Information = 64, // OK with the information icon
};

// The game clock. The rules of its flags live here, once for every front end;
// a front end supplies only a timer that can be armed and disarmed.
//
// - It is created enabled with interval 0, with which it never ticks.
// - Enabling it (a change from disabled to enabled) starts its count afresh.
// - Setting the interval starts the count afresh, also when the value is unchanged.
// - While enabled with an interval above 0 it ticks every `interval` ms; the
//   front end delivers each tick to the main window's core
//   (MainWindowCore::Tick), which runs Game::Presun_Timer.
class GameClock {
public:
    virtual ~GameClock() = default;

    bool Enabled() const { return enabled_; }
    int Interval() const { return interval_; }

    void SetEnabled(bool on);
    void SetInterval(int ms);
    // The program has ended: the timer is disarmed and never armed again,
    // whatever the flags do afterwards.
    void Stop();
    bool Stopped() const { return stopped_; }

protected:
    // Start counting afresh: the next tick comes `ms` after now, then every `ms`.
    virtual void arm(int ms) = 0;
    // No tick until the next arm().
    virtual void disarm() = 0;

private:
    void rearm();

    bool enabled_ = true;
    int interval_ = 0;
    bool stopped_ = false;
};

class GameHost {
public:
    virtual ~GameHost() = default;

    // The game clock (the timer `Presun`, whose tick is Presun_Timer).
    virtual GameClock& Clock() = 0;

    // `Prekreslit`: show every window slot from Mrize and AktivniOkno. The
    // screen may follow later, and only where something changed.
    virtual void Prekreslit() = 0;

    // A modal message box with one OK button; returns when the player has
    // dismissed it. Texts are UTF-8, line breaks CR LF.
    virtual void MsgBox(std::string_view text, MsgBoxStyle style, std::string_view title) = 0;

    // The caption of the Pause menu item (UTF-8, "&" marks the access key).
    virtual void SetPauseCaption(std::string_view caption) = 0;

    // A number uniform in [0, 1), and re-seeding from the system clock.
    virtual double Random() = 0;
    virtual void Reseed() = 0;

    // End the program at once; no further handler runs.
    virtual void End() = 0;
};

} // namespace zdrhacek
