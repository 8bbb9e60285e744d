// The game: new game, tick, repair click, escape, pause and activation.
//
// These are the main window's event handlers and private procedures, free of
// any toolkit. The main window's core (logic/main_window/core.h) owns one
// instance, calls the handlers when a front end delivers the matching events,
// and is its GameHost.
//
// The handlers keep the game's own names, element name + "_" + event, in Czech:
//   Form_Load            the main window is loaded; also "new game"
//   Presun_Timer         the game clock ticks ("Presun", move: the prisoner moves on)
//   Okna_Click           a window slot is clicked ("Okna", the windows)
//   mnuHraPauza_Click    the Pause item of the Game menu ("Hra", game; "Pauza", pause)
//   Form_Activate/_Deactivate  activation moves to/from the main window
// and so do the four procedures of the cycle:
//   Prekreslit  redraw: every slot from the state (the host's job, GameHost::Prekreslit)
//   VyberOkno   choose a window: the prisoner moves to another one
//   Pilovat     saw: one bar off the prisoner's window
//   Utekl       he escaped: the message, then a new game
#pragma once

#include "logic/game/host.h"
#include "logic/game/state.h"

#include <cstdint>

namespace zdrhacek {

class Game {
public:
    Game(GameState& state, GameHost& host) : state_(state), host_(host) {}

    // The load handler, which is also the new-game operation.
    void Form_Load();
    // Tick of the game clock: saw, then choose the next window.
    void Presun_Timer();
    // Click on window slot `index` (0..N-1): puts one bar back while the game runs.
    void Okna_Click(std::int16_t index);

    // The pause toggle, and activation among the program's own windows.
    void mnuHraPauza_Click();
    void Form_Activate();
    void Form_Deactivate();

    // The rule that the commands opening a modal window follow around it:
    // pause before it opens, and run again after it has closed, whatever the
    // state was before.
    void PauseAroundBefore();
    void PauseAroundAfter();

    GameState& State() { return state_; }
    GameHost& Host() { return host_; }

private:
    void VyberOkno();
    void Pilovat();
    void Utekl();

    GameState& state_;
    GameHost& host_;
};

} // namespace zdrhacek
