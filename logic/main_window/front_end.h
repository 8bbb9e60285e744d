// What a front end is to the game: the whole contract between the toolkit-free
// core and one platform (Qt, Win32, the web page, the headless runner, the
// tests' fake).
//
// The core (logic/main_window/core.h) owns the game, its state's redraw, the
// scene image with the keyboard cue drawn into it, the placement of the scene
// on the device, the click rule, the keyboard cursor, the activation tracker,
// the menu commands and the announcer. A front end shows windows and controls,
// delivers the platform's events to the core, and implements the operations
// below. Nothing else passes between them.
//
// Events, delivered by calling MainWindowCore (one at a time, on one thread):
//   Start                the main window is loaded (the first game), before it is shown
//   Tick                 the game clock fired
//   Layout               the whole factor the front end draws the scene at (placement.h)
//                        and the client area's size in device pixels
//   Press, Release,      the mouse in the scene at a device pixel, with the platform's
//   CancelPress          double-click flag; a press lost to the platform
//   Key                  a key of the scene (SceneKey) with Ctrl/Alt and its auto-repeat flag
//   RunCommand           a menu item or its shortcut
//   CloseRequested       the main window's close button or the system's close command
//   Activated, Hidden    activation moved to one of the program's windows; a modal one went
//   AccessiblePress,     assistive technology pressed a slot or moved its focus to one
//   AccessibleFocus
//   AnnounceDue          the time asked for by AnnounceSoon / AnnounceIn has come
//   SetRefreshRate       how often the display shows a new frame (desktop front ends)
//   FrameDue, Painted    the time asked for by FrameIn has come; the platform has painted
//
// Operations, implemented by the front end (FrontEnd, below): the game host's
// (clock, message box, Pause caption, random source, end), repainting a device
// rectangle, moving the accessibility focus, telling assistive technology that
// slots' descriptions changed, and the speed dialog's opener. The speed dialog
// itself (logic/speed_dialog/speed_dialog.h) asks for three controls and a
// window, and the font fit for a way to measure text: they are declared here too.
#pragma once

#include "logic/game/host.h"
#include "logic/main_window/scene.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zdrhacek {

// --- the speed dialog's opener, for the settings command

class SpeedDialogOpener {
public:
    virtual ~SpeedDialogOpener() = default;
    // Create the dialog with its design values and run its load step; a dialog
    // already loaded stays as it is.
    virtual void Load() = 0;
    // Run it modally, owned by the main window; returns after it has closed
    // (closing stores the speed). A dialog that is not loaded, or has closed
    // already, is loaded afresh first.
    virtual void ShowModal() = 0;
    // Hide and unload it: nothing of it remains afterwards. It has normally
    // closed itself by then; a dialog still loaded counts as closed now and
    // stores the speed like every close.
    virtual void Hide() = 0;
    // The program ends, perhaps while the dialog is open (its end command
    // works there): a dialog still loaded goes without storing anything, as
    // nothing is stored on any end. Its later Hide stores nothing either.
    virtual void Abandon() {}
};

// --- the main window's front end

class FrontEnd {
public:
    virtual ~FrontEnd() = default;

    // The game host's operations (see logic/game/host.h for each).
    virtual GameClock& Clock() = 0;
    virtual void MsgBox(std::string_view text, MsgBoxStyle style, std::string_view title) = 0;
    virtual void SetPauseCaption(std::string_view caption) = 0;
    virtual double Random() = 0;
    virtual void Reseed() = 0;
    virtual void End() = 0;

    // These device pixels of the client area show something else now: paint
    // them again from MainWindowCore::Frame (and the margins) when the
    // platform next paints.
    virtual void Invalidate(const scene::Rect& deviceRect) = 0;
    // The keyboard cursor stands on `slot` now: assistive technology's focus
    // follows it (where the scene has the keyboard focus).
    virtual void FocusSlot(int slot) = 0;
    // These slots' descriptions (accessible::SlotDescription of
    // MainWindowCore::Views) changed: tell assistive technology. Paced by the core.
    virtual void DescriptionsChanged(const scene::SlotSet& slots) = 0;
    // Call MainWindowCore::AnnounceDue as soon as the current event is done;
    // false when no assistive technology listens (nothing is then asked).
    virtual bool AnnounceSoon() = 0;
    // Call MainWindowCore::AnnounceDue in `ms` milliseconds.
    virtual void AnnounceIn(std::int64_t ms) = 0;

    // The display's pace, asked only of a front end that gave the core a
    // refresh rate (MainWindowCore::SetRefreshRate): a steady clock in
    // microseconds, and "call MainWindowCore::FrameDue in `us` microseconds"
    // (never earlier; a new request replaces the one before). A front end
    // whose platform paces its paints itself (a browser's animation frames)
    // keeps these.
    virtual std::int64_t FrameClockUs() { return 0; }
    virtual void FrameIn(std::int64_t us) { static_cast<void>(us); }

    // The speed dialog's opener, used by the settings command.
    virtual SpeedDialogOpener& DialogOpener() = 0;
};

// --- the speed dialog's controls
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

} // namespace zdrhacek
