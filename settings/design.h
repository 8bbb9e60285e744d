// The speed dialog's design values: caption, client size, and each control's place and settings.
//
// Every front end builds the dialog from these, so two front ends cannot drift apart.
// Places are in pixels at 96 dpi (15 twips each), from the top-left corner of the
// client area.
#pragma once

#include <cstdint>
#include <string_view>

namespace zdrhacek::nastaveni {

struct Obdelnik {
    int left, top, width, height;
};

enum class Zarovnani { Vlevo, Vpravo };

struct Popisek {
    Obdelnik misto;
    std::u16string_view text;
    Zarovnani zarovnani;
};

inline constexpr std::u16string_view Titulek = u"Nastavení";

// The client area; the frame is resizable, and the controls keep their places when it is resized.
inline constexpr int KlientSirka = 216;
inline constexpr int KlientVyska = 113;

// In tab order. Labels take no focus, so the focus goes scroll bar, text box, OK.
inline constexpr Popisek lblRychlost{
    {8, 8, 137, 17}, u"Rychlost pohybu Zdrháčka:", Zarovnani::Vlevo};

inline constexpr Obdelnik hscRychlost{8, 32, 161, 17};
inline constexpr std::int16_t hscMin = 1;
inline constexpr std::int16_t hscMax = 5000;
inline constexpr std::int16_t hscSmallChange = 1;
inline constexpr std::int16_t hscLargeChange = 1;
inline constexpr std::int16_t hscStart = 1; // the value when created

inline constexpr Obdelnik txtRychlost{176, 32, 33, 19}; // empty when created
inline constexpr int txtMaxLength = 4;                  // in UTF-16 units

// Neither the default nor the cancel button: Enter elsewhere and Escape do not press it.
inline constexpr Obdelnik cmdOk{80, 80, 57, 25};
inline constexpr std::u16string_view cmdOkText = u"OK";

inline constexpr Popisek lblMin{{8, 48, 81, 17}, u"1 = rychlý", Zarovnani::Vlevo};
// Its right edge (169) is the scroll bar's right edge.
inline constexpr Popisek lblMax{{96, 48, 73, 17}, u"pomalý = 5000", Zarovnani::Vpravo};

} // namespace zdrhacek::nastaveni
