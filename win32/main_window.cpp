// The Win32 main window: messages to the core, the DIB scene and the front end's operations.
#include "win32/main_window.h"

#include "logic/game/texts.h"
#include "win32/accessible.h"
#include "win32/dib.h"
#include "win32/dpi.h"
#include "win32/menu_bar.h"
#include "win32/message_loop.h"
#include "win32/resources.h"
#include "win32/text.h"

#include <windowsx.h>

#include <algorithm>
#include <string_view>
#include <vector>

namespace zdrhacek::win32 {

namespace {

constexpr wchar_t ClassName[] = L"ZdrhacekMainWindow";
constexpr UINT_PTR AnnounceTimer = 1;
// While Windows runs a loop of its own in this thread (a menu open, the window
// moved or sized), nothing waits for the clock's timer: this timer's messages,
// which those loops dispatch, look at it instead, as often as the system lets
// a timer fire (USER_TIMER_MINIMUM, 10 ms; about 15.6 ms on Windows without a
// raised timer resolution). A tick there comes that much late at most.
constexpr UINT_PTR SystemLoopTimer = 2;
// The frame's backstop under a message box, whose modal loop waits on no
// timer of ours but dispatches WM_TIMER (in Windows' own loops the system
// loop's timer looks at the frame's timer too). Set only there: in the
// program's own loops it would cost two calls to the system a frame.
constexpr UINT_PTR FrameTimer = 3;

Key gameKey(WPARAM vk) {
    switch (vk) {
    case VK_LEFT:
        return Key::Left;
    case VK_RIGHT:
        return Key::Right;
    case VK_UP:
        return Key::Up;
    case VK_DOWN:
        return Key::Down;
    case VK_HOME:
        return Key::Home;
    case VK_END:
        return Key::End;
    case VK_SPACE:
        return Key::Space;
    case VK_RETURN:
        return Key::Enter;
    case VK_F1:
        return Key::F1;
    default:
        return vk >= 'A' && vk <= 'Z' ? LetterKey(static_cast<char>(vk)) : Key::Other;
    }
}

void showMessageBox(HWND owner, const std::wstring& text, const std::wstring& title, UINT style) {
    MessageBoxW(owner, text.c_str(), title.c_str(), style);
}

// The window whose message box is open on this thread, for the message filter.
thread_local MainWindow* windowUnderBox = nullptr;

bool isPressed(int vk) {
    return GetKeyState(vk) < 0;
}

// The top-left corners of the game's visible main windows other than `self`
// (those of other processes: one process has one).
std::vector<scene::DevicePoint> otherGameWindows(HWND self) {
    struct Search {
        HWND self;
        std::vector<scene::DevicePoint> found;
    } search{self, {}};
    EnumWindows(
        [](HWND hwnd, LPARAM p) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(p);
            wchar_t name[64] = {};
            RECT r;
            if (hwnd != s.self && IsWindowVisible(hwnd) && GetClassNameW(hwnd, name, 64) &&
                std::wstring_view(name) == ClassName && GetWindowRect(hwnd, &r))
                s.found.push_back({r.left, r.top});
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The modifiers held with the key being handled, as the keyboard's state says.
Modifiers heldNow() {
    unsigned bits = Modifiers::None;
    if (isPressed(VK_CONTROL))
        bits |= Modifiers::Ctrl;
    if (isPressed(VK_MENU))
        bits |= Modifiers::Alt;
    if (isPressed(VK_SHIFT))
        bits |= Modifiers::Shift;
    if (isPressed(VK_LWIN) || isPressed(VK_RWIN))
        bits |= Modifiers::Meta;
    return bits;
}

} // namespace

MainWindow::MainWindow(HINSTANCE instance, GameState& state, zdrhacek::SpeedDialogWindow& dialog,
                       const PictureSet& pictures)
    : messageBox(showMessageBox), instance_(instance), dialog_(dialog),
      core_(state, *this, pictures), dib_(topDownDib(scene::Width, scene::Height)) {
    clock_.SetTickHandler([this] { core_.Tick(); });
    clock_.SetFrameHandler([this] { frameDue(); });
}

MainWindow::~MainWindow() {
    clock_.Shutdown();
    if (hwnd_) {
        quitOnDestroy = false;
        DestroyWindow(hwnd_);
    }
    // The class's background brush goes with the class: the system deletes it.
    if (registered_)
        UnregisterClassW(ClassName, instance_);
}

bool MainWindow::Create() {
    loadIcons(systemDpi());
    HBRUSH background =
        CreateSolidBrush(RGB(red(scene::Wall), green(scene::Wall), blue(scene::Wall)));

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
    wc.hbrBackground = background;
    wc.lpszClassName = ClassName;
    registered_ = RegisterClassExW(&wc) != 0;
    if (!registered_) {
        if (background)
            DeleteObject(background); // no class took it
        return false;
    }

    menu_ = createMenuBar();
    const std::wstring title = widen(texts::Title);
    if (!menu_ || !CreateWindowExW(0, ClassName, title.c_str(), Style, CW_USEDEFAULT, CW_USEDEFAULT,
                                   scene::Width, scene::Height, nullptr, menu_, instance_, this)) {
        if (menu_)
            DestroyMenu(menu_); // a menu not given to a window is not destroyed with it
        menu_ = nullptr;
        return false;
    }
    resizeFor(windowDpi(hwnd_), nullptr);
    followRefreshRate();

    core_.Start();
    return true;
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

bool MainWindow::TranslateShortcut(const MSG& msg) {
    if (!hwnd_ || (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN))
        return false;
    const Key key = gameKey(msg.wParam);
    const Modifiers held = heldNow();
    if (ShortcutCommand(key, held) == Command::None)
        return false;
    // Bit 30: the key was down already, the keyboard's auto-repeat.
    const bool repeat = (msg.lParam & (1 << 30)) != 0;
    withShortcutsUnderModal([&] { core_.KeyDown(key, held, repeat, false); });
    return true;
}

scene::Rect MainWindow::MainWindowFrame() const {
    RECT r{};
    if (!hwnd_ || !GetWindowRect(hwnd_, &r))
        return {};
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

// Sizes the frame for the client area at this DPI's whole factor and centres
// it in the work area of its screen (at start-up) or of the system's suggested
// place (after a DPI change), its top left inside the area where it is larger.
void MainWindow::resizeFor(UINT dpi, const RECT* suggested) {
    MONITORINFO mi{};
    mi.cbSize = sizeof(mi);
    GetMonitorInfoW(suggested ? MonitorFromRect(suggested, MONITOR_DEFAULTTONEAREST)
                              : MonitorFromWindow(hwnd_, MONITOR_DEFAULTTOPRIMARY),
                    &mi);
    const RECT work = mi.rcWork;
    // What the frame, caption and menu bar add around the client area at this DPI.
    const SIZE one = outerSize(scene::Width, scene::Height, Style, 0, true, dpi);
    const scene::DeviceSize chrome{one.cx - scene::Width, one.cy - scene::Height};
    const int k =
        scene::windowFactor(dpi / 96.0, {work.right - work.left, work.bottom - work.top}, chrome);
    const scene::DeviceSize client = scene::sceneSize(k);
    const int cw = client.width, ch = client.height;
    // The client area is exactly the scene at the whole factor: no margin.
    core_.Layout(k, cw, ch);
    SIZE outer = outerSize(cw, ch, Style, 0, true, dpi);
    const RECT area = suggested ? *suggested : work;
    // At start-up, the game's windows already open in other processes: a new
    // one cascades from them, as the system cascades new windows (by a
    // caption and a frame), rather than hiding behind one of them.
    std::vector<scene::DevicePoint> others;
    if (!suggested)
        others = otherGameWindows(hwnd_);
    const int stepPx = systemMetric(SM_CYCAPTION, dpi) + systemMetric(SM_CYSIZEFRAME, dpi) +
                       systemMetric(SM_CXPADDEDBORDER, dpi);
    auto centre = [&](SIZE s) {
        int x = area.left + (area.right - area.left - s.cx) / 2;
        int y = area.top + (area.bottom - area.top - s.cy) / 2;
        // Inside the work area, the caption first where the window is larger.
        x = std::max(static_cast<int>(work.left), std::min(x, static_cast<int>(work.right - s.cx)));
        y = std::max(static_cast<int>(work.top), std::min(y, static_cast<int>(work.bottom - s.cy)));
        const scene::DevicePoint at =
            scene::cascade({x, y}, {s.cx, s.cy},
                           {work.left, work.top, work.right - work.left, work.bottom - work.top},
                           {stepPx, stepPx}, others);
        SetWindowPos(hwnd_, nullptr, at.x, at.y, s.cx, s.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    };
    centre(outer);
    // A menu bar that wraps takes more than the frame metrics say: grow by the difference.
    RECT rc{};
    GetClientRect(hwnd_, &rc);
    if (rc.right != cw || rc.bottom != ch) {
        outer.cx += cw - rc.right;
        outer.cy += ch - rc.bottom;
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
    case WM_DISPLAYCHANGE:
        followRefreshRate();
        break;
    case WM_LBUTTONDOWN:
        SetCapture(hwnd_);
        press(lParam, MouseButton::Left);
        return 0;
    case WM_LBUTTONDBLCLK:
        // The second press of a double click: nothing, and its release counts for nothing.
        SetCapture(hwnd_);
        press(lParam, MouseButton::Left, 2);
        return 0;
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        press(lParam, MouseButton::Other);
        break;
    case WM_KEYDOWN: {
        // Alt combinations come as WM_SYSKEYDOWN and the shortcut keys are
        // taken by TranslateShortcut first; the core leaves both to the menus.
        // Bit 30: the key was down already, the keyboard's auto-repeat.
        const bool repeat = (lParam & (1 << 30)) != 0;
        if (core_.KeyDown(gameKey(wParam), heldNow(), repeat))
            return 0;
        break;
    }
    case WM_GETOBJECT:
        if (static_cast<LONG>(lParam) == static_cast<LONG>(OBJID_CLIENT)) {
            if (!accessible_)
                accessible_ = new SceneAccessible(*this, hwnd_);
            return LresultFromObject(__uuidof(IAccessible), wParam, accessible_);
        }
        break;
    case WM_ANNOUNCE:
        announceDue();
        return 0;
    case WM_ENTERMENULOOP:
    case WM_ENTERSIZEMOVE:
        systemLoop_ = msg == WM_ENTERMENULOOP ? SystemLoop::Menu : SystemLoop::MoveSize;
        // Without the timer (the system out of timers) the clock waits for the loop's end.
        if (!SetTimer(hwnd_, SystemLoopTimer, USER_TIMER_MINIMUM, nullptr))
            systemLoop_ = SystemLoop::None;
        break;
    case WM_EXITMENULOOP:
    case WM_EXITSIZEMOVE:
        systemLoop_ = SystemLoop::None;
        KillTimer(hwnd_, SystemLoopTimer);
        break;
    case WM_TIMER:
        if (wParam == SystemLoopTimer) {
            clock_.Poll();
            if (framePending_ && WaitForSingleObject(clock_.FrameWaitable(), 0) == WAIT_OBJECT_0)
                frameDue();
            return 0;
        }
        if (wParam == AnnounceTimer) {
            KillTimer(hwnd_, AnnounceTimer);
            announceDue();
            return 0;
        }
        if (wParam == FrameTimer) {
            frameDue();
            return 0;
        }
        break;
    case WM_SETFOCUS:
        NotifyWinEvent(EVENT_OBJECT_FOCUS, hwnd_, OBJID_CLIENT, core_.Cursor().Slot() + 1);
        break;
    case WM_LBUTTONUP:
        // The release counts before the capture goes, which cancels a press.
        core_.Release(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        if (GetCapture() == hwnd_)
            ReleaseCapture();
        return 0;
    case WM_CAPTURECHANGED:
        core_.CancelPress();
        return 0;
    case WM_COMMAND: {
        const int index = menuIndex(LOWORD(wParam));
        if (index >= 0 && lParam == 0) {
            const Command command = kMenuTree[static_cast<std::size_t>(index)].command;
            if (command == Command::Settings)
                withShortcutsUnderModal([&] { core_.RunCommand(command); });
            else
                core_.RunCommand(command);
        }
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
            // The dialog reports its own activation (when it has it); this
            // window reports its return.
            if (activated)
                core_.Activated(ActivationTracker::Window::Main);
        }
        break;
    }
    case WM_SYSCOMMAND:
        // The system refuses its close command to a window that a message box
        // disables; one posted to it from outside (the taskbar) ends the
        // program all the same, as the close button does otherwise.
        if ((wParam & 0xFFF0) != SC_CLOSE)
            break;
        [[fallthrough]];
    case WM_CLOSE:
        // Closing the main window is the end command, except under the speed dialog.
        core_.CloseRequested();
        return 0;
    case WM_DPICHANGED:
        // Per-monitor DPI: the window has moved to a screen of another density.
        resizeFor(HIWORD(wParam), reinterpret_cast<const RECT*>(lParam));
        loadIcons(HIWORD(wParam));
        followRefreshRate();
        return 0;
    case WM_DESTROY:
        clock_.Shutdown();
        if (accessible_) {
            // Clients may hold it longer: from now on it answers that it is gone.
            accessible_->Disconnect();
            accessible_->Release();
            accessible_ = nullptr;
        }
        if (quitOnDestroy)
            PostQuitMessage(exitStatus_);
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

void MainWindow::press(LPARAM lParam, MouseButton button, int clickCount) {
    core_.Press(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), button, clickCount);
}

RECT MainWindow::SlotClientRect(int slot) const {
    const scene::Rect r =
        core_.Placement().toDevice(scene::SlotRects[static_cast<std::size_t>(slot)]);
    return {r.x, r.y, r.x + r.w, r.y + r.h};
}

void MainWindow::Invalidate(const scene::Rect& r) {
    if (!hwnd_)
        return;
    const RECT area{r.x, r.y, r.x + r.w, r.y + r.h};
    InvalidateRect(hwnd_, &area, FALSE);
}

void MainWindow::FocusSlot(int slot) {
    if (hwnd_ && GetFocus() == hwnd_)
        NotifyWinEvent(EVENT_OBJECT_FOCUS, hwnd_, OBJID_CLIENT, slot + 1);
}

void MainWindow::DescriptionsChanged(const scene::SlotSet& changed) {
    for (int i = 0; i < N; ++i)
        if (changed.test(static_cast<std::size_t>(i)))
            NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, hwnd_, OBJID_CLIENT, i + 1);
}

// Slot changes go out paced, once the handler that made them has returned (a
// posted message); a timer brings the ones that must wait.
bool MainWindow::AnnounceSoon() {
    if (!hwnd_)
        return false;
    if (!announceQueued_) {
        announceQueued_ = true;
        PostMessageW(hwnd_, WM_ANNOUNCE, 0, 0);
    }
    return true;
}

void MainWindow::AnnounceIn(std::int64_t ms) {
    // Without a timer the changes go out at once rather than never.
    if (hwnd_ && !SetTimer(hwnd_, AnnounceTimer, static_cast<UINT>(ms > 0 ? ms : 1), nullptr))
        AnnounceSoon();
}

void MainWindow::announceDue() {
    announceQueued_ = false;
    core_.AnnounceDue(static_cast<std::int64_t>(GetTickCount64()));
}

void MainWindow::paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd_, &ps);
    const Image& scene = core_.Frame(); // brings in what changed since the last paint
    const scene::Placement& placement = core_.Placement();
    const int k = placement.k;
    if (k == 1) {
        SetDIBitsToDevice(dc, placement.offsetX, placement.offsetY, scene::Width, scene::Height, 0,
                          0, 0, scene::Height, scene.pixels.data(), &dib_, DIB_RGB_COLORS);
    } else {
        SetStretchBltMode(dc, COLORONCOLOR); // whole screen pixels per scene pixel
        StretchDIBits(dc, placement.offsetX, placement.offsetY, scene::Width * k, scene::Height * k,
                      0, 0, scene::Width, scene::Height, scene.pixels.data(), &dib_, DIB_RGB_COLORS,
                      SRCCOPY);
    }
    EndPaint(hwnd_, &ps);
    core_.Painted();
}

// The frame comes from the waitable timer in the program's loops, or from
// the backstop a system tick or two later in Windows' own.
void MainWindow::FrameIn(std::int64_t us) {
    clock_.FrameIn(us);
    framePending_ = true;
    if (underModal_)
        armFrameBackstop(us / 1000 + 20);
}

// The backstop may fail (the system out of timers); the frame then waits for the box to close.
void MainWindow::armFrameBackstop(std::int64_t ms) {
    if (hwnd_)
        frameBackstop_ = SetTimer(hwnd_, FrameTimer, static_cast<UINT>(ms), nullptr) != 0;
}

void MainWindow::frameDue() {
    if (frameBackstop_ && hwnd_)
        KillTimer(hwnd_, FrameTimer);
    frameBackstop_ = framePending_ = false;
    core_.FrameDue();
}

// Repaints go out at most once per refresh of the display (1 or 0: the
// hardware's default, unknown here).
void MainWindow::followRefreshRate() {
    HDC dc = GetDC(hwnd_);
    const int hz = dc ? GetDeviceCaps(dc, VREFRESH) : 0;
    if (dc)
        ReleaseDC(hwnd_, dc);
    core_.SetRefreshRate(hz > 1 ? hz : 0);
}

void MainWindow::SetOwnDialog(HWND dialog) {
    // The dialog gone: activation returns to this window, whether or not the
    // system says so.
    if (!dialog && ownDialog_)
        core_.Hidden(ActivationTracker::Window::SpeedDialog);
    ownDialog_ = dialog;
}

// A message box or the speed dialog runs its own message loop, in which the
// main window's shortcut keys do nothing; that loop hands every message to the
// thread's message filter first, where the keys of the commands that work
// under a modal window run.
void MainWindow::withShortcutsUnderModal(const std::function<void()>& run) {
    MainWindow* const outer = windowUnderBox;
    windowUnderBox = this;
    HHOOK filter = SetWindowsHookExW(WH_MSGFILTER, &MainWindow::boxMessageFilter, nullptr,
                                     GetCurrentThreadId());
    const bool outerModal = underModal_;
    underModal_ = true;
    if (framePending_ && !frameBackstop_)
        armFrameBackstop(USER_TIMER_MINIMUM);
    run();
    underModal_ = outerModal;
    if (filter)
        UnhookWindowsHookEx(filter);
    windowUnderBox = outer;
}

void MainWindow::MsgBox(std::string_view text, MsgBoxStyle style, std::string_view title) {
    // A box that a tick brings (the escape) while a menu is open or the window
    // is being moved ends that first: the box stands alone, as at any other time.
    if (systemLoop_ != SystemLoop::None && hwnd_)
        SendMessageW(hwnd_, WM_CANCELMODE, 0, 0);
    withShortcutsUnderModal(
        [&] { messageBox(hwnd_, widen(text), widen(title), static_cast<UINT>(style)); });
    // A move/size loop takes the cancel as the loss of its capture, but under
    // wine it runs on until a key or a button ends it, the clock meanwhile at
    // the system loop's pace; the key it ends on (the box's own loop would
    // have taken it before) cancels the move. Where the loop has ended
    // already, the key reaches the window, which does nothing with it.
    if (systemLoop_ == SystemLoop::MoveSize && hwnd_)
        PostMessageW(hwnd_, WM_KEYDOWN, VK_ESCAPE, 1);
}

LRESULT CALLBACK MainWindow::boxMessageFilter(int code, WPARAM wParam, LPARAM lParam) {
    if ((code == MSGF_DIALOGBOX || code == MSGF_MESSAGEBOX) && windowUnderBox &&
        windowUnderBox->RunShortcutUnderBox(*reinterpret_cast<const MSG*>(lParam)))
        return 1; // handled: the box does not see the key
    return CallNextHookEx(nullptr, code, wParam, lParam);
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

void MainWindow::EndWithStatus(int status) {
    exitStatus_ = status;
    End();
}

void MainWindow::End() {
    clock_.Shutdown();
    if (onEnd)
        onEnd();
    else if (hwnd_)
        DestroyWindow(hwnd_);
}

} // namespace zdrhacek::win32
