// The main window's core: everything the main window does between the
// platform's events and the game, once for every front end.
//
// A front end builds one MainWindowCore over its FrontEnd (the contract,
// logic/main_window/front_end.h), delivers its events to it and paints
// Frame(). The core runs the game's handlers (Game), the redraw into the scene
// image, the placement of the scene on the device and its hit test, the click
// rule, the keyboard cursor and its cue, activation, the menu commands and the
// paced announcements to assistive technology.
//
// While a modal window of the game is open (a message box, the speed dialog)
// the main window takes no input: presses, keys and the accessible press do
// nothing, and of the commands only the end command gets through
// (RunsWhileModalOpen), and stores nothing. A close of the main window
// ends the program, also under a message box, except while the speed dialog
// is open: then it does nothing, and closing the dialog is the way on.
//
// The core conducts the speed dialog (SpeedDialog over the front end's
// SpeedDialogWindow): made and loaded when the settings command runs, loaded
// afresh when a closed one is shown again, centred over the main window,
// stored on every close, and let go without storing when the program ends
// while it is open. After the end no event does anything and the game clock
// never ticks again (Ended).
#pragma once

#include "logic/game/game.h"
#include "logic/main_window/accessible_scene.h"
#include "logic/main_window/activation.h"
#include "logic/main_window/front_end.h"
#include "logic/main_window/keyboard_cursor.h"
#include "logic/main_window/keys.h"
#include "logic/main_window/menu.h"
#include "logic/main_window/placement.h"
#include "logic/main_window/scene_image.h"
#include "logic/main_window/slot_clicks.h"
#include "logic/speed_dialog/speed_dialog.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace zdrhacek {

enum class MouseButton { Left, Other };

// Where a window of `size` stands centred over `owner` (its outer top left):
// the speed dialog's place over the main window, on every platform.
struct WindowPosition {
    int left = 0;
    int top = 0;
};
WindowPosition centredOver(const scene::Rect& owner, WindowSize size);

class MainWindowCore {
public:
    MainWindowCore(GameState& state, FrontEnd& frontEnd, const PictureSet& pictures);
    MainWindowCore(const MainWindowCore&) = delete;
    MainWindowCore& operator=(const MainWindowCore&) = delete;

    // --- events

    // The main window is loaded: the first game, before the window is shown.
    void Start();
    // The game clock fired.
    void Tick();
    // The client area has `deviceWidth` x `deviceHeight` device pixels, and
    // the front end draws the scene at this whole factor (device pixels per
    // picture pixel, chosen by the rules of logic/main_window/placement.h);
    // everything is repainted when the placement changes.
    void Layout(int factor, int deviceWidth, int deviceHeight);
    // A mouse button went down at a device pixel of the client area, the
    // `clickCount`th press of quick presses in a row as the platform counts
    // them (1: a single press). The second press of each pair is a double
    // click's, and counts for nothing (SlotClicks). Each pointer (the
    // platform's id: each finger on a touch screen) is its own press; the
    // mouse is pointer 0.
    void Press(int deviceX, int deviceY, MouseButton button, int clickCount = 1, int pointer = 0);
    // The left button (the pointer) went up at a device pixel.
    void Release(int deviceX, int deviceY, int pointer = 0);
    // The platform took the press away (capture lost, window hidden): every
    // pointer's, or one pointer's.
    void CancelPress();
    void CancelPress(int pointer);
    // A key went down in one of the program's windows, with the modifiers
    // held as the platform reports them, its auto-repeat flag, and whether the
    // scene has the keyboard focus. True when the key was the game's and the
    // platform must not act on it too: one of the game's shortcut keys
    // (ShortcutCommand: each runs its command, under a message box or the
    // speed dialog only the end command's does, and none reaches the
    // dialog's text box), or with the scene focused and no modal window open
    // a key of the keyboard cursor with neither Ctrl, Alt nor Meta held
    // (Shift changes nothing). Every other key is left to the platform.
    bool KeyDown(Key key, Modifiers held, bool autoRepeat, bool sceneFocused = true);
    // A menu item chosen.
    void RunCommand(Command command);
    // The main window's close button, or the system's close command.
    void CloseRequested();
    // Activation among the program's own windows (ActivationTracker). The
    // speed dialog's showing counts as its activation, whether or not the
    // window system activates it: its first activation puts the focus in
    // its text box.
    void Activated(ActivationTracker::Window window);
    void Hidden(ActivationTracker::Window window);
    // The speed dialog's window closed, however (its close box, the system's
    // close, Window::Close from its OK button): the close stores the speed.
    void SpeedDialogClosed();
    // Assistive technology: the slot's press action, its focus on a slot.
    void AccessiblePress(int slot);
    void AccessibleFocus(int slot);
    // The keyboard brought the focus to the scene (Tab): the cue shows at
    // once, where the cursor stands.
    void KeyboardFocused();
    // The time the front end was asked for (AnnounceSoon, AnnounceIn) has come;
    // `nowMs` from any steady clock.
    void AnnounceDue(std::int64_t nowMs);
    // The display shows `hz` frames a second (0 or less: unknown, taken as
    // 60). From then on the core hands the front end its repaint requests
    // (Invalidate) in frames on a fixed grid, one refresh apart: what changes
    // before the next frame is due waits, gathered, for the frame the core
    // asks for with FrameIn, which then shows the latest state. A message box
    // and the speed dialog open over a scene repainted at once, what changes
    // once they have closed is repainted at once, and so is a new layout.
    // Without a refresh rate every change is handed over as it happens.
    void SetRefreshRate(double hz);
    // The time asked for by FrameIn has come (a call when none was asked for
    // does nothing; one that comes early asks again for the rest).
    void FrameDue();
    // The platform has painted the client area (any paint, an expose too).
    void Painted();

    // --- what the front end shows

    // The scene with the cue, one pixel per scene pixel; a front end paints
    // it at Placement() (and the margins around it, scene::margins).
    const Image& Frame() const { return image_.Composed(); }
    const scene::Placement& Placement() const { return placement_; }
    const scene::SlotViews& Views() const { return image_.Views(); }
    // The slot under a device pixel, or -1.
    int SlotAt(int deviceX, int deviceY) const { return placement_.slotAt(deviceX, deviceY); }
    const KeyboardCursor& Cursor() const { return cursor_; }
    // Milliseconds until AnnounceDue has something to do again, or -1.
    std::int64_t NextAnnouncementIn(std::int64_t nowMs) const {
        return announcer_.NextDueIn(nowMs);
    }
    bool ModalOpen() const { return messageBoxes_ > 0 || speedDialogOpen_; }
    bool SpeedDialogOpen() const { return speedDialogOpen_; }
    // The loaded speed dialog, whose handlers the front end calls on its
    // controls' events; nullptr while none is loaded.
    SpeedDialog* Dialog() { return dialog_ ? &*dialog_ : nullptr; }
    // The program has ended (the end command, or a close): the front end
    // exits, or (the page) shows that the game is over.
    bool Ended() const { return ended_; }

    Game& GameLogic() { return game_; }
    MenuCommands& Menus() { return menus_; }
    GameState& State() { return state_; }

private:
    // The game's host: the front end's operations, with the redraw done here.
    class Host final : public GameHost {
    public:
        explicit Host(MainWindowCore& core) : core_(core) {}
        GameClock& Clock() override { return core_.frontEnd_.Clock(); }
        void Prekreslit() override { core_.redraw(); }
        void MsgBox(std::string_view text, MsgBoxStyle style, std::string_view title) override;
        void SetPauseCaption(std::string_view caption) override {
            core_.frontEnd_.SetPauseCaption(caption);
        }
        double Random() override { return core_.random_.Next(); }
        void Reseed() override { core_.random_.Seed(core_.frontEnd_.SeedEntropy()); }
        void End() override;

    private:
        MainWindowCore& core_;
    };
    // The speed dialog's life over the front end's window.
    class Opener final : public SpeedDialogOpener {
    public:
        explicit Opener(MainWindowCore& core) : core_(core) {}
        void Load() override;
        void ShowModal() override;
        void Hide() override;
        void Abandon() override;

    private:
        MainWindowCore& core_;
    };

    void redraw();
    void flushHeldRedraw();
    void invalidateScene(const scene::Rect& sceneRect);
    // Hands a device rectangle to the front end now, or gathers it for the
    // next frame when the last paint was less than a refresh ago.
    void invalidate(const scene::Rect& deviceRect);
    // Hands every gathered rectangle over now.
    void releaseHeldFrame();
    void modalClosed();
    std::int64_t onGrid(std::int64_t due, std::int64_t now) const;
    void showCue();
    void cursorMoved(int from);

    GameState& state_;
    FrontEnd& frontEnd_;
    RandomSource random_;
    Host host_;
    Opener opener_;
    Game game_;
    ActivationTracker activation_;
    MenuCommands menus_;
    scene::SceneImage image_;
    scene::Placement placement_;
    int deviceWidth_ = scene::Width, deviceHeight_ = scene::Height;
    SlotClicks clicks_;
    KeyboardCursor cursor_;
    accessible::Announcer announcer_;
    bool announceAsked_ = false;
    bool holdRedraw_ = false; // within a tick, until it is done or a box opens
    bool redrawHeld_ = false;
    int messageBoxes_ = 0;
    // Frame pacing (SetRefreshRate): 0 until a refresh rate is given.
    std::int64_t refreshUs_ = 0;
    std::int64_t lastDueUs_ = 0;  // when the last frame handed over was due
    std::int64_t frameDueUs_ = 0; // when the frame asked for is due
    bool gridStarted_ = false;
    bool paintOnItsWay_ = false; // handed over, not painted yet: more joins it
    bool frameAsked_ = false;
    std::vector<scene::Rect> heldFrame_; // device rectangles for the next frame
    bool speedDialogOpen_ = false;
    std::optional<SpeedDialog> dialog_; // while loaded
    bool dialogMade_ = false;           // the front end's window exists
    bool ended_ = false;
};

} // namespace zdrhacek
