// The game logic's own texts (UTF-8), shown to the player exactly as they stand.
#pragma once

#include <string_view>

namespace zdrhacek::texts {

// The main window's caption, and the title of the escape message.
inline constexpr std::string_view Title = "Hlídej si svého Zdrháčka";
// "You have been relieved of duty, because Zdrháček escaped from you."
inline constexpr std::string_view EscapeMessage =
    "Byl jsi sproštěn funkce, protože ti utekl Zdrháček.";

// Captions of the Pause item ("Pauza" = pause, "Spustit" = start): the design
// caption carries an access key; the ones the toggle sets do not.
inline constexpr std::string_view PauseDesignCaption = "&Pauza";
inline constexpr std::string_view PauseCaption = "Pauza";
inline constexpr std::string_view ResumeCaption = "Spustit";

} // namespace zdrhacek::texts
