// The Win32 main window: messages to game handlers, the DIB scene and the host operations.
#include "win32/main_window.h"

#include "logic/game/texts.h"
#include "win32/dpi.h"
#include "win32/menu_bar.h"
#include "win32/message_loop.h"
#include "win32/resources.h"
#include "win32/text.h"

#include <windowsx.h>

namespace zdrhacek::win32 {

namespace {

constexpr wchar_t ClassName[] = L"ZdrhacekMainWindow";

void showMessageBox(HWND owner, const std::wstring& text, const std::wstring& title, UINT style) {
    MessageBoxW(owner, text.c_str(), title.c_str(), style);
}

} // namespace

MainWindow::MainWindow(HINSTANCE instance, GameState& state, SpeedDialogOpener& dialog,
                       const PictureSet& pictures)
    : messageBox(showMessageBox), instance_(instance), state_(state), pictures_(pictures),
      game_(state, *this), activation_(game_), commands_(game_, dialog), scene_(pictures) {
    dib_.bmiHeader.biSize = sizeof(dib_.bmiHeader);
    dib_.bmiHeader.biWidth = scene::Width;
    dib_.bmiHeader.biHeight = -scene::Height; // top-down, row by row like Image
    dib_.bmiHeader.biPlanes = 1;
    dib_.bmiHeader.biBitCount = 32;
    dib_.bmiHeader.biCompression = BI_RGB;
    clock_.SetTickHandler([this] { game_.Presun_Timer(); });
}

MainWindow::~MainWindow() {
    clock_.Shutdown();
    if (hwnd_) {
        quitOnDestroy = false;
        DestroyWindow(hwnd_);
    }
    if (accelerators_)
        DestroyAcceleratorTable(accelerators_);
    if (background_)
        DeleteObject(background_);
    UnregisterClassW(ClassName, instance_);
}

void MainWindow::Create() {
    loadIcons(systemDpi());
    background_ = CreateSolidBrush(RGB(red(scene::Wall), green(scene::Wall), blue(scene::Wall)));

    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    // With CS_DBLCLKS the second press of a double click arrives as
    // WM_LBUTTONDBLCLK, which the game ignores; without it, it would count.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &MainWindow::wndProc;
    wc.hInstance = instance_;
    wc.hIcon = iconBig_;
    wc.hIconSm = iconSmall_;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = background_;
    wc.lpszClassName = ClassName;
    RegisterClassExW(&wc);

    menu_ = createMenuBar();
    accelerators_ = createAccelerators();
    const std::wstring title = widen(texts::Title);
    CreateWindowExW(0, ClassName, title.c_str(), Style, CW_USEDEFAULT, CW_USEDEFAULT, scene::Width,
                    scene::Height, nullptr, menu_, instance_, this);
    resizeFor(windowDpi(hwnd_), nullptr);

    game_.Form_Load();
}

void MainWindow::Show(int showCommand) {
    ShowWindow(hwnd_, showCommand);
    UpdateWindow(hwnd_);
}

int MainWindow::Run() {
    MSG msg{};
    while (NextMessage(msg, &clock_)) {
        if (TranslateShortcut(msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return msg.message == WM_QUIT ? static_cast<int>(msg.wParam) : 0;
}

bool MainWindow::TranslateShortcut(MSG& msg) const {
    if (!hwnd_ || !accelerators_ || (msg.hwnd != hwnd_ && !IsChild(hwnd_, msg.hwnd)))
        return false;
    return TranslateAcceleratorW(hwnd_, accelerators_, &msg) != 0;
}

// Sizes the frame for the client area at this DPI and centres it: on the
// screen's work area at start-up, on the system's suggestion after a DPI change.
void MainWindow::resizeFor(UINT dpi, const RECT* suggested) {
    const int scale = scaleForDpi(dpi);
    const int cw = scene::Width * scale, ch = scene::Height * scale;
    // The client area is exactly the scene at the whole scale: no margin.
    placement_ = scene::place(scale, cw, ch);
    SIZE outer = outerSize(cw, ch, Style, 0, true, dpi);
    RECT area{};
    if (suggested) {
        area = *suggested;
    } else {
        MONITORINFO mi{};
        mi.cbSize = sizeof(mi);
        GetMonitorInfoW(MonitorFromWindow(hwnd_, MONITOR_DEFAULTTOPRIMARY), &mi);
        area = mi.rcWork;
    }
    auto centre = [&](SIZE s) {
        SetWindowPos(hwnd_, nullptr, area.left + (area.right - area.left - s.cx) / 2,
                     area.top + (area.bottom - area.top - s.cy) / 2, s.cx, s.cy,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    };
    centre(outer);
    // A menu bar that wraps takes more than the frame metrics say: grow by the difference.
    RECT client{};
    GetClientRect(hwnd_, &client);
    if (client.right != cw || client.bottom != ch) {
        outer.cx += cw - client.right;
        outer.cy += ch - client.bottom;
        centre(outer);
    }
    InvalidateRect(hwnd_, nullptr, FALSE);
}

LRESULT CALLBACK MainWindow::wndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        auto* self =
            static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    const LRESULT result = self->handle(msg, wParam, lParam);
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        self->hwnd_ = nullptr;
    }
    return result;
}

LRESULT MainWindow::handle(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_PAINT:
        paint();
        return 0;
    case WM_ERASEBKGND:
        return 1; // the scene covers the whole client area
    case WM_LBUTTONDOWN:
        SetCapture(hwnd_);
        clicks_.Press(slotAt(lParam));
        return 0;
    case WM_LBUTTONDBLCLK:
        // The second press of a double click: nothing, and its release counts for nothing.
        SetCapture(hwnd_);
        clicks_.DoubleClick();
        return 0;
    case WM_LBUTTONUP: {
        const int slot = clicks_.Release(slotAt(lParam));
        if (GetCapture() == hwnd_)
            ReleaseCapture();
        if (slot >= 0)
            game_.Okna_Click(static_cast<std::int16_t>(slot));
        return 0;
    }
    case WM_CAPTURECHANGED:
        clicks_.Cancel();
        return 0;
    case WM_COMMAND: {
        const int index = menuIndex(LOWORD(wParam));
        if (index >= 0 && lParam == 0)
            commands_.Run(kMenuTree[static_cast<std::size_t>(index)].command);
        return 0;
    }
    case WM_ACTIVATE: {
        // lParam names the window that activation comes from or goes to; only
        // our own speed dialog counts, not a message box or another program.
        const HWND other = reinterpret_cast<HWND>(lParam);
        if (ownDialog_ && other == ownDialog_) {
            const bool activated = LOWORD(wParam) != WA_INACTIVE;
            if (onOwnActivation)
                onOwnActivation(activated);
            using W = ActivationTracker::Window;
            activation_.Activated(activated ? W::Main : W::SpeedDialog);
        }
        break;
    }
    case WM_DPICHANGED:
        // Per-monitor DPI: the window has moved to a screen of another density.
        resizeFor(HIWORD(wParam), reinterpret_cast<const RECT*>(lParam));
        loadIcons(HIWORD(wParam));
        return 0;
    case WM_DESTROY:
        clock_.Shutdown();
        if (quitOnDestroy)
            PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd_, msg, wParam, lParam);
}

// The program icon from the resources, in the sizes this DPI's title bar and
// task bar take (the class's icons at first, then the window's own).
void MainWindow::loadIcons(UINT dpi) {
    auto load = [&](int metric) {
        const int size = systemMetric(metric, dpi);
        // Shared: the system keeps each size, so nothing is destroyed.
        return static_cast<HICON>(LoadImageW(instance_, MAKEINTRESOURCEW(ZDRHACEK_ICON), IMAGE_ICON,
                                             size, size, LR_SHARED));
    };
    iconBig_ = load(SM_CXICON);
    iconSmall_ = load(SM_CXSMICON);
    if (hwnd_) {
        SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(iconBig_));
        SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(iconSmall_));
    }
}

int MainWindow::slotAt(LPARAM lParam) const {
    return placement_.slotAt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
}

void MainWindow::paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd_, &ps);
    const Image& scene = scene_.image(); // brings in the slots changed since the last paint
    const int k = placement_.k;
    if (k == 1) {
        SetDIBitsToDevice(dc, placement_.offsetX, placement_.offsetY, scene::Width, scene::Height,
                          0, 0, 0, scene::Height, scene.pixels.data(), &dib_, DIB_RGB_COLORS);
    } else {
        SetStretchBltMode(dc, COLORONCOLOR); // whole screen pixels per scene pixel
        StretchDIBits(dc, placement_.offsetX, placement_.offsetY, scene::Width * k,
                      scene::Height * k, 0, 0, scene::Width, scene::Height, scene.pixels.data(),
                      &dib_, DIB_RGB_COLORS, SRCCOPY);
    }
    EndPaint(hwnd_, &ps);
}

void MainWindow::Prekreslit() {
    const scene::SlotSet changed = scene_.show(scene::slotViews(state_));
    if (!hwnd_)
        return;
    for (int i = 0; i < N; ++i) {
        if (!changed.test(static_cast<std::size_t>(i)))
            continue;
        const scene::Rect r = placement_.toDevice(scene::SlotRects[static_cast<std::size_t>(i)]);
        const RECT area{r.x, r.y, r.x + r.w, r.y + r.h};
        InvalidateRect(hwnd_, &area, FALSE);
    }
}

void MainWindow::SetOwnDialog(HWND dialog) {
    // The dialog gone: activation returns to this window, whether or not the
    // system says so.
    if (!dialog && ownDialog_)
        activation_.Hidden(ActivationTracker::Window::SpeedDialog);
    ownDialog_ = dialog;
}

void MainWindow::MsgBox(std::string_view text, MsgBoxStyle style, std::string_view title) {
    messageBox(hwnd_, widen(text), widen(title), static_cast<UINT>(style));
}

void MainWindow::SetPauseCaption(std::string_view caption) {
    static const int index = menuIndex("mnuHraPauza");
    std::wstring text = menuText(caption, kMenuTree[static_cast<std::size_t>(index)].shortcut);
    MENUITEMINFOW mii{};
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_STRING;
    mii.dwTypeData = text.data();
    SetMenuItemInfoW(menu_, menuId(static_cast<std::size_t>(index)), FALSE, &mii);
}

double MainWindow::Random() {
    return random_.next();
}

void MainWindow::Reseed() {
    random_.reseedFromClock();
}

void MainWindow::End() {
    clock_.Shutdown();
    if (onEnd)
        onEnd();
    else if (hwnd_)
        DestroyWindow(hwnd_);
}

} // namespace zdrhacek::win32
