// The speed dialog's behaviour: its event handlers, and what they need of its three controls.
//
// The behaviour lives here once for every front end (Qt, Win32, the web page). A front
// end creates the controls with the design values of logic/speed_dialog/design.h, adapts them
// to the three interfaces of logic/speed_dialog/controls.h (TextBox, ScrollBar,
// Window, with what each must guarantee), and calls the handlers of SpeedDialog
// when its platform raises the matching events. Texts are UTF-16 code units, as
// QString, Windows wide strings and JavaScript strings hold them. Everything runs
// on one thread.
#pragma once

#include "logic/game/state.h"
#include "logic/speed_dialog/controls.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zdrhacek {

class SpeedDialog {
public:
    SpeedDialog(GameState& state, TextBox& txtRychlost, ScrollBar& hscRychlost, Window& form)
        : state_(state), txtRychlost_(txtRychlost), hscRychlost_(hscRychlost), form_(form) {}

    // Shows the current speed: writes Rychlost into the box, which moves the scroll bar.
    void Form_Load();
    // The activation that comes with showing the dialog: puts the keyboard focus
    // into the text box (it would start on the scroll bar) with its whole text
    // selected. Later activations (a return from another application, whatever
    // the platform's focus handling reports) leave the text and the caret as
    // they are.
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
    bool activated_ = false; // the activation rule has run
};

} // namespace zdrhacek
