// The Win32 speed dialog: window, controls, control contract, modal run and close.
#include "win32/speed_dialog.h"

#include "logic/speed_dialog/caption_fit.h"
#include "logic/speed_dialog/design.h"
#include "win32/dpi.h"
#include "win32/message_loop.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace zdrhacek::win32 {

namespace {

constexpr wchar_t ClassName[] = L"ZdrhacekSpeedDialog";

std::wstring wide(std::u16string_view s) {
    return {s.begin(), s.end()};
}

// GDI's text extents in the dialog's font at a pixel height.
class GdiTextMeasure final : public TextMeasure {
public:
    explicit GdiTextMeasure(const LOGFONTW& font) : font_(font), dc_(CreateCompatibleDC(nullptr)) {}
    ~GdiTextMeasure() override { DeleteDC(dc_); }
    GdiTextMeasure(const GdiTextMeasure&) = delete;
    GdiTextMeasure& operator=(const GdiTextMeasure&) = delete;

    LOGFONTW at(double height) const {
        LOGFONTW f = font_;
        f.lfHeight = -static_cast<LONG>(height); // negative: the character height
        f.lfWidth = 0;
        return f;
    }
    int TextWidth(std::u16string_view text, double height) const override {
        const LOGFONTW f = at(height);
        HFONT font = CreateFontIndirectW(&f);
        HGDIOBJ old = SelectObject(dc_, font);
        SIZE size{};
        const std::wstring t = wide(text);
        GetTextExtentPoint32W(dc_, t.c_str(), static_cast<int>(t.size()), &size);
        SelectObject(dc_, old);
        DeleteObject(font);
        return size.cx;
    }

private:
    LOGFONTW font_;
    HDC dc_;
};

// The edit keeps this many design pixels of margin beside its text, each side.
constexpr int EditMargin = 1;

// A control's place at this DPI: left, top, width, height.
RECT placeAt(const speed_design::Rect& r, UINT dpi) {
    const double s = dpi / 96.0;
    using speed_design::scaled;
    return {scaled(r.left, s), scaled(r.top, s), scaled(r.width, s), scaled(r.height, s)};
}

// Each control and its design place.
struct ControlPlace {
    int id;
    speed_design::Rect place;
};
constexpr ControlPlace Places[] = {
    {SpeedDialogWindow::IdRychlost, speed_design::lblRychlost.place},
    {SpeedDialogWindow::IdScrollBar, speed_design::hscRychlost},
    {SpeedDialogWindow::IdEdit, speed_design::txtRychlost},
    {SpeedDialogWindow::IdOk, speed_design::cmdOk},
    {SpeedDialogWindow::IdMin, speed_design::lblMin.place},
    {SpeedDialogWindow::IdMax, speed_design::lblMax.place},
};

using SystemParametersForDpiFn = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);

SystemParametersForDpiFn systemParametersForDpi() {
    FARPROC p = GetProcAddress(GetModuleHandleW(L"user32.dll"), "SystemParametersInfoForDpi");
    SystemParametersForDpiFn fn = nullptr;
    static_assert(sizeof fn == sizeof p);
    std::memcpy(&fn, &p, sizeof fn);
    return fn;
}

// The character height of a font in pixels (what a negative lfHeight gives).
double characterHeight(const LOGFONTW& font, UINT dpi) {
    if (font.lfHeight < 0)
        return -font.lfHeight;
    if (font.lfHeight == 0) // the default size: 9 points
        return MulDiv(9, static_cast<int>(dpi), 72);
    // A positive height is the cell's: take the internal leading off.
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT f = CreateFontIndirectW(&font);
    HGDIOBJ old = SelectObject(dc, f);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    DeleteObject(f);
    DeleteDC(dc);
    return tm.tmHeight - tm.tmInternalLeading;
}

} // namespace

LOGFONTW SpeedDialogWindow::PlatformMessageFont(UINT dpi) {
    NONCLIENTMETRICSW ncm{};
    ncm.cbSize = sizeof(ncm);
    // Windows 10 1607 and later: the metrics for this DPI.
    static const SystemParametersForDpiFn forDpi = systemParametersForDpi();
    if (forDpi && forDpi(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0, dpi))
        return ncm.lfMessageFont;
    // Elsewhere the metrics are scaled for the system's DPI already: scaled
    // once more, from that DPI to the window's.
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0);
    LOGFONTW font = ncm.lfMessageFont;
    font.lfHeight = MulDiv(font.lfHeight, static_cast<int>(dpi), static_cast<int>(systemDpi()));
    return font;
}

SpeedDialogWindow::SpeedDialogWindow(HINSTANCE instance, GameState& state)
    : instance_(instance), state_(state) {}

SpeedDialogWindow::~SpeedDialogWindow() {
    destroy();
    if (font_)
        DeleteObject(font_);
    UnregisterClassW(ClassName, instance_);
}

void SpeedDialogWindow::SetOwner(HWND owner, std::function<void(HWND)> announce) {
    owner_ = owner;
    announce_ = std::move(announce);
}

SpeedDialogControls SpeedDialogWindow::Make() {
    destroy();
    closed_ = false;
    lastFocus_ = nullptr;

    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &SpeedDialogWindow::wndProc;
    wc.hInstance = instance_;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = ClassName;
    if (owner_) {
        wc.hIcon = reinterpret_cast<HICON>(GetClassLongPtrW(owner_, GCLP_HICON));
        wc.hIconSm = reinterpret_cast<HICON>(GetClassLongPtrW(owner_, GCLP_HICONSM));
    }
    UnregisterClassW(ClassName, instance_); // the owner's icons may have changed
    auto failed = [this]() -> SpeedDialogControls {
        destroy();
        if (onCreationFailure)
            onCreationFailure();
        return {};
    };
    if (!RegisterClassExW(&wc))
        return failed();

    // Made on its owner's screen, at its owner's density; ShowModal places it.
    RECT over{CW_USEDEFAULT, CW_USEDEFAULT, 0, 0};
    if (owner_)
        GetWindowRect(owner_, &over);
    dpi_ = owner_ ? windowDpi(owner_) : systemDpi();
    const SIZE outer = frameSize(dpi_);
    const std::wstring title = wide(speed_design::Title);
    // Owned by the main window: no task-bar button of its own.
    if (!CreateWindowExW(ExStyle, ClassName, title.c_str(), Style, over.left, over.top, outer.cx,
                         outer.cy, owner_, nullptr, instance_, this) ||
        !createControls())
        return failed();
    if (announce_)
        announce_(hwnd_);
    return {this, this, this};
}

WindowSize SpeedDialogWindow::FrameSize() const {
    RECT frame{};
    if (!hwnd_ || !GetWindowRect(hwnd_, &frame))
        return {};
    return {frame.right - frame.left, frame.bottom - frame.top};
}

// The frame around the design's client area at this DPI.
SIZE SpeedDialogWindow::frameSize(UINT dpi) {
    const double s = dpi / 96.0;
    return outerSize(speed_design::scaled(speed_design::ClientWidth, s),
                     speed_design::scaled(speed_design::ClientHeight, s), Style, ExStyle, false,
                     dpi);
}

// The places are fixed, so the font gives way: the platform's message font for
// this DPI, made smaller by the shared fitting rule in whole pixels until every
// caption and "5000" fit, but never below 8 design pixels.
void SpeedDialogWindow::fitFont(UINT dpi) {
    const LOGFONTW base = messageFont ? messageFont(dpi) : PlatformMessageFont(dpi);
    const GdiTextMeasure measure(base);
    const double scale = dpi / 96.0;
    // The box's text room is its client area (inside the sunken edge) less its
    // margins and one pixel for the caret after the last digit.
    const int edge = outerSize(0, 0, WS_CHILD, WS_EX_CLIENTEDGE, false, dpi).cx;
    const int margin = speed_design::scaled(EditMargin, scale);
    const ControlInsets insets{0, edge + 2 * margin + 1, edge + 2};
    const LOGFONTW fitted = measure.at(
        FitCaptionFont(measure, {characterHeight(base, dpi), 1, 8.0 * scale}, insets, scale));
    HFONT old = font_;
    font_ = CreateFontIndirectW(&fitted);
    if (hwnd_)
        for (const ControlPlace& c : Places)
            if (HWND control = Control(c.id))
                SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
    setEditMargins();
    if (old)
        DeleteObject(old);
}

// A new font resets an edit's margins: set again after every font.
void SpeedDialogWindow::setEditMargins() {
    const int margin = speed_design::scaled(EditMargin, dpi_ / 96.0);
    if (HWND edit = Control(IdEdit))
        SendMessageW(edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN,
                     MAKELPARAM(margin, margin));
}

// The window has moved to a screen of another density: every control to its
// place there, the font fitted again, the frame to the size the system suggests
// the place of.
void SpeedDialogWindow::dpiChanged(UINT dpi, const RECT& suggested) {
    dpi_ = dpi;
    for (const ControlPlace& c : Places) {
        const RECT r = placeAt(c.place, dpi);
        SetWindowPos(Control(c.id), nullptr, r.left, r.top, r.right, r.bottom,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    fitFont(dpi);
    SIZE outer = frameSize(dpi);
    SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, outer.cx, outer.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // Where the frame is not what the metrics for this DPI say, the client area still is.
    const double s = dpi / 96.0;
    RECT client{};
    GetClientRect(hwnd_, &client);
    const int dw = speed_design::scaled(speed_design::ClientWidth, s) - client.right;
    const int dh = speed_design::scaled(speed_design::ClientHeight, s) - client.bottom;
    if (dw || dh) {
        outer.cx += dw;
        outer.cy += dh;
        SetWindowPos(hwnd_, nullptr, 0, 0, outer.cx, outer.cy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

bool SpeedDialogWindow::createControls() {
    fitFont(dpi_);

    // Z-order is the order Tab walks: scroll bar, box, OK, with each label just before
    // the control it names.
    bool made = true;
    auto make = [&](DWORD exStyle, const wchar_t* cls, std::u16string_view text, DWORD style,
                    const speed_design::Rect& place, int id) {
        const RECT r = placeAt(place, dpi_);
        const std::wstring t = wide(text);
        HWND c = CreateWindowExW(
            exStyle, cls, t.c_str(), WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right,
            r.bottom, hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
        made = made && c;
        SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
        return c;
    };
    using speed_design::Align;
    auto align = [](Align z) -> DWORD { return z == Align::Left ? SS_LEFT : SS_RIGHT; };
    // Screen readers name a control by the label just before it: the ends of
    // the range name the scroll bar ("1 = rychlý" nearest), the heading the box.
    make(0, L"STATIC", speed_design::lblMax.text, align(speed_design::lblMax.align),
         speed_design::lblMax.place, IdMax);
    make(0, L"STATIC", speed_design::lblMin.text, align(speed_design::lblMin.align),
         speed_design::lblMin.place, IdMin);
    HWND bar =
        make(0, L"SCROLLBAR", u"", SBS_HORZ | WS_TABSTOP, speed_design::hscRychlost, IdScrollBar);
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_POS | SIF_PAGE;
    si.nMin = speed_design::hscMin;
    si.nMax = speed_design::hscMax;
    si.nPage = 0;
    si.nPos = speed_design::hscStart;
    SetScrollInfo(bar, SB_CTL, &si, FALSE);
    value_ = speed_design::hscStart;

    make(0, L"STATIC", speed_design::lblRychlost.text, align(speed_design::lblRychlost.align),
         speed_design::lblRychlost.place, IdRychlost);
    HWND edit = make(WS_EX_CLIENTEDGE, L"EDIT", u"", ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP,
                     speed_design::txtRychlost, IdEdit);
    SendMessageW(edit, EM_SETLIMITTEXT, speed_design::txtMaxLength, 0);
    setEditMargins();
    SetWindowSubclass(edit, &SpeedDialogWindow::editProc, 1, reinterpret_cast<DWORD_PTR>(this));

    make(0, L"BUTTON", speed_design::cmdOkText, BS_PUSHBUTTON | WS_TABSTOP, speed_design::cmdOk,
         IdOk);
    return made;
}

void SpeedDialogWindow::ShowModal(int left, int top) {
    if (!hwnd_ || closed_)
        return;
    // Where the core centred it, kept on its owner's screen.
    RECT frame;
    GetWindowRect(hwnd_, &frame);
    const int w = frame.right - frame.left, h = frame.bottom - frame.top;
    MONITORINFO mi{};
    mi.cbSize = sizeof(mi);
    GetMonitorInfoW(MonitorFromWindow(owner_ ? owner_ : hwnd_, MONITOR_DEFAULTTOPRIMARY), &mi);
    const int x = std::clamp(
        left, static_cast<int>(mi.rcWork.left),
        std::max(static_cast<int>(mi.rcWork.left), static_cast<int>(mi.rcWork.right) - w));
    const int y = std::clamp(
        top, static_cast<int>(mi.rcWork.top),
        std::max(static_cast<int>(mi.rcWork.top), static_cast<int>(mi.rcWork.bottom) - h));
    SetWindowPos(hwnd_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

    const bool ownerWasEnabled = owner_ && !EnableWindow(owner_, FALSE);
    ShowWindow(hwnd_, SW_SHOW);
    if (onShown)
        onShown();

    bool quit = false;
    WPARAM quitCode = 0;
    MSG msg;
    // Until it is closed, or its window is gone with its owner's (the end).
    while (!closed_ && hwnd_) {
        if (!NextMessage(msg, clock_)) {
            quit = true;
            quitCode = msg.wParam;
            break;
        }
        if (!Translate(msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    closed_ = true;
    // Enable the owner before the dialog goes, so that activation returns to it.
    if (ownerWasEnabled)
        EnableWindow(owner_, TRUE);
    // The window itself stays on the screen until Destroy lets it go.
    if (quit)
        PostQuitMessage(static_cast<int>(quitCode));
}

// What the close brings (the new game) is made after Destroy: the window goes
// once the command that closed it has returned, and once its owner has painted
// that, so that the screen never shows the owner's previous frame where the
// dialog stood (under wine it would, for a few milliseconds).
void SpeedDialogWindow::Destroy() {
    if (!hwnd_)
        return;
    closed_ = true;
    if (!owner_ || !PostMessageW(hwnd_, WM_GONE, 0, 0))
        destroy();
}

bool SpeedDialogWindow::Translate(MSG& msg) const {
    // IsDialogMessage hands the message to the thread's message filter first.
    return hwnd_ && IsDialogMessageW(hwnd_, &msg);
}

void SpeedDialogWindow::destroy() {
    if (hwnd_) {
        DestroyWindow(hwnd_);
        hwnd_ = nullptr;
        if (announce_)
            announce_(nullptr);
    }
}

std::u16string SpeedDialogWindow::Text() const {
    HWND edit = Control(IdEdit);
    const int n = GetWindowTextLengthW(edit);
    std::wstring buf(static_cast<std::size_t>(n) + 1, L'\0');
    const int got = GetWindowTextW(edit, buf.data(), n + 1);
    return {buf.begin(), buf.begin() + got};
}

void SpeedDialogWindow::SetText(std::u16string_view text) {
    const std::wstring w = wide(text.substr(0, speed_design::txtMaxLength));
    // The edit notifies EN_CHANGE before this returns: txtRychlost_Change runs nested.
    SetWindowTextW(Control(IdEdit), w.c_str());
}

void SpeedDialogWindow::SetSelection(int from, int to) {
    SendMessageW(Control(IdEdit), EM_SETSEL, static_cast<WPARAM>(from), static_cast<LPARAM>(to));
}

void SpeedDialogWindow::SetFocus() {
    ::SetFocus(Control(IdEdit));
}

// A scroll bar does not notify on SetScrollPos: the change is raised here, and
// only when the value really changes.
void SpeedDialogWindow::SetValue(std::int16_t value) {
    if (value == value_)
        return;
    value_ = value;
    SetScrollPos(Control(IdScrollBar), SB_CTL, value, TRUE);
    if (SpeedDialog* form = logic())
        form->hscRychlost_Change();
}

std::int16_t SpeedDialogWindow::Min() const {
    int lo = 0, hi = 0;
    GetScrollRange(Control(IdScrollBar), SB_CTL, &lo, &hi);
    return static_cast<std::int16_t>(lo);
}

std::int16_t SpeedDialogWindow::Max() const {
    int lo = 0, hi = 0;
    GetScrollRange(Control(IdScrollBar), SB_CTL, &lo, &hi);
    return static_cast<std::int16_t>(hi);
}

void SpeedDialogWindow::Close() {
    if (hwnd_)
        SendMessageW(hwnd_, WM_CLOSE, 0, 0);
}

// The player moved the scroll bar: a line by the small step, a page by the large one
// (both 1 by design).
void SpeedDialogWindow::scrolled(WPARAM wParam) {
    const int code = LOWORD(wParam);
    HWND bar = Control(IdScrollBar);
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE;
    GetScrollInfo(bar, SB_CTL, &si);
    int v = value_;
    switch (code) {
    case SB_LINELEFT:
        v -= speed_design::hscSmallChange;
        break;
    case SB_PAGELEFT:
        v -= speed_design::hscLargeChange;
        break;
    case SB_LINERIGHT:
        v += speed_design::hscSmallChange;
        break;
    case SB_PAGERIGHT:
        v += speed_design::hscLargeChange;
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        // The 16-bit position is exact: the range ends at 5000.
        v = HIWORD(wParam);
        break;
    case SB_LEFT:
        v = si.nMin;
        break;
    case SB_RIGHT:
        v = si.nMax;
        break;
    default: // SB_ENDSCROLL
        return;
    }
    SetValue(static_cast<std::int16_t>(std::clamp(v, si.nMin, si.nMax)));
}

LRESULT CALLBACK SpeedDialogWindow::wndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        auto* self = static_cast<SpeedDialogWindow*>(
            reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<SpeedDialogWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        if (self->hwnd_ == hwnd)
            self->hwnd_ = nullptr;
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
    return self->handle(msg, wParam, lParam);
}

LRESULT SpeedDialogWindow::handle(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_COMMAND: {
        SpeedDialog* form = logic();
        if (!form)
            return 0;
        if (LOWORD(wParam) == IdEdit && HIWORD(wParam) == EN_CHANGE)
            form->txtRychlost_Change();
        else if (LOWORD(wParam) == IdOk && HIWORD(wParam) == BN_CLICKED)
            form->cmdOk_Click();
        // IDOK (Enter outside the edit) and IDCANCEL (Escape) do nothing.
        return 0;
    }
    case WM_HSCROLL:
        if (reinterpret_cast<HWND>(lParam) == Control(IdScrollBar))
            scrolled(wParam);
        return 0;
    case WM_ACTIVATE: {
        // Leaving, the control with the focus is remembered; coming back, it
        // gets the focus again, as in a system dialog (the default would put
        // it on the window itself). The first activation is the dialog's own.
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus && IsChild(hwnd_, focus))
                lastFocus_ = focus;
        }
        const LRESULT r = DefWindowProcW(hwnd_, msg, wParam, lParam);
        if (LOWORD(wParam) != WA_INACTIVE) {
            if (lastFocus_ && IsWindow(lastFocus_))
                ::SetFocus(lastFocus_);
            if (core_)
                core_->Activated(ActivationTracker::Window::SpeedDialog);
        }
        return r;
    }
    case WM_DPICHANGED:
        dpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    case WM_GONE:
        if (closed_) {
            UpdateWindow(owner_); // the owner's frame, painted before it shows
            destroy();
        }
        return 0;
    case WM_CLOSE:
        // Closing is never refused (and stores); the window itself goes when
        // the core destroys it after the modal run.
        closed_ = true;
        if (core_)
            core_->SpeedDialogClosed();
        return 0;
    }
    return DefWindowProcW(hwnd_, msg, wParam, lParam);
}

LRESULT CALLBACK SpeedDialogWindow::editProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                                             UINT_PTR, DWORD_PTR data) {
    auto* self = reinterpret_cast<SpeedDialogWindow*>(data);
    switch (msg) {
    case WM_GETDLGCODE:
        // Enter belongs to the edit (its key press runs OK); the dialog would
        // otherwise turn it into IDOK.
        if (lParam && reinterpret_cast<const MSG*>(lParam)->message == WM_KEYDOWN &&
            reinterpret_cast<const MSG*>(lParam)->wParam == VK_RETURN)
            return DefSubclassProc(hwnd, msg, wParam, lParam) | DLGC_WANTALLKEYS;
        break;
    case WM_CHAR:
        if (SpeedDialog* form = self->logic();
            form && form->txtRychlost_KeyPress(static_cast<char16_t>(wParam)))
            return 0; // used up: the dialog has closed
        break;
    case WM_NCDESTROY:
        RemoveWindowSubclass(hwnd, &SpeedDialogWindow::editProc, 1);
        break;
    }
    return DefSubclassProc(hwnd, msg, wParam, lParam);
}

} // namespace zdrhacek::win32
