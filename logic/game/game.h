// The main window's game logic: new game, tick, repair click, escape, pause and activation.
//
// These are the handlers and private procedures of the main window `Game`,
// free of any toolkit. A front end owns one instance, calls the handlers when
// the platform raises the matching events, and implements GameHost for them.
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
