// The web page's main window: the front end of the core over the page's
// canvas, menu bar and HTML dialogs.
//
// The page delivers its events to MainWindow (through the exports in
// main.cpp) and paints what Paint() hands it; the core decides what the
// events do. The message boxes and the speed dialog are modal: the calls wait
// for the player (the build suspends the C++ stack with Asyncify while the
// page goes on painting). A page cannot close its tab: after the end nothing
// runs any more, and the page shows one line.
#pragma once

#include "logic/main_window/core.h"
#include "logic/pictures/pictures.h"
#include "web/clock.h"
#include "web/speed_dialog.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zdrhacek::web {

class MainWindow final : public FrontEnd {
public:
    explicit MainWindow(GameState& state);

    // Builds the window (caption, icon, menus) and starts the first game.
    void Start();

    // The page's events.
    void Tick();
    // The scene at this whole factor (the page's choice, fit_window) in a
    // canvas of deviceWidth x deviceHeight device pixels.
    void Layout(int factor, int deviceWidth, int deviceHeight);
    // The browser's click count goes to the core as it is. Each pointer is its
    // own press: the mouse 0, each finger its pointer id; a finger's touch
    // that the browser cancelled loses its press.
    void Press(int deviceX, int deviceY, int clickCount, int pointer);
    void Release(int deviceX, int deviceY, int pointer);
    void PointerCancelled(int pointer) { core_.CancelPress(pointer); }
    // A key of the page (its number from KeyNumbers), the modifier bits, the
    // repeat flag and whether the scene has the focus: true when it was the game's.
    bool KeyDown(int key, int held, bool autoRepeat, bool sceneFocused);
    void RunCommand(int command);
    // The main window's close button.
    void CloseRequested();

    // The scene for assistive technology: 16 slot buttons over the canvas.
    // AccessibleDue(now) lists the slots whose description is to be shown anew
    // (paced by the core), AccessibleNextDueIn when to ask again (-1: nothing waits).
    std::string SlotDescription(int slot) const;
    int AccessibleDue(double nowMs);
    int AccessibleNextDueIn(double nowMs) const;
    void AccessiblePress(int slot) { core_.AccessiblePress(slot); }
    void AccessibleFocus(int slot) { core_.AccessibleFocus(slot); }
    // The keyboard brought the focus to the scene (Tab): the cue shows at once.
    void KeyboardFocused() { core_.KeyboardFocused(); }
    int CursorSlot() const { return core_.Cursor().Slot(); }
    // Whether the scene shows the keyboard's cue around the cursor's slot.
    bool CueShown() const { return core_.Cursor().CueShown(); }

    // Copies what changed of the core's frame into the RGBA bytes; returns how
    // many rectangles of the canvas to paint again (all of it after a layout),
    // listed by Dirty() as x, y, w, h in device pixels, as the core gave them
    // (Invalidate). Changed() is the one rectangle of the frame's bytes that
    // changed for them, in picture pixels (empty: none, only margins).
    int Paint();
    const std::uint8_t* Frame() const { return rgba_.data(); }
    const std::array<int, 4 * (N + 3)>& Dirty() const { return dirty_; }
    const scene::Rect& Changed() const { return changed_; }
    // The canvas's margins around the scene, as x, y, w, h and 0xRRGGBB each.
    const std::array<int, 5 * 6>& Margins() const { return margins_; }

    const scene::Placement& Placement() const { return core_.Placement(); }
    bool ModalOpen() const { return core_.ModalOpen(); }
    bool Ended() const { return core_.Ended(); }
    MainWindowCore& Core() { return core_; }

    // FrontEnd
    GameClock& Clock() override { return clock_; }
    void MsgBox(std::string_view text, MsgBoxStyle style, std::string_view title) override;
    void SetPauseCaption(std::string_view caption) override;
    void End() override;
    void Invalidate(const scene::Rect& deviceRect) override;
    // The page reads the cursor after each of its events.
    void FocusSlot(int) override {}
    void DescriptionsChanged(const scene::SlotSet& changed) override { described_ |= changed; }
    // The page asks at its next frame, and sets its own timer from AccessibleNextDueIn.
    bool AnnounceSoon() override;
    void AnnounceIn(std::int64_t) override {}
    scene::Rect MainWindowFrame() const override;
    PageDialogWindow& DialogWindow() override { return dialog_; }

private:
    // Copies scene rectangle `r` of the frame into the page's bytes.
    void copyOut(const scene::Rect& r);
    // Asks the page for its next animation frame, once until it paints.
    void askForPaint();

    PictureSet pictures_;
    PageClock clock_;
    MainWindowCore core_;
    PageDialogWindow dialog_;

    std::vector<std::uint8_t> rgba_;         // the frame in the page's byte order
    std::vector<scene::Rect> pending_;       // canvas rectangles to send at the next paint
    scene::Rect changed_{};                  // the frame's bytes the last paint changed
    int canvasWidth_ = 0, canvasHeight_ = 0; // the canvas, in device pixels (Layout)
    bool whole_ = true;                      // the next paint sends the whole canvas
    bool paintAsked_ = false;                // the page's frame is asked for already
    scene::SlotSet described_;
    std::array<int, 4 * (N + 3)> dirty_{};
    std::array<int, 5 * 6> margins_{};
};

} // namespace zdrhacek::web
