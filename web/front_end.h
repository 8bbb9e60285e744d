// The web front end: the game host, its clock, the speed dialog's controls and
// its opener, over the page's canvas, menu bar and HTML dialogs.
//
// The page delivers its events to WebFrontEnd (through the exports in
// main.cpp); WebFrontEnd calls the handlers of the toolkit-free logic and
// shows what they ask for through page_bridge.h. The message boxes and the
// speed dialog are modal: the calls wait for the player (the build suspends
// the C++ stack with Asyncify while the page goes on painting).
#pragma once

#include "logic/game/game.h"
#include "logic/game/random.h"
#include "logic/main_window/accessible_scene.h"
#include "logic/main_window/activation.h"
#include "logic/main_window/keyboard_cursor.h"
#include "logic/main_window/menu.h"
#include "logic/main_window/placement.h"
#include "logic/main_window/scene.h"
#include "logic/main_window/scene_image.h"
#include "logic/main_window/slot_clicks.h"
#include "logic/pictures/embedded.h"
#include "logic/pictures/pictures.h"
#include "logic/speed_dialog/design.h"
#include "logic/speed_dialog/speed_dialog.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace zdrhacek::web {

// Counts one modal window open for as long as it lives.
class ModalScope {
public:
    explicit ModalScope(int& count) : count_(count) { ++count_; }
    ~ModalScope() { --count_; }
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

private:
    int& count_;
};

class PageClock final : public GameClock {
public:
    bool ended = false; // after the end nothing is armed again

protected:
    void arm(int ms) override;
    void disarm() override;
};

// The speed box: an <input maxlength=4> of the page.
class PageTextBox final : public TextBox {
public:
    SpeedDialog* form = nullptr;
    std::u16string Text() const override;
    void SetText(std::u16string_view text) override;
    void SetSelection(int from, int to) override;
    void SetFocus() override;
};

// The speed scroll bar: the value lives here, the page shows it and reports
// the player's moves through Move().
class PageScrollBar final : public ScrollBar {
public:
    SpeedDialog* form = nullptr;
    std::int16_t Value() const override { return value_; }
    void SetValue(std::int16_t value) override;
    std::int16_t Min() const override;
    std::int16_t Max() const override;
    // The player moved it (arrows, trough, thumb, keys), to `value` clamped to the range.
    void Move(int value);

private:
    std::int16_t value_ = speed_design::hscStart;
};

class PageDialogWindow final : public Window {
public:
    SpeedDialog* form = nullptr;
    ActivationTracker* activation = nullptr;
    void Close() override;
    bool closed = false;
};

// One loaded speed dialog: its three controls and its behaviour.
struct PageSpeedDialog {
    explicit PageSpeedDialog(GameState& state);
    PageTextBox txtRychlost;
    PageScrollBar hscRychlost;
    PageDialogWindow window;
    SpeedDialog form;
};

class WebSpeedDialogOpener final : public SpeedDialogOpener {
public:
    // `modal` counts the modal windows open; the dialog is one while it runs.
    WebSpeedDialogOpener(GameState& state, ActivationTracker& activation, int& modal)
        : state_(state), activation_(activation), modal_(modal) {}
    void Load() override;
    void ShowModal() override;
    void Hide() override;
    void Abandon() override;
    PageSpeedDialog* Dialog() const { return dialog_.get(); }

private:
    GameState& state_;
    ActivationTracker& activation_;
    int& modal_;
    std::unique_ptr<PageSpeedDialog> dialog_;
};

class WebFrontEnd final : public GameHost {
public:
    explicit WebFrontEnd(GameState& state);

    // Builds the window (caption, icon, menus) and starts the first game.
    void Start();

    // The page's events.
    void Tick();
    void Layout(double ratio, int deviceWidth, int deviceHeight);
    void MouseDown(int deviceX, int deviceY, int clickCount);
    void MouseUp(int deviceX, int deviceY);
    // A key for the scene (SceneKey's number), with Ctrl or Alt held or not:
    // true when it was the scene's.
    bool SceneKeyPressed(int key, bool ctrlOrAlt);
    void RunCommand(int command);

    // The scene for assistive technology: 16 slot buttons over the canvas.
    // Due(now) lists the slots whose description is to be shown anew (paced,
    // the latest state always), NextDueIn when to ask again (-1: nothing waits).
    std::string SlotDescription(int slot) const;
    int AccessibleDue(double nowMs);
    int AccessibleNextDueIn(double nowMs) const;
    // Its press action, a click on the slot; and its focus on a slot.
    void SlotPressed(int slot);
    void SlotFocused(int slot);
    int CursorSlot() const { return cursor_.Slot(); }
    // The main window's close button: ends the game, as the end command does.
    void CloseWindow();
    // Composes the changed slots and the keyboard's focus cue into the RGBA
    // frame; returns how many scene rectangles changed (all of the scene after
    // a layout), listed by Dirty() as x, y, w, h.
    int Paint();
    const std::uint8_t* Frame() const { return rgba_.data(); }
    const std::array<int, 4 * (N + 3)>& Dirty() const { return dirty_; }
    // The canvas's margins around the scene, as x, y, w, h and 0xRRGGBB each.
    const std::array<int, 5 * 6>& Margins() const { return margins_; }

    const scene::Placement& Place() const { return placement_; }
    bool Modal() const { return modal_ > 0; }
    bool Ended() const { return clock_.ended; }
    WebSpeedDialogOpener& Opener() { return opener_; }

    // GameHost
    GameClock& Clock() override { return clock_; }
    void Prekreslit() override;
    void MsgBox(std::string_view text, MsgBoxStyle style, std::string_view title) override;
    void SetPauseCaption(std::string_view caption) override;
    double Random() override { return random_.next(); }
    void Reseed() override { random_.reseedFromClock(); }
    void End() override;

private:
    // Copies scene rectangle `r` of the scene image into the page's bytes.
    void copyOut(const scene::Rect& r);

    GameState& state_;
    int modal_ = 0; // modal windows open: message boxes, the speed dialog
    PictureSet pictures_;
    scene::SceneImage scene_;
    scene::SlotSet changed_; // slots to send at the next paint
    PageClock clock_;
    RandomSource random_;
    Game game_;
    ActivationTracker activation_;
    WebSpeedDialogOpener opener_;
    MenuCommands menus_;
    SlotClicks clicks_;
    scene::Placement placement_;

    std::vector<std::uint8_t> rgba_; // the scene image in the page's byte order
    KeyboardCursor cursor_;
    accessible::Announcer announcer_;
    int cueShownAt_ = -1; // the slot whose cue the frame holds, or -1
    bool cueStale_ = false;
    std::array<int, 4 * (N + 3)> dirty_{};
    std::array<int, 5 * 6> margins_{};
    bool whole_ = true; // the next paint sends the whole scene
};

} // namespace zdrhacek::web
