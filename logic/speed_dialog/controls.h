// The speed dialog's controls as its behaviour sees them: the text box, the
// scroll bar, the window, and the text measure that its font fit needs.
//
// The behaviour lives in SpeedDialog (logic/speed_dialog/speed_dialog.h). A
// front end creates the controls with the design values of
// logic/speed_dialog/design.h, adapts them to the three interfaces below, and
// calls the handlers of SpeedDialog when its platform raises the matching
// events. Texts are UTF-16 code units, as QString, Windows wide strings and
// JavaScript strings hold them.
//
// Text box `txtRychlost` (TextBox):
// - It holds at most speed_design::txtMaxLength (4) UTF-16 units. Typing, pasting and
//   SetText are cut to that; a key typed into a full box with nothing selected is refused.
// - Every change of its content calls txtRychlost_Change, whatever made it: typing,
//   pasting, cutting, deleting, and SetText (a program write). For SetText the call
//   happens before SetText returns, and it must work when a handler is already running:
//   the handlers nest (see below).
// - SetText is only given a text that differs from the one the box holds (the
//   dialog writes the same text never, so the caret stays where the player left it).
// - SetSelection(from, to) selects the units from..to-1 and puts the caret at `to`;
//   from == to only places the caret. The dialog uses it for its caret rule: after
//   every program write the caret stands at the end of the text, and when the
//   dialog's activation puts the focus in the box its whole text is selected, so
//   that a number typed at once replaces it.
// - Every character key typed into the box calls txtRychlost_KeyPress with its
//   UTF-16 unit, before the box acts on the key; Enter is 13. When the handler
//   returns true the key is used up and must not reach the box (the dialog is closed).
//
// Scroll bar `hscRychlost` (ScrollBar):
// - SetValue is given only values within Min()..Max(). If the value differs from the
//   one the bar holds, the bar takes it and calls hscRychlost_Change before SetValue
//   returns. If it is the value the bar already holds, nothing happens and no change
//   is raised. This rule is what brings the mutual updates of the two change handlers
//   to rest: each runs nested at most once more, and the chain ends.
// - Every change of its value by the player (arrows, trough, dragging, keys) calls
//   hscRychlost_Change, and nothing else does.
//
// The dialog window (Window):
// - Close() closes the dialog as its close box would. Form_Unload must then run, as
//   it must on every other close (the close box, the system's close command). It may
//   run inside Close() or later, but once per loaded dialog; SpeedDialog ignores
//   any further call.
// - Form_Load runs once, after the controls exist with their design values and
//   before the dialog is shown; Form_Activate runs whenever the dialog becomes the
//   active window, and at least once when it is shown (SpeedDialog acts on the
//   first call only).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zdrhacek {

class TextBox {
public:
    virtual ~TextBox() = default;
    virtual std::u16string Text() const = 0;
    virtual void SetText(std::u16string_view text) = 0;
    virtual void SetSelection(int from, int to) = 0;
    // Give it the keyboard focus.
    virtual void SetFocus() = 0;
};

class ScrollBar {
public:
    virtual ~ScrollBar() = default;
    virtual std::int16_t Value() const = 0;
    virtual void SetValue(std::int16_t value) = 0;
    virtual std::int16_t Min() const = 0;
    virtual std::int16_t Max() const = 0;
};

class Window {
public:
    virtual ~Window() = default;
    virtual void Close() = 0;
};

// Measures text in the speed dialog's font at a given size, in device pixels
// (for FitCaptionFont, logic/speed_dialog/caption_fit.h).
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    virtual int TextWidth(std::u16string_view text, double size) const = 0;
};

// The three controls of one made dialog window, owned by the front end's
// window; null when the window could not be made.
struct SpeedDialogControls {
    TextBox* txtRychlost = nullptr;
    ScrollBar* hscRychlost = nullptr;
    Window* form = nullptr;
    explicit operator bool() const { return txtRychlost && hscRychlost && form; }
};

} // namespace zdrhacek
