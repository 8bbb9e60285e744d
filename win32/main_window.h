// The main window on Win32: frame, menu bar, shortcut keys, the scene's paint, clock and
// boxes.
//
// It is the front end of the core (logic/main_window/core.h): it delivers the
// window's messages to the core and implements the front end's operations.
// The scene is one 32-bit top-down DIB over the core's frame; the core
// invalidates only what changed, and the paint brings those pixels in.
#pragma once

#include "logic/main_window/core.h"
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

class MainWindow final : public FrontEnd {
public:
    // Slot changes are due to be announced to assistive technology.
    static constexpr UINT WM_ANNOUNCE = WM_APP + 2;
    static constexpr DWORD Style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;

    MainWindow(HINSTANCE instance, GameState& state, zdrhacek::SpeedDialogWindow& dialog,
               const PictureSet& pictures);
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // Creates the window, still hidden, runs the load handler (the first new
    // game) and places the window centred on the screen. False when the window
    // cannot be created: then no game has started and nothing ticks.
    bool Create();
    void Show(int showCommand);
    // The program's message loop, which also runs the clock's ticks; returns
    // the exit code once the window is gone.
    int Run();
    // The game's shortcut keys, for a message loop: true when `msg` pressed one
    // (the core ran its command, or under a modal window perhaps none).
    bool TranslateShortcut(const MSG& msg);
    // The same while a message box or the speed dialog is open, from the
    // thread's message filter.
    bool RunShortcutUnderBox(const MSG& msg) { return TranslateShortcut(msg); }

    // Ends the program as the end command does, Run() then returning `status`.
    void EndWithStatus(int status);

    HWND Hwnd() const { return hwnd_; }
    HMENU Menu() const { return menu_; }
    HICON BigIcon() const { return iconBig_; }
    HICON SmallIcon() const { return iconSmall_; }
    // Screen pixels per scene pixel: the whole factor for dpi / 96
    // (scene::windowFactor), fallen back to what fits the work area.
    int Scale() const { return core_.Placement().k; }
    // What the window paints: the whole scene at one pixel per scene pixel.
    const Image& Scene() const { return core_.Frame(); }
    MainWindowCore& Core() { return core_; }
    Game& GameLogic() { return core_.GameLogic(); }

    // The keyboard cursor and the scene as assistive technology reads it.
    const KeyboardCursor& Cursor() const { return core_.Cursor(); }
    const scene::SlotViews& Views() const { return core_.Views(); }
    void AccessiblePress(int slot) { core_.AccessiblePress(slot); }
    void AccessibleFocus(int slot) { core_.AccessibleFocus(slot); }
    int SlotAt(int clientX, int clientY) const { return core_.SlotAt(clientX, clientY); }
    RECT SlotClientRect(int slot) const;
    Win32Clock& NativeClock() { return clock_; }
    // Whether Windows' menu or move/size loop is running (the clock then ticks from a window
    // timer).
    bool InSystemLoop() const { return systemLoop_ != SystemLoop::None; }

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

    // FrontEnd
    GameClock& Clock() override { return clock_; }
    void MsgBox(std::string_view text, MsgBoxStyle style, std::string_view title) override;
    void SetPauseCaption(std::string_view caption) override;
    void End() override;
    void Invalidate(const scene::Rect& deviceRect) override;
    void FocusSlot(int slot) override;
    void DescriptionsChanged(const scene::SlotSet& changed) override;
    bool AnnounceSoon() override;
    void AnnounceIn(std::int64_t ms) override;
    std::int64_t FrameClockUs() override { return Win32Clock::NowUs(); }
    void FrameIn(std::int64_t us) override;
    scene::Rect MainWindowFrame() const override;
    zdrhacek::SpeedDialogWindow& DialogWindow() override { return dialog_; }

private:
    static LRESULT CALLBACK wndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK boxMessageFilter(int code, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT msg, WPARAM wParam, LPARAM lParam);
    // Runs `run` (which shows a modal window) with the shortcut keys that work
    // under modal windows reaching the thread's message filter.
    void withShortcutsUnderModal(const std::function<void()>& run);
    void paint();
    void followRefreshRate();
    void frameDue();
    void armFrameBackstop(std::int64_t ms);
    void resizeFor(UINT dpi, const RECT* suggested);
    void loadIcons(UINT dpi);
    void press(LPARAM lParam, MouseButton button, int clickCount = 1);
    void announceDue();

    HINSTANCE instance_;
    zdrhacek::SpeedDialogWindow& dialog_;
    Win32Clock clock_;
    MainWindowCore core_;

    HWND hwnd_ = nullptr;
    HMENU menu_ = nullptr;
    HICON iconBig_ = nullptr;
    HICON iconSmall_ = nullptr;
    bool registered_ = false;    // the window class is ours to unregister
    bool framePending_ = false;  // FrameIn asked for a frame that has not come yet
    bool frameBackstop_ = false; // the window timer that brings it under a box is set
    bool underModal_ = false;    // a message box or the speed dialog runs its own loop
    HWND ownDialog_ = nullptr;
    bool announceQueued_ = false;
    int exitStatus_ = 0;
    // Windows' menu or move/size loop running in this thread (from its WM_ENTER... to its
    // WM_EXIT...).
    enum class SystemLoop { None, Menu, MoveSize } systemLoop_ = SystemLoop::None;
    SceneAccessible* accessible_ = nullptr; // made on the first WM_GETOBJECT

    const BITMAPINFO dib_; // how GDI reads the scene's pixels
};

} // namespace zdrhacek::win32
