// The pause control as a table: the pairs (clock, Pause item's caption) the game can be in,
// and the pair each event leads to. Transcribed from the rules, not from the code it checks;
// the pause tests walk it whole, the randomised event runs follow it step by step.
#pragma once

#include <array>
#include <string_view>

namespace zdrhacek::reference {

// S0: running as started ("&Pauza"); R: running after a resume ("Pauza"); P: paused
// ("Spustit"); RS: running after a new game from the paused state ("Spustit").
enum class Pause { S0, R, P, RS, Impossible };

struct PauseState {
    bool enabled;
    std::string_view caption;
};

inline PauseState Shows(Pause p) {
    switch (p) {
    case Pause::S0:
        return {true, "&Pauza"};
    case Pause::R:
        return {true, "Pauza"};
    case Pause::P:
        return {false, "Spustit"};
    case Pause::RS:
        return {true, "Spustit"};
    case Pause::Impossible:
        break;
    }
    return {false, "<impossible>"};
}

enum class PauseEvent { Toggle, Deactivate, Activate, NewGame, Escape };

// Rows: the events above; columns: from S0, R, P, RS.
inline constexpr std::array<std::array<Pause, 4>, 5> kPauseTable{{
    {Pause::P, Pause::P, Pause::R, Pause::P},            // toggle
    {Pause::P, Pause::P, Pause::P, Pause::P},            // deactivate, pause-around before
    {Pause::S0, Pause::R, Pause::R, Pause::RS},          // activate, pause-around after
    {Pause::S0, Pause::R, Pause::RS, Pause::RS},         // new game from the command
    {Pause::S0, Pause::R, Pause::Impossible, Pause::RS}, // escape with its new game
}};

inline Pause After(Pause from, PauseEvent e) {
    if (from == Pause::Impossible)
        return from;
    return kPauseTable[static_cast<int>(e)][static_cast<int>(from)];
}

} // namespace zdrhacek::reference
