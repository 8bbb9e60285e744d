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

#include "logic/game/random.h"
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
    // The browser counts the presses of a double click (2, 4, ...): the second
    // of each pair is the double click's. Each pointer is its own press: the
    // mouse 0, each finger its pointer id; a finger's touch that the browser
    // cancelled loses its press.
    void MouseDown(int deviceX, int deviceY, int clickCount, int pointer);
    void MouseUp(int deviceX, int deviceY, int pointer);
    void PointerCancelled(int pointer) { core_.CancelPress(pointer); }
    // A key for the scene (SceneKey's number), with Ctrl or Alt held or not
    // and the browser's repeat flag: true when it was the scene's.
    bool SceneKeyPressed(int key, bool ctrlOrAlt, bool autoRepeat);
    void RunCommand(int command);
    // The main window's close button.
    void CloseWindow();

    // The scene for assistive technology: 16 slot buttons over the canvas.
    // AccessibleDue(now) lists the slots whose description is to be shown anew
    // (paced by the core), AccessibleNextDueIn when to ask again (-1: nothing waits).
    std::string SlotDescription(int slot) const;
    int AccessibleDue(double nowMs);
    int AccessibleNextDueIn(double nowMs) const;
    void SlotPressed(int slot);
    void SlotFocused(int slot);
    // The keyboard brought the focus to the scene (Tab): the cue shows at once.
    void SceneKeyboardFocused() { core_.KeyboardFocused(); }
    int CursorSlot() const { return core_.Cursor().Slot(); }
    // Whether the scene shows the keyboard's cue around the cursor's slot.
    bool CueShown() const { return core_.Cursor().CueShown(); }

    // Copies what changed of the core's frame into the RGBA bytes; returns how
    // many scene rectangles changed (all of the scene after a layout), listed
    // by Dirty() as x, y, w, h.
    int Paint();
    const std::uint8_t* Frame() const { return rgba_.data(); }
    const std::array<int, 4 * (N + 3)>& Dirty() const { return dirty_; }
    // The canvas's margins around the scene, as x, y, w, h and 0xRRGGBB each.
    const std::array<int, 5 * 6>& Margins() const { return margins_; }

    const scene::Placement& Place() const { return core_.Placement(); }
    bool Modal() const { return core_.ModalOpen(); }
    bool Ended() const { return clock_.ended; }
    PageDialogOpener& Opener() { return opener_; }

    // FrontEnd
    GameClock& Clock() override { return clock_; }
    void MsgBox(std::string_view text, MsgBoxStyle style, std::string_view title) override;
    void SetPauseCaption(std::string_view caption) override;
    double Random() override { return random_.Next(); }
    void Reseed() override { random_.ReseedFromClock(); }
    void End() override;
    void Invalidate(const scene::Rect& deviceRect) override;
    // The page reads the cursor after each of its events.
    void FocusSlot(int) override {}
    void DescriptionsChanged(const scene::SlotSet& changed) override { described_ |= changed; }
    // The page asks at its next frame, and sets its own timer from AccessibleNextDueIn.
    bool AnnounceSoon() override;
    void AnnounceIn(std::int64_t) override {}
    SpeedDialogOpener& DialogOpener() override { return opener_; }

private:
    // Copies scene rectangle `r` of the frame into the page's bytes.
    void copyOut(const scene::Rect& r);
    // Asks the page for its next animation frame, once until it paints.
    void askForPaint();

    PictureSet pictures_;
    PageClock clock_;
    RandomSource random_;
    MainWindowCore core_;
    PageDialogOpener opener_;

    std::vector<std::uint8_t> rgba_; // the frame in the page's byte order
    std::vector<scene::Rect> pending_; // scene rectangles to send at the next paint
    bool whole_ = true;                // the next paint sends the whole scene
    bool paintAsked_ = false;          // the page's frame is asked for already
    scene::SlotSet described_;
    std::array<int, 4 * (N + 3)> dirty_{};
    std::array<int, 5 * 6> margins_{};
};

} // namespace zdrhacek::web
