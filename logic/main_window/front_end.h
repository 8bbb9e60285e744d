// What a front end is to the game: the whole contract between the toolkit-free
// core and one platform (Qt, Win32, the web page, the headless runner, the
// tests' fake).
//
// The core (logic/main_window/core.h) owns the game, its state's redraw, the
// scene image with the keyboard cue drawn into it, the placement of the scene
// on the device, the click rule, the keyboard cursor and the game's shortcut
// keys, the activation tracker, the menu commands, the speed dialog's life and
// place, the random source, the end and the announcer. A front end shows windows and controls,
// delivers the platform's events to the core, and implements the operations
// below. Nothing else passes between them.
//
// Events, delivered by calling MainWindowCore (one at a time, on one thread):
//   Start                the main window is loaded (the first game), before it is shown
//   Tick                 the game clock fired
//   Layout               the whole factor the front end draws the scene at (placement.h)
//                        and the client area's size in device pixels
//   Press, Release,      the mouse in the scene at a device pixel, with the platform's
//   CancelPress          click count (2, 3, ...: a double click; 1 otherwise); a press
//                        lost to the platform
//   KeyDown              any key pressed in any of the program's windows (keys.h), with
//                        the modifiers held, its auto-repeat flag and whether the scene
//                        has the keyboard focus; true: the game's key, the platform
//                        must not act on it
//   KeyboardFocused      the keyboard (Tab) brought the focus to the scene
//   RunCommand           a menu item chosen (never a shortcut key: those are KeyDown's)
//   CloseRequested       the main window's close button or the system's close command
//   Activated, Hidden    activation moved to one of the program's windows (the speed
//                        dialog's showing counts as its activation); a modal one went
//   SpeedDialogClosed    the speed dialog's window closed (its close box, the system's
//                        close, or Window::Close)
//   AccessiblePress,     assistive technology pressed a slot or moved its focus to one
//   AccessibleFocus
//   AnnounceDue          the time asked for by AnnounceSoon / AnnounceIn has come
//   SetRefreshRate       how often the display shows a new frame (desktop front ends)
//   FrameDue, Painted    the time asked for by FrameIn has come; the platform has painted
//
// Operations, implemented by the front end (FrontEnd, below): the game host's
// (clock, message box, Pause caption, the random source's seed, end),
// repainting a device rectangle, moving the accessibility focus, telling
// assistive technology that slots' descriptions changed, the main window's
// frame, and the speed dialog's window (SpeedDialogWindow) with its controls
// (logic/speed_dialog/controls.h).
#pragma once

#include "logic/game/host.h"
#include "logic/game/random.h"
#include "logic/main_window/scene.h"
#include "logic/speed_dialog/controls.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zdrhacek {

// A window's outer size on the screen.
struct WindowSize {
    int width = 0;
    int height = 0;
};

// --- the speed dialog's window, which the core conducts
//
// The core owns the dialog's life: when it is made and loaded, what it shows,
// its activation rule, that every close stores the speed, that the end command
// while it is open stores nothing, and where it stands (centred over the main
// window). A front end makes the window with its three controls, shows it
// modally where the core says, and destroys it; it hands the controls' events
// to the core's SpeedDialog (MainWindowCore::Dialog) and reports the window's
// activation (Activated) and every close of it (SpeedDialogClosed).
class SpeedDialogWindow {
public:
    virtual ~SpeedDialogWindow() = default;
    // Makes the window, hidden, with its controls at their design values
    // (logic/speed_dialog/design.h). Null controls: the platform could not
    // make it; the settings command then shows nothing.
    virtual SpeedDialogControls Make() = 0;
    // The made window's outer size (frame and caption included, as far as the
    // platform knows them before it is shown), in the units of MainWindowFrame.
    virtual WindowSize FrameSize() const = 0;
    // Shows it modally with its outer top left at (left, top), owned by the
    // main window; returns once it has closed.
    virtual void ShowModal(int left, int top) = 0;
    // Takes it away; nothing of it remains. Called once after every Make.
    virtual void Destroy() = 0;
};

// --- the main window's front end

class FrontEnd {
public:
    virtual ~FrontEnd() = default;

    // The game host's operations (see logic/game/host.h for each).
    virtual GameClock& Clock() = 0;
    virtual void MsgBox(std::string_view text, MsgBoxStyle style, std::string_view title) = 0;
    virtual void SetPauseCaption(std::string_view caption) = 0;
    // The random source is the core's; at each re-seeding (every new game) it
    // asks for the seed's entropy: by default the system clocks'. A front
    // end that replays a run answers from its own seeded sequence.
    virtual std::uint64_t SeedEntropy() { return RandomSource::ClockEntropy(); }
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

    // The main window's outer rectangle (frame included) on the screen, in
    // the units the speed dialog's FrameSize uses; the dialog is centred over it.
    virtual scene::Rect MainWindowFrame() const = 0;
    // The speed dialog's window.
    virtual SpeedDialogWindow& DialogWindow() = 0;
};

} // namespace zdrhacek
