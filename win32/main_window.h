// The main window on Win32: frame, menu bar, shortcut keys, scene, clicks, clock and
// boxes.
//
// It implements the game's host contract for Game and delivers the
// window's messages to the game's handlers. The scene is one 32-bit top-down
// DIB over the shared scene image; a redraw invalidates only the slots whose
// picture changed, and the paint brings their pixels in.
#pragma once

#include "logic/game/game.h"
#include "logic/game/random.h"
#include "logic/main_window/accessible_scene.h"
#include "logic/main_window/activation.h"
#include "logic/main_window/keyboard_cursor.h"
#include "logic/main_window/menu.h"
#include "logic/main_window/placement.h"
#include "logic/main_window/scene_image.h"
#include "logic/main_window/slot_clicks.h"
#include "logic/pictures/pictures.h"
#include "win32/clock.h"

#include <windows.h>

#include <functional>
#include <string>

namespace zdrhacek::win32 {

// How the window shows a message box; tests put their own in to answer it.
using MessageBoxFn = std::function<void(HWND owner, const std::wstring& text,
                                        const std::wstring& title, UINT style)>;

class SceneAccessible;

class MainWindow final : public GameHost {
public:
    // Slot changes are due to be announced to assistive technology.
    static constexpr UINT WM_ANNOUNCE = WM_APP + 2;
    static constexpr DWORD Style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;

    MainWindow(HINSTANCE instance, GameState& state, SpeedDialogOpener& dialog,
               const PictureSet& pictures);
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // Creates the window, still hidden, runs the load handler (the first new
    // game) and places the window centred on the screen.
    void Create();
    void Show(int showCommand);
    // The program's message loop, which also runs the clock's ticks; returns
    // the exit code once the window is gone.
    int Run();
    // The shortcut keys, for a message loop: true when `msg` was one and is handled.
    bool TranslateShortcut(MSG& msg) const;
    // While a message box or the speed dialog is open: runs the command whose
    // shortcut key `msg` presses, if it is one that works then (the end); true
    // when it ran.
    bool RunShortcutUnderBox(const MSG& msg);

    HWND Hwnd() const { return hwnd_; }
    HMENU Menu() const { return menu_; }
    HACCEL Accelerators() const { return accelerators_; }
    HICON BigIcon() const { return iconBig_; }
    HICON SmallIcon() const { return iconSmall_; }
    // Screen pixels per scene pixel: floor(dpi / 96), at least 1.
    int Scale() const { return placement_.k; }
    // What the window paints: the whole scene at one pixel per scene pixel.
    const Image& Scene() const { return scene_.image(); }
    Game& GameLogic() { return game_; }

    // The keyboard cursor and the scene as assistive technology reads it.
    const KeyboardCursor& Cursor() const { return cursor_; }
    const scene::SlotViews& Views() const { return scene_.views(); }
    void PressSlot(int slot) { game_.Okna_Click(static_cast<std::int16_t>(slot)); }
    void MoveCursorTo(int slot);
    int SlotAt(int clientX, int clientY) const { return placement_.slotAt(clientX, clientY); }
    RECT SlotClientRect(int slot) const;
    Win32Clock& NativeClock() { return clock_; }

    // The speed dialog names itself when it is created (and nullptr when it is
    // gone), so that activation moving to and from it, and only that, reaches
    // Form_Activate/Form_Deactivate.
    void SetOwnDialog(HWND dialog);

    // Seams for tests: how boxes are shown, what ending does, and who hears
    // about activation among the program's own windows (true: Form_Activate).
    MessageBoxFn messageBox;
    std::function<void()> onEnd;
    std::function<void(bool activated)> onOwnActivation;
    bool quitOnDestroy = true;

    // GameHost
    GameClock& Clock() override { return clock_; }
    void Prekreslit() override;
    void MsgBox(std::string_view text, MsgBoxStyle style, std::string_view title) override;
    void SetPauseCaption(std::string_view caption) override;
    double Random() override;
    void Reseed() override;
    void End() override;

private:
    static LRESULT CALLBACK wndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK boxMessageFilter(int code, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT msg, WPARAM wParam, LPARAM lParam);
    // Runs `run` (which shows a modal window) with the shortcut keys that work
    // under modal windows reaching the thread's message filter.
    void withShortcutsUnderModal(const std::function<void()>& run);
    void paint();
    void resizeFor(UINT dpi, const RECT* suggested);
    void loadIcons(UINT dpi);
    int slotAt(LPARAM lParam) const;
    bool keyDown(WPARAM key);
    void mousePressed(LPARAM lParam);
    void invalidateScene(const scene::Rect& sceneRect);
    void cursorMoved(int from);
    void announceDue();

    HINSTANCE instance_;
    GameState& state_;
    const PictureSet& pictures_;
    Game game_;
    ActivationTracker activation_;
    MenuCommands commands_;
    Win32Clock clock_;
    RandomSource random_;

    HWND hwnd_ = nullptr;
    HMENU menu_ = nullptr;
    HACCEL accelerators_ = nullptr;
    HICON iconBig_ = nullptr;
    HICON iconSmall_ = nullptr;
    HBRUSH background_ = nullptr;
    HWND ownDialog_ = nullptr;
    scene::Placement placement_;
    SlotClicks clicks_;
    KeyboardCursor cursor_;
    accessible::Announcer announcer_;
    bool announceQueued_ = false;
    SceneAccessible* accessible_ = nullptr; // made on the first WM_GETOBJECT

    scene::SceneImage scene_;
    BITMAPINFO dib_{};
};

} // namespace zdrhacek::win32
