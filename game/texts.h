// The game logic's own texts (UTF-8).
#pragma once

#include <string_view>

namespace zdrhacek::texts {

inline constexpr std::string_view Titulek = "Hlídej si svého Zdrháčka";
inline constexpr std::string_view UtekZprava =
    "Byl jsi sproštěn funkce, protože ti utekl Zdrháček.";

// Captions of the Pause item: the design caption carries an access key; the
// ones the toggle sets do not.
inline constexpr std::string_view PauzaNavrh = "&Pauza";
inline constexpr std::string_view Pauza = "Pauza";
inline constexpr std::string_view Spustit = "Spustit";

} // namespace zdrhacek::texts
