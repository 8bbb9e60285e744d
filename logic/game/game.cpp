// The game cycle and the pause control, step by step in the order the game defines.
#include "logic/game/game.h"

#include "logic/game/texts.h"

namespace zdrhacek {

void Game::Form_Load() {
    host_.Reseed();
    for (int i = 0; i < N; ++i)
        state_.Mrize.Set(i, FullBars);
    // The prisoner still stands where the last game left him (or nowhere);
    // VyberOkno redraws again before the player can see anything.
    host_.Prekreslit();
    if (state_.Rychlost == 0)
        state_.Rychlost = DefaultSpeed;
    host_.Clock().SetEnabled(false);
    VyberOkno();
    host_.Clock().SetEnabled(true);
}

void Game::VyberOkno() {
    const int p = state_.AktivniOkno;
    int next;
    do {
        const float r = static_cast<float>(host_.Random());
        // A double just below 1 can round to 1.0f, which would give N: such a
        // draw is drawn again, like a draw of the window he stands at.
        next = static_cast<int>(static_cast<float>(N) * r);
    } while (next < 0 || next >= N || next == p);
    state_.AktivniOkno = next;
    host_.Clock().SetInterval(state_.Rychlost);
    host_.Prekreslit();
}

void Game::Pilovat() {
    const int window = state_.AktivniOkno;
    state_.Mrize.Set(window, static_cast<std::int16_t>(state_.Mrize(window) - 1));
    // The test comes after the redraw: he is drawn at a window with no bars first.
    host_.Prekreslit();
    if (state_.Mrize(window) == 0)
        Utekl();
}

void Game::Utekl() {
    // Every step runs even when an earlier one fails, so the message and the
    // new game always follow; the failures themselves are dropped.
    auto step = [](auto&& f) {
        try {
            f();
        } catch (...) {
        }
    };
    step([&] { host_.Clock().SetEnabled(false); });
    step([&] { state_.AktivniOkno = -1; });
    step([&] { host_.Prekreslit(); });
    step([&] { host_.MsgBox(texts::EscapeMessage, MsgBoxStyle::Critical, texts::Title); });
    step([&] { Form_Load(); });
}

void Game::Presun_Timer() {
    // Both steps always run: after an escape the second one moves the prisoner
    // of the new game once more.
    Pilovat();
    VyberOkno();
}

void Game::Okna_Click(std::int16_t index) {
    const bool running = host_.Clock().Enabled();
    if (state_.Mrize(index) < FullBars && running) {
        state_.Mrize.Set(index, static_cast<std::int16_t>(state_.Mrize(index) + 1));
        host_.Prekreslit();
    }
}

void Game::mnuHraPauza_Click() {
    GameClock& clock = host_.Clock();
    if (clock.Enabled()) {
        clock.SetEnabled(false);
        host_.SetPauseCaption(texts::ResumeCaption);
    } else {
        clock.SetEnabled(true);
        host_.SetPauseCaption(texts::PauseCaption);
    }
}

void Game::Form_Activate() {
    if (!host_.Clock().Enabled())
        mnuHraPauza_Click();
}

void Game::Form_Deactivate() {
    if (host_.Clock().Enabled())
        mnuHraPauza_Click();
}

void Game::PauseAroundBefore() {
    Form_Deactivate();
}

void Game::PauseAroundAfter() {
    Form_Activate();
}

} // namespace zdrhacek
