// The speed dialog on Win32: a SCROLLBAR, an EDIT and a BUTTON adapted to the
// dialog's logic.
//
// The dialog's behaviour is zdrhacek::SpeedDialog's and its life the core's;
// this window creates its controls with the design values, keeps the control
// contract (an edit reports program writes too, the scroll bar reports a
// change only when its value changes), runs modally over its owner where the
// core places it, and reports its activation and its close to the core.
#pragma once

#include "logic/main_window/core.h"
#include "logic/speed_dialog/speed_dialog.h"
#include "win32/clock.h"

#include <windows.h>

#include <functional>
#include <memory>

namespace zdrhacek::win32 {

class SpeedDialogWindow final : public zdrhacek::SpeedDialogWindow,
                                private TextBox,
                                private ScrollBar,
                                private Window {
public:
    // Control identifiers; none is IDOK or IDCANCEL, which Enter and Escape produce.
    enum : int { IdRychlost = 101, IdScrollBar, IdEdit, IdOk, IdMin, IdMax };
    // Posted by Hide: the closed dialog's window goes now.
    static constexpr UINT WM_GONE = WM_APP + 3;
    static constexpr DWORD Style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
    static constexpr DWORD ExStyle = WS_EX_CONTROLPARENT;

    SpeedDialogWindow(HINSTANCE instance, GameState& state);
    ~SpeedDialogWindow() override;
    SpeedDialogWindow(const SpeedDialogWindow&) = delete;
    SpeedDialogWindow& operator=(const SpeedDialogWindow&) = delete;

    // The main window, and how to tell it the dialog's handle when it is created
    // (so that activation to and from the dialog reaches the game).
    void SetOwner(HWND owner, std::function<void(HWND)> announce);
    // The game clock, whose ticks the dialog's message loop runs while it is open.
    void SetClock(Win32Clock* clock) { clock_ = clock; }
    // Where its events go.
    void SetCore(MainWindowCore* core) { core_ = core; }

    // The window the core conducts: made with the design values (null
    // controls when it cannot be: onCreationFailure then says so), run
    // modally with its frame's top left at (left, top), kept on its owner's
    // screen, and destroyed: its window stays on the screen after its modal
    // run and goes once the command that ran it has returned and its owner
    // has painted what the close started.
    SpeedDialogControls Make() override;
    WindowSize FrameSize() const override;
    void ShowModal(int left, int top) override;
    void Destroy() override;

    // The dialog's keyboard handling for a message loop that runs while it is
    // open: the thread's message filter first (MSGF_DIALOGBOX, where the main
    // window runs the shortcut keys that work over its modal windows), then
    // Tab, Enter and Escape; true when `msg` is handled.
    bool Translate(MSG& msg) const;

    HWND Hwnd() const { return hwnd_; }
    HWND Control(int id) const { return hwnd_ ? GetDlgItem(hwnd_, id) : nullptr; }
    bool Closed() const { return closed_; }
    // The density the dialog is laid out for: its controls stand at their
    // design places scaled by Dpi() / 96.
    UINT Dpi() const { return dpi_; }
    HFONT Font() const { return font_; }

    // The platform's message font for this DPI, the font the dialog starts from.
    static LOGFONTW PlatformMessageFont(UINT dpi);

    // What happens when the dialog's window or one of its controls cannot be
    // created (Load then leaves it unloaded); the program's main ends the program.
    std::function<void()> onCreationFailure;
    // For tests: runs inside ShowModal once the dialog is shown, before its loop.
    std::function<void()> onShown;
    // For tests: the font to start from in place of the platform's.
    std::function<LOGFONTW(UINT dpi)> messageFont;

private:
    // TextBox
    std::u16string Text() const override;
    void SetText(std::u16string_view text) override;
    void SetSelection(int from, int to) override;
    void SetFocus() override;
    // ScrollBar
    std::int16_t Value() const override { return value_; }
    void SetValue(std::int16_t value) override;
    std::int16_t Min() const override;
    std::int16_t Max() const override;
    // Window
    void Close() override;

    static LRESULT CALLBACK wndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK editProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                     DWORD_PTR self);
    LRESULT handle(UINT msg, WPARAM wParam, LPARAM lParam);
    void scrolled(WPARAM wParam);
    bool createControls(); // false when a control cannot be created
    static SIZE frameSize(UINT dpi);
    void fitFont(UINT dpi);
    void setEditMargins();
    void dpiChanged(UINT dpi, const RECT& suggested);
    void destroy();
    SpeedDialog* logic() const { return core_ ? core_->Dialog() : nullptr; }

    HINSTANCE instance_;
    GameState& state_;
    HWND owner_ = nullptr;
    std::function<void(HWND)> announce_;
    Win32Clock* clock_ = nullptr;
    HWND hwnd_ = nullptr;
    HFONT font_ = nullptr;
    UINT dpi_ = 96;
    std::int16_t value_ =
        0; // the scroll bar's value, as the dialog last set or the player moved it
    bool closed_ = false;
    HWND lastFocus_ = nullptr; // the control that had the focus when the dialog was left
    MainWindowCore* core_ = nullptr;
};

} // namespace zdrhacek::win32
