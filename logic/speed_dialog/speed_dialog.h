// The speed dialog's behaviour: its event handlers, and what they need of its three controls.
//
// The behaviour lives here once for every front end (Qt, native Windows). A front
// end creates the controls with the design values of logic/speed_dialog/design.h, adapts them
// to the three interfaces below, and calls the handlers of SpeedDialog when its
// platform raises the matching events. Texts are UTF-16 code units, as QString and
// Windows wide strings hold them. Everything runs on one thread.
//
// What a front end must guarantee:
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
//   active window, and at least each time it is shown.
#pragma once

#include "logic/game/state.h"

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

class SpeedDialog {
public:
    SpeedDialog(GameState& state, TextBox& txtRychlost, ScrollBar& hscRychlost, Window& form)
        : state_(state), txtRychlost_(txtRychlost), hscRychlost_(hscRychlost), form_(form) {}

    // Shows the current speed: writes Rychlost into the box, which moves the scroll bar.
    void Form_Load();
    // Puts the keyboard focus into the text box (it would start on the scroll bar)
    // with its whole text selected.
    void Form_Activate();
    // The text changed: the scroll bar follows, clamped to its range; a text that is
    // no number puts it at its minimum.
    void txtRychlost_Change();
    // The value changed: the box shows it, unless the box is empty.
    void hscRychlost_Change();
    // Enter (13) runs cmdOk_Click and returns true; every other key goes on unchanged.
    bool txtRychlost_KeyPress(char16_t KeyAscii);
    // Closes the dialog; the close stores the speed.
    void cmdOk_Click();
    // The dialog closes, for whatever reason: stores the scroll bar's value into
    // Rychlost. There is no cancel. Only the first call after loading counts; after
    // it every handler does nothing, because the dialog is gone.
    void Form_Unload();
    // The program ends while the dialog is loaded: it goes without its unload
    // step, and stores nothing. Every handler does nothing after it.
    void Discard() { unloaded_ = true; }

    bool Unloaded() const { return unloaded_; }

private:
    // A program write of the box: nothing when it already holds `text`; else the
    // text, with the caret after it.
    void writeBox(std::u16string_view text);

    GameState& state_;
    TextBox& txtRychlost_;
    ScrollBar& hscRychlost_;
    Window& form_;
    bool unloaded_ = false;
};

} // namespace zdrhacek
