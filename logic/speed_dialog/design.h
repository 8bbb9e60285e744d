// The speed dialog's design values: caption, client size, and each control's place and settings.
//
// Every front end builds the dialog from these, so two front ends cannot drift apart.
// Places are in pixels at 96 dpi (15 twips each), from the top-left corner of the
// client area. The controls keep the game's element names, whose prefix tells
// the kind: lbl a label, hsc a horizontal scroll bar, txt a text box, cmd a push
// button; "Rychlost" is the speed.
#pragma once

#include <cstdint>
#include <string_view>

namespace zdrhacek::speed_design {

struct Rect {
    int left, top, width, height;
};

// A design length on a screen of `scale` device pixels per design pixel (its
// dots per inch / 96), rounded to the nearest device pixel. Every front end that
// scales the dialog places its controls by this, and the caption fitting
// measures their room by it.
constexpr int scaled(int length, double scale) {
    return static_cast<int>(length * scale + 0.5);
}

enum class Align { Left, Right };

struct Label {
    Rect place;
    std::u16string_view text;
    Align align;
};

inline constexpr std::u16string_view Title = u"Nastavení"; // "Settings"

// The client area; the frame is resizable, and the controls keep their places when it is resized.
inline constexpr int ClientWidth = 216;
inline constexpr int ClientHeight = 113;

// In tab order. "Rychlost pohybu Zdrháčka" is "Zdrháček's speed of movement";
// "1 = rychlý" and "pomalý = 5000" read "1 = fast" and "slow = 5000". Labels take no focus, so the
// focus goes scroll bar, text box, OK.
inline constexpr Label lblRychlost{{8, 8, 137, 17}, u"Rychlost pohybu Zdrháčka:", Align::Left};

inline constexpr Rect hscRychlost{8, 32, 161, 17};
inline constexpr std::int16_t hscMin = 1;
inline constexpr std::int16_t hscMax = 5000;
inline constexpr std::int16_t hscSmallChange = 1;
inline constexpr std::int16_t hscLargeChange = 1;
inline constexpr std::int16_t hscStart = 1; // the value when created

inline constexpr Rect txtRychlost{176, 32, 33, 19}; // empty when created
inline constexpr int txtMaxLength = 4;              // in UTF-16 units

// Neither the default nor the cancel button: Enter elsewhere and Escape do not press it.
inline constexpr Rect cmdOk{80, 80, 57, 25};
inline constexpr std::u16string_view cmdOkText = u"OK";

inline constexpr Label lblMin{{8, 48, 81, 17}, u"1 = rychlý", Align::Left};
// Its right edge (169) is the scroll bar's right edge.
inline constexpr Label lblMax{{96, 48, 73, 17}, u"pomalý = 5000", Align::Right};

// Which control each label names for assistive technology. The heading names
// the text box, where the focus starts; the two ends of the range name the
// scroll bar they stand under ("1 = rychlý" first, as its name). Qt ties a
// label to its control as its buddy; Windows names a control by the label just
// before it in the z-order, so there the labels are created in the order
// lblMax, lblMin, hscRychlost, lblRychlost, txtRychlost, cmdOk, which keeps
// the focus order scroll bar, text box, OK.
enum class Named { ScrollBar, TextBox };
inline constexpr Named lblRychlostNames = Named::TextBox;
inline constexpr Named lblMinNames = Named::ScrollBar;
inline constexpr Named lblMaxNames = Named::ScrollBar;

} // namespace zdrhacek::speed_design
