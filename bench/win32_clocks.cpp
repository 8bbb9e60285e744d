// zdrhacek-bench-win32-clocks: the Windows game clock beside its baselines, in one run.
//
//   zdrhacek-bench-win32-clocks [ROUNDS] [SECONDS]     (bench/run-windows runs it under wine)
//
// At 1 and 10 ms, in interleaved rounds (the host drifts from minute to
// minute), the tick rate of:
//   sleep     a bare loop of Sleep(ms): what any sleeping clock can reach here
//   waitable  a bare waitable timer, set again and waited for at every tick
//   queue_*   bare loops that also watch the message queue, as a game's loop
//             must: the wait's own timeout, a waitable timer, or both; the
//             best of them is the game's baseline
//   clock     the game's clock in the program's message loop, its interval set
//             again in every tick, as the game's handler does
//   game      the real main window played at that speed: a player puts every
//             sawn bar back, so nobody escapes
//   escapes   the same, the player resting after every 100 ticks (10 at
//             10 ms) until the prisoner escapes; each escape's real message
//             box is dismissed as soon as it is activated
//   timer queue  the clock this program had before, restarted in the same way
//   bare box  a MessageBoxW shown and dismissed as the escape's box is, beside it
// with the CPU the game costs: all of this process's threads, wineserver and
// the X server (ZDRHACEK_BENCH_WINESERVER, ZDRHACEK_BENCH_XSERVER: their
// pids, from bench/run-windows), from the kernel's accounts under /proc; and
// at 500 ms the game's CPU and wake-ups beside a bare window repainting the
// same two slots a tick on the same clock. Ticks are counted where the clock
// hands them to the game. Prints one line per figure: the median over the
// rounds (least..greatest), its baseline's, the ratio and the goal.
#include "logic/pictures/embedded.h"
#include "win32/main_window.h"
#include "win32/message_loop.h"
#include "win32/speed_dialog.h"

#include <commctrl.h>
#include <objbase.h>

#include <windows.h>

#include "logic/main_window/scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace zdrhacek;
using namespace zdrhacek::win32;

namespace {

double nowSeconds() {
    static const double perSecond = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart);
    }();
    LARGE_INTEGER c;
    QueryPerformanceCounter(&c);
    return static_cast<double>(c.QuadPart) / perSecond;
}

// A file of the host's /proc through wine's Z: drive; empty when there is none.
std::string readHostFile(const std::wstring& path) {
    HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE)
        return {};
    std::string text;
    char buf[4096];
    DWORD got = 0;
    while (ReadFile(f, buf, sizeof buf, &got, nullptr) && got > 0)
        text.append(buf, got);
    CloseHandle(f);
    return text;
}

// This process's pid on the host. Under wine /proc/self names the wine
// server's process, not this one, so bench/run-windows writes the pid it
// started into the file named by ZDRHACEK_BENCH_PIDFILE; 0 when unknown.
long hostPid() {
    static const long pid = [] {
        wchar_t file[MAX_PATH] = {};
        if (!GetEnvironmentVariableW(L"ZDRHACEK_BENCH_PIDFILE", file, MAX_PATH))
            return 0L;
        std::wstring path = std::wstring(L"Z:") + file;
        std::replace(path.begin(), path.end(), L'/', L'\\');
        for (int i = 0; i < 2000; ++i) { // written just after the start
            const std::string text = readHostFile(path);
            if (!text.empty() && text.back() == '\n')
                return std::strtol(text.c_str(), nullptr, 10);
            Sleep(1);
        }
        return 0L;
    }();
    return pid;
}

std::wstring hostProc() {
    return L"Z:\\proc\\" + std::to_wstring(hostPid()) + L"\\";
}

// The threads of this process.
std::vector<std::wstring> ownThreads() {
    if (!hostPid())
        return {};
    const std::wstring task = hostProc() + L"task\\";
    std::vector<std::wstring> dirs;
    WIN32_FIND_DATAW d;
    HANDLE h = FindFirstFileW((task + L"*").c_str(), &d);
    if (h == INVALID_HANDLE_VALUE)
        return dirs;
    do {
        if (d.cFileName[0] >= L'0' && d.cFileName[0] <= L'9')
            dirs.push_back(task + d.cFileName);
    } while (FindNextFileW(h, &d));
    FindClose(h);
    return dirs;
}

// CPU seconds of a host process (all its threads), or of this one; -1 unknown.
double hostCpuSeconds(const wchar_t* pidVariable) {
    if (!pidVariable) {
        double total = 0;
        for (const auto& t : ownThreads())
            total += std::strtod(readHostFile(t + L"\\schedstat").c_str(), nullptr) / 1e9;
        return total;
    }
    wchar_t pid[32] = {};
    if (!GetEnvironmentVariableW(pidVariable, pid, 32))
        return -1;
    const std::string stat = readHostFile(std::wstring(L"Z:\\proc\\") + pid + L"\\schedstat");
    return stat.empty() ? -1 : std::strtod(stat.c_str(), nullptr) / 1e9;
}

// How often this process's threads (or only its main thread, the one with
// the user interface) have gone to sleep and been woken so far.
double ownWakeUps(bool mainThreadOnly = false) {
    double n = 0;
    const std::wstring main = hostProc() + L"task\\" + std::to_wstring(hostPid());
    for (const auto& t : ownThreads()) {
        if (mainThreadOnly && t != main)
            continue;
        const std::string status = readHostFile(t + L"\\status");
        const auto at = status.find("\nvoluntary_ctxt_switches:");
        if (at != std::string::npos)
            n += std::strtod(status.c_str() + at + 25, nullptr);
    }
    return n;
}

// The CPU of this process, wineserver and the X server, and this process's
// wake-ups, between start() and stop(), per second.
struct CostMeter {
    double t0 = 0, self0 = 0, wine0 = 0, x0 = 0, wake0 = 0, mainWake0 = 0;
    void start() {
        self0 = hostCpuSeconds(nullptr);
        wine0 = hostCpuSeconds(L"ZDRHACEK_BENCH_WINESERVER");
        x0 = hostCpuSeconds(L"ZDRHACEK_BENCH_XSERVER");
        wake0 = ownWakeUps();
        mainWake0 = ownWakeUps(true);
        t0 = nowSeconds();
    }
    // Adds "PREFIX.cpu_ms_per_s" (everything), and its parts, to `into`.
    void stop(std::map<std::string, std::vector<double>>& into, const std::string& prefix) {
        const double span = nowSeconds() - t0;
        const double self = (hostCpuSeconds(nullptr) - self0) / span * 1000;
        const double w = hostCpuSeconds(L"ZDRHACEK_BENCH_WINESERVER");
        const double x = hostCpuSeconds(L"ZDRHACEK_BENCH_XSERVER");
        const double wine = w >= 0 && wine0 >= 0 ? (w - wine0) / span * 1000 : 0;
        const double xs = x >= 0 && x0 >= 0 ? (x - x0) / span * 1000 : 0;
        into[prefix + ".cpu_ms_per_s"].push_back(self + wine + xs);
        into[prefix + ".process_cpu_ms_per_s"].push_back(self);
        into[prefix + ".wineserver_cpu_ms_per_s"].push_back(wine);
        into[prefix + ".x_cpu_ms_per_s"].push_back(xs);
        into[prefix + ".wakeups_per_s"].push_back((ownWakeUps() - wake0) / span);
        into[prefix + ".main_thread_wakeups_per_s"].push_back((ownWakeUps(true) - mainWake0) /
                                                              span);
    }
};

// Counts the messages this thread's loops take from its queue, by kind, while
// it lives: what wakes a program that waits for its next message.
class MessageCount {
public:
    MessageCount()
        : hook_(SetWindowsHookExW(WH_GETMESSAGE, &count, nullptr, GetCurrentThreadId())) {
        counts().clear();
    }
    ~MessageCount() {
        if (hook_)
            UnhookWindowsHookEx(hook_);
    }
    MessageCount(const MessageCount&) = delete;
    MessageCount& operator=(const MessageCount&) = delete;
    // Adds PREFIX.messages_per_tick.KIND for the kinds that wake a waiting loop.
    static void report(std::map<std::string, std::vector<double>>& into, const std::string& prefix,
                       long ticks) {
        std::map<std::string, double> kinds{
            {"paint", 0}, {"timer", 0}, {"announce", 0}, {"other", 0}};
        for (const auto& [message, n] : counts()) {
            const char* kind = message == WM_PAINT                  ? "paint"
                               : message == WM_TIMER                ? "timer"
                               : message == MainWindow::WM_ANNOUNCE ? "announce"
                                                                    : "other";
            kinds[kind] += static_cast<double>(n);
        }
        for (const auto& [kind, n] : kinds)
            into[prefix + ".messages_per_tick." + kind].push_back(n / std::max(1L, ticks));
    }

private:
    static std::map<UINT, long>& counts() {
        static std::map<UINT, long> c;
        return c;
    }
    static LRESULT CALLBACK count(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HC_ACTION && wParam == PM_REMOVE)
            ++counts()[reinterpret_cast<const MSG*>(lParam)->message];
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    HHOOK hook_;
};

// Runs the program's message loop over `clock` (may be null) for `seconds`.
void loopFor(double seconds, Win32Clock* clock) {
    const double end = nowSeconds() + seconds;
    for (;;) {
        const double left = end - nowSeconds();
        if (left <= 0)
            return;
        MSG msg;
        if (NextMessage(msg, clock, static_cast<DWORD>(left * 1000) + 1)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
}

double sleepRate(int ms, double seconds) {
    const double start = nowSeconds(), end = start + seconds;
    long n = 0;
    while (nowSeconds() < end) {
        Sleep(static_cast<DWORD>(ms));
        ++n;
    }
    return n / (nowSeconds() - start);
}

double waitableRate(int ms, double seconds) {
    HANDLE t =
        CreateWaitableTimerExW(nullptr, nullptr, 0x2 /* high resolution */, TIMER_ALL_ACCESS);
    if (!t)
        t = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
    const double start = nowSeconds(), end = start + seconds;
    long n = 0;
    LARGE_INTEGER due;
    due.QuadPart = -10'000LL * ms;
    while (nowSeconds() < end) {
        SetWaitableTimer(t, &due, 0, nullptr, nullptr, FALSE);
        WaitForSingleObject(t, INFINITE);
        ++n;
    }
    CloseHandle(t);
    return n / (nowSeconds() - start);
}

// The bare loops that also watch the message queue, as any Win32 program's
// loop must: each waits in MsgWaitForMultipleObjectsEx, restarted at every
// tick, and dispatches what comes meanwhile.
//   timeout   the wait's own timeout, the rest of the count in whole ms
//   waitable  a high-resolution waitable timer, set at every tick (the game's way)
//   both      that timer, with the wait's timeout as well, whichever ends first
enum class QueueWait { Timeout, Waitable, Both };

double queueLoopRate(QueueWait how, int ms, double seconds) {
    HANDLE t = nullptr;
    if (how != QueueWait::Timeout) {
        t = CreateWaitableTimerExW(nullptr, nullptr, 0x2 /* high resolution */, TIMER_ALL_ACCESS);
        if (!t)
            t = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
    }
    const double start = nowSeconds(), end = start + seconds;
    long n = 0;
    double due = start + ms / 1000.0;
    LARGE_INTEGER rel;
    rel.QuadPart = -10'000LL * ms;
    if (t)
        SetWaitableTimer(t, &rel, 0, nullptr, nullptr, FALSE);
    while (nowSeconds() < end) {
        const double left = due - nowSeconds();
        DWORD timeout = INFINITE;
        if (how != QueueWait::Waitable)
            timeout = left <= 0 ? 0 : static_cast<DWORD>(std::ceil(left * 1000));
        const DWORD r = MsgWaitForMultipleObjectsEx(t ? 1 : 0, t ? &t : nullptr, timeout,
                                                    QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        const bool signalled = t && r == WAIT_OBJECT_0;
        if (signalled || (r == WAIT_TIMEOUT && nowSeconds() >= due)) {
            ++n;
            due = nowSeconds() + ms / 1000.0;
            if (t) {
                if (!signalled)
                    WaitForSingleObject(t, 0); // a signal given meanwhile belongs to the old count
                SetWaitableTimer(t, &rel, 0, nullptr, nullptr, FALSE);
            }
            continue;
        }
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    if (t)
        CloseHandle(t);
    return n / (nowSeconds() - start);
}

// A bare MessageBoxW, shown and dismissed as the escape's box is: the time
// from the call until it has returned, in ms (the median of `count`).
double bareBoxMs(int count);

double clockRate(int ms, double seconds) {
    Win32Clock clock;
    long n = 0;
    clock.SetTickHandler([&] {
        ++n;
        clock.SetInterval(ms);
    });
    clock.SetInterval(ms);
    const double start = nowSeconds();
    loopFor(seconds, &clock);
    const double rate = n / (nowSeconds() - start);
    clock.SetEnabled(false);
    return rate;
}

// The clock this program had before, for comparison: a timer-queue timer,
// deleted and made again at every restart, posting one message per tick.
double timerQueueRate(int ms, double seconds) {
    static constexpr UINT WM_TICK = WM_APP + 9;
    struct Old {
        HANDLE timer = nullptr;
        DWORD thread = GetCurrentThreadId();
        int ms;
        static void CALLBACK fire(PVOID self, BOOLEAN) {
            PostThreadMessageW(static_cast<Old*>(self)->thread, WM_TICK, 0, 0);
        }
        void restart() {
            if (timer)
                DeleteTimerQueueTimer(nullptr, timer, INVALID_HANDLE_VALUE);
            MSG m;
            while (PeekMessageW(&m, nullptr, WM_TICK, WM_TICK, PM_REMOVE)) {
            }
            CreateTimerQueueTimer(&timer, nullptr, &Old::fire, this, static_cast<DWORD>(ms),
                                  static_cast<DWORD>(ms), WT_EXECUTEINTIMERTHREAD);
        }
    } old;
    old.ms = ms;
    long n = 0;
    old.restart();
    const double start = nowSeconds(), end = start + seconds;
    MSG msg;
    while (nowSeconds() < end) {
        if (MsgWaitForMultipleObjectsEx(0, nullptr, 5, QS_ALLINPUT, MWMO_INPUTAVAILABLE) ==
            WAIT_TIMEOUT)
            continue;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_TICK) {
                ++n;
                old.restart();
            } else {
                DispatchMessageW(&msg);
            }
        }
    }
    DeleteTimerQueueTimer(nullptr, old.timer, INVALID_HANDLE_VALUE);
    return n / (nowSeconds() - start);
}

// The settings command is not used here.
struct NoDialog final : zdrhacek::SpeedDialogWindow {
    SpeedDialogControls Make() override { return {}; }
    WindowSize FrameSize() const override { return {}; }
    void ShowModal(int, int) override {}
    void Destroy() override {}
};

double median(std::vector<double> v);

// The escape's box is dismissed as soon as it is activated.
LRESULT CALLBACK dismissAtOnce(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE)
        PostMessageW(reinterpret_cast<HWND>(wParam), WM_COMMAND, IDOK, 0);
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

double bareBoxMs(int count) {
    std::vector<double> spans;
    for (int i = 0; i < count; ++i) {
        HHOOK hook = SetWindowsHookExW(WH_CBT, dismissAtOnce, nullptr, GetCurrentThreadId());
        const double t0 = nowSeconds();
        MessageBoxW(nullptr, L"Byl jsi sproštěn funkce, protože ti utekl Zdrháček.",
                    L"Hlídej si svého Zdrháčka", MB_OK | MB_ICONEXCLAMATION);
        spans.push_back((nowSeconds() - t0) * 1000);
        if (hook)
            UnhookWindowsHookEx(hook);
        loopFor(0.01, nullptr);
    }
    return median(spans);
}

// The real game played at speed `ms`: a new game, then its own ticks for `seconds`.
struct GameRun {
    GameState state;
    PictureSet pictures = embeddedPictures();
    NoDialog dialog;
    MainWindow window{GetModuleHandleW(nullptr), state, dialog, pictures};
    long ticks = 0;
    int rest = 0, played = 0;
    long escapes = 0;
    bool afterBox = false;
    double lastTick = 0, boxTick = 0, dismissed = 0;
    std::vector<double> afterEscape, escapeTick, boxSpan;

    GameRun() {
        window.quitOnDestroy = false;
        window.messageBox = [this](HWND owner, const std::wstring& text, const std::wstring& title,
                                   UINT style) {
            ++escapes;
            played = 0;
            boxTick = lastTick;
            HHOOK hook = SetWindowsHookExW(WH_CBT, dismissAtOnce, nullptr, GetCurrentThreadId());
            const double shown = nowSeconds();
            MessageBoxW(owner, text.c_str(), title.c_str(), style);
            if (hook)
                UnhookWindowsHookEx(hook);
            dismissed = nowSeconds();
            boxSpan.push_back((dismissed - shown) * 1000);
            afterBox = true;
        };
        state.Rychlost = 5000;
        window.Create();
        window.NativeClock().SetTickHandler([this] {
            const double t = nowSeconds();
            ++ticks;
            if (afterBox) {
                afterEscape.push_back((t - dismissed) * 1000);
                escapeTick.push_back((t - boxTick) * 1000);
                afterBox = false;
            }
            lastTick = t;
            const int before = state.AktivniOkno;
            window.GameLogic().Presun_Timer();
            ++played;
            const bool resting = rest > 0 && played >= rest;
            if (!resting && before >= 0 && state.Mrize(before) < FullBars)
                window.AccessiblePress(before);
        });
        window.Show(SW_SHOWNORMAL);
        loopFor(0.2, &window.NativeClock());
    }
    // Plays for `seconds`; adds PREFIX.ticks_per_s, the costs and the escapes' figures.
    void play(int ms, double seconds, int restEvery,
              std::map<std::string, std::vector<double>>& into, const std::string& prefix) {
        state.Rychlost = static_cast<std::int16_t>(ms);
        rest = restEvery;
        played = 0;
        window.GameLogic().Form_Load();
        loopFor(0.05, &window.NativeClock());
        ticks = 0;
        escapes = 0;
        afterBox = false;
        afterEscape.clear();
        escapeTick.clear();
        boxSpan.clear();
        CostMeter cost;
        cost.start();
        const double start = nowSeconds();
        if (ms >= 100) { // the hook's own cost stays out of the fast runs
            const MessageCount messages;
            loopFor(seconds, &window.NativeClock());
            MessageCount::report(into, prefix, ticks);
        } else {
            loopFor(seconds, &window.NativeClock());
        }
        const double span = nowSeconds() - start;
        cost.stop(into, prefix);
        into[prefix + ".ticks_per_s"].push_back(ticks / span);
        into[prefix + ".wakeups_per_tick"].push_back(into[prefix + ".wakeups_per_s"].back() * span /
                                                     std::max(1L, ticks));
        if (escapes > 0) {
            into[prefix + ".escapes_per_s"].push_back(escapes / span);
            into[prefix + ".after_escape_ms"].push_back(median(afterEscape));
            into[prefix + ".escape_tick_ms"].push_back(median(escapeTick));
            into[prefix + ".box_ms"].push_back(median(boxSpan));
        }
        window.NativeClock().SetEnabled(false);
    }
};

// The baseline at 500 ms: a bare window with a menu bar showing a 481 x 322
// image, repainting in each tick the same two slots the game's tick repaints,
// on the game's clock; and the baseline of the start-up.
struct BareRun {
    static constexpr const wchar_t* Class = L"ZdrhacekBenchBare";
    HWND hwnd = nullptr;
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(481 * 322, 0x00cf2826);
    BITMAPINFO dib{};
    Win32Clock clock;
    std::size_t slot = 0;
    long ticks = 0;
    int ms = 500;

    static LRESULT CALLBACK proc(HWND h, UINT msg, WPARAM w, LPARAM l) {
        auto* self = reinterpret_cast<BareRun*>(GetWindowLongPtrW(h, GWLP_USERDATA));
        if (msg == WM_PAINT && self) {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(h, &ps);
            SetDIBitsToDevice(dc, 0, 0, 481, 322, 0, 0, 0, 322, self->pixels.data(), &self->dib,
                              DIB_RGB_COLORS);
            EndPaint(h, &ps);
            return 0;
        }
        return DefWindowProcW(h, msg, w, l);
    }
    BareRun() {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = Class;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        RegisterClassExW(&wc);
        dib.bmiHeader.biSize = sizeof dib.bmiHeader;
        dib.bmiHeader.biWidth = 481;
        dib.bmiHeader.biHeight = -322;
        dib.bmiHeader.biPlanes = 1;
        dib.bmiHeader.biBitCount = 32;
        dib.bmiHeader.biCompression = BI_RGB;
        RECT r{0, 0, 481, 322};
        AdjustWindowRect(&r, MainWindow::Style, TRUE);
        // A menu bar with the game's two menus.
        HMENU bar = CreateMenu(), game = CreatePopupMenu(), help = CreatePopupMenu();
        for (const wchar_t* item : {L"&Nová hra", L"Nas&tavení...", L"&Pauza", L"&Konec"})
            AppendMenuW(game, MF_STRING, 1, item);
        for (const wchar_t* item : {L"&Nápověda", L"&O programu..."})
            AppendMenuW(help, MF_STRING, 2, item);
        AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(game), L"&Hra");
        AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(help), L"&Nápověda");
        hwnd = CreateWindowExW(0, Class, L"bare", MainWindow::Style, 0, 0, r.right - r.left,
                               r.bottom - r.top, nullptr, bar, wc.hInstance, nullptr);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        ShowWindow(hwnd, SW_SHOWNORMAL);
        UpdateWindow(hwnd);
        clock.SetTickHandler([this] {
            ++ticks;
            for (std::size_t i : {slot, (slot + 7) % N}) {
                const auto& s = scene::SlotRects[i];
                const RECT rc{s.x, s.y, s.x + s.w, s.y + s.h};
                InvalidateRect(hwnd, &rc, FALSE);
            }
            slot = (slot + 1) % N;
            clock.SetInterval(ms);
        });
    }
    ~BareRun() {
        clock.Shutdown();
        DestroyWindow(hwnd);
    }
    void play(int interval, double seconds, std::map<std::string, std::vector<double>>& into,
              const std::string& prefix) {
        ms = interval;
        clock.SetInterval(ms);
        clock.SetEnabled(true);
        loopFor(0.05, &clock); // in the same phase as the game's run
        ticks = 0;
        CostMeter cost;
        cost.start();
        const double start = nowSeconds();
        {
            const MessageCount messages;
            loopFor(seconds, &clock);
            MessageCount::report(into, prefix, ticks);
        }
        const double span = nowSeconds() - start;
        cost.stop(into, prefix);
        into[prefix + ".ticks_per_s"].push_back(ticks / span);
        into[prefix + ".wakeups_per_tick"].push_back(into[prefix + ".wakeups_per_s"].back() * span /
                                                     std::max(1L, ticks));
        clock.SetEnabled(false);
    }
};

double median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// One figure: median (least..greatest), its baseline's, the ratio of the
// medians, and the goal (at least or at most, of the ratio or of the figure).
struct Goal {
    enum { None, AtLeast, AtMost } kind = None;
    double target = 0;
    bool ratio = false;
};

std::string spread(const std::vector<double>& v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%.4g (%.4g..%.4g)", median(v),
                  *std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end()));
    return buf;
}

void line(const std::string& name, const std::vector<double>& ours,
          const std::vector<double>& baseline = {}, Goal goal = {}) {
    if (ours.empty()) {
        std::printf("%s: missing\n", name.c_str());
        return;
    }
    std::printf("%s: %s", name.c_str(), spread(ours).c_str());
    std::optional<double> ratio;
    if (!baseline.empty()) {
        std::printf("  baseline %s", spread(baseline).c_str());
        if (median(baseline) != 0) {
            ratio = median(ours) / median(baseline);
            std::printf("  ratio %.4g", *ratio);
        }
    }
    if (goal.kind != Goal::None) {
        const std::optional<double> v = goal.ratio ? ratio : std::optional<double>(median(ours));
        const bool met = v && (goal.kind == Goal::AtLeast ? *v >= goal.target : *v <= goal.target);
        std::printf("  goal %s %.4g%s %s", goal.kind == Goal::AtLeast ? ">=" : "<=", goal.target,
                    goal.ratio ? "x" : "", met ? "met" : "missed");
    }
    std::printf("\n");
    std::fflush(stdout);
}

} // namespace

// Start-up, in a process of its own (`startup game|bare`): from
// ZDRHACEK_BENCH_T0 (the host's CLOCK_REALTIME in ns, taken just before the
// process was started) to the end of the main window's first paint, flushed
// to the window system; and the peak resident memory then.
double msSinceStart() {
    wchar_t t0[32] = {};
    if (!GetEnvironmentVariableW(L"ZDRHACEK_BENCH_T0", t0, 32))
        return -1;
    FILETIME now;
    GetSystemTimePreciseAsFileTime(&now);
    const long long ns = ((static_cast<long long>(now.dwHighDateTime) << 32 | now.dwLowDateTime) -
                          116444736000000000LL) *
                         100;
    return static_cast<double>(ns - _wcstoi64(t0, nullptr, 10)) / 1e6;
}

double peakRssMb() {
    if (!hostPid())
        return -1;
    const std::string status = readHostFile(hostProc() + L"status");
    const auto at = status.find("VmHWM:");
    return at == std::string::npos ? -1 : std::strtod(status.c_str() + at + 6, nullptr) / 1024;
}

int startup(const std::wstring& which) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    HWND shown = nullptr;
    // As zdrhacek.exe starts (win32/main.cpp), up to the first paint.
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
    GameState state;
    std::optional<PictureSet> pictures;
    std::optional<win32::SpeedDialogWindow> dialog;
    std::optional<MainWindow> window;
    std::optional<BareRun> bare;
    if (which == L"game") {
        InitCommonControlsEx(&icc);
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        pictures.emplace(embeddedPictures());
        dialog.emplace(instance, state);
        window.emplace(instance, state, *dialog, *pictures);
        window->Create();
        dialog->SetOwner(window->Hwnd(), [&window](HWND hwnd) { window->SetOwnDialog(hwnd); });
        dialog->SetClock(&window->NativeClock());
        dialog->SetCore(&window->Core());
        window->Show(SW_SHOWNORMAL);
        shown = window->Hwnd();
    } else {
        bare.emplace(); // shown in its constructor
        shown = bare->hwnd;
    }
    UpdateWindow(shown);
    GdiFlush();
    std::printf("startup.first_frame_ms: %.4g\nstartup.peak_rss_mb: %.4g\n", msSinceStart(),
                peakRssMb());
    std::fflush(stdout);
    ExitProcess(0);
}

int wmain(int argc, wchar_t** argv) {
    if (argc > 2 && std::wstring(argv[1]) == L"startup")
        return startup(argv[2]);
    const int rounds = argc > 1 ? std::max(1, _wtoi(argv[1])) : 3;
    const double seconds = argc > 2 ? std::max(0.2, _wtof(argv[2])) : 1.0;
    GameRun game;
    {
        const Win32Clock probe;
        std::printf("clock: %s\n", probe.HighResolution()
                                       ? "high-resolution waitable timer"
                                       : "waitable timer, 1 ms system resolution");
    }
    std::map<std::string, std::vector<double>> runs;
    auto& r = runs;
    for (int round = 0; round < rounds; ++round) {
        for (int ms : {1, 10}) {
            const std::string at = "win32." + std::to_string(ms) + "ms.";
            r[at + "sleep"].push_back(sleepRate(ms, seconds));
            r[at + "waitable"].push_back(waitableRate(ms, seconds));
            r[at + "clock"].push_back(clockRate(ms, seconds));
            r[at + "timer_queue"].push_back(timerQueueRate(ms, seconds));
            r[at + "queue_timeout"].push_back(queueLoopRate(QueueWait::Timeout, ms, seconds));
            r[at + "queue_waitable"].push_back(queueLoopRate(QueueWait::Waitable, ms, seconds));
            r[at + "queue_both"].push_back(queueLoopRate(QueueWait::Both, ms, seconds));
            game.play(ms, seconds, 0, r, at + "game");
            game.play(ms, ms == 1 ? seconds : 2 * seconds, ms == 1 ? 100 : 10, r, at + "escapes");
        }
        r["win32.bare_box_ms"].push_back(bareBoxMs(15));
        {
            BareRun bare;
            loopFor(0.1, nullptr);
            bare.play(500, 3 * seconds, r, "win32.500ms.bare");
        }
        game.play(500, 3 * seconds, 0, r, "win32.500ms.game");
        CostMeter idle;
        idle.start();
        loopFor(3 * seconds, nullptr);
        idle.stop(r, "win32.idle");
    }

    std::printf("median of %d rounds of %.1f s each (500 ms: %.1f s)\n", rounds, seconds,
                3 * seconds);
    const Goal atLeast95{Goal::AtLeast, 0.95, true};
    for (int ms : {1, 10}) {
        const std::string at = "win32." + std::to_string(ms) + "ms.";
        const auto& sleep = r[at + "sleep"];
        const Goal goal = ms == 1 ? atLeast95 : Goal{Goal::AtLeast, 0.99, true};
        // The baseline: the best of the bare loops that watch the message
        // queue (a game's loop must), by their medians.
        std::string best;
        for (const char* kind : {"queue_timeout", "queue_waitable", "queue_both"})
            if (best.empty() || median(r[at + kind]) > median(r[at + best]))
                best = kind;
        const auto& queue = r[at + best];
        std::printf("%sbaseline: the bare %s loop\n", at.c_str(), best.c_str() + 6);
        // The game as played, against it; with and without escapes.
        line(at + "escapes.ticks_per_s", r[at + "escapes.ticks_per_s"], queue, goal);
        line(at + "ticks_per_s", r[at + "game.ticks_per_s"], queue, goal);
        line(at + "clock_alone.ticks_per_s", r[at + "clock"], queue);
        for (const char* kind : {"queue_timeout", "queue_waitable", "queue_both"})
            line(at + "bare_" + kind + ".ticks_per_s", r[at + kind], sleep);
        line(at + "bare_sleep.ticks_per_s", sleep);
        // The escape's box, shown and dismissed, beside a bare MessageBoxW.
        line(at + "escapes.box_ms", r[at + "escapes.box_ms"], r["win32.bare_box_ms"],
             ms == 1 ? Goal{Goal::AtMost, 1.1, true} : Goal{});
        line(at + "bare_waitable_timer.ticks_per_s", r[at + "waitable"], sleep);
        line(at + "timer_queue_before.ticks_per_s", r[at + "timer_queue"], sleep);
        line(at + "escapes.escapes_per_s", r[at + "escapes.escapes_per_s"]);
        // From the box's dismissal to the new game's first tick, and from the
        // escape's tick to it; against the interval.
        const std::vector<double> interval(1, ms);
        line(at + "escapes.after_escape_ms", r[at + "escapes.after_escape_ms"], interval);
        line(at + "escapes.escape_tick_ms", r[at + "escapes.escape_tick_ms"], interval);
        // All its threads, wineserver and the X server.
        for (const char* run : {"escapes", "game"})
            for (const char* f : {"cpu_ms_per_s", "process_cpu_ms_per_s", "wineserver_cpu_ms_per_s",
                                  "x_cpu_ms_per_s"})
                line(at + run + "." + f, r[at + run + "." + f]);
    }
    const std::string at = "win32.500ms.";
    line(at + "ticks_per_s", r[at + "game.ticks_per_s"], r[at + "bare.ticks_per_s"]);
    // Wine's own threads wake some 80 times a second in an idle message loop:
    // the goal is on the wake-ups the game adds to the bare window's, per tick.
    line(at + "wakeups_per_s", r[at + "game.wakeups_per_s"], r[at + "bare.wakeups_per_s"]);
    std::vector<double> added;
    for (std::size_t i = 0; i < r[at + "game.wakeups_per_s"].size(); ++i)
        added.push_back((r[at + "game.wakeups_per_s"][i] - r[at + "bare.wakeups_per_s"][i]) /
                        std::max(1e-9, r[at + "game.ticks_per_s"][i]));
    line(at + "wakeups_per_tick_over_bare_window", added, {}, {Goal::AtMost, 1, false});
    // The user-interface thread alone; under wine each of its blocking calls
    // to the wine server (a timer set, a wait) is a wake-up too.
    std::vector<double> gameMain, bareMain;
    for (std::size_t i = 0; i < r[at + "game.main_thread_wakeups_per_s"].size(); ++i) {
        gameMain.push_back(r[at + "game.main_thread_wakeups_per_s"][i] /
                           std::max(1e-9, r[at + "game.ticks_per_s"][i]));
        bareMain.push_back(r[at + "bare.main_thread_wakeups_per_s"][i] /
                           std::max(1e-9, r[at + "bare.ticks_per_s"][i]));
    }
    line(at + "main_thread_wakeups_per_tick", gameMain, bareMain);
    // What the loop took from its queue, a tick.
    for (const char* kind : {"paint", "timer", "announce", "other"})
        line(at + "messages_per_tick." + kind, r[at + "game.messages_per_tick." + kind],
             r[at + "bare.messages_per_tick." + kind]);
    line(at + "cpu_ms_per_s", r[at + "game.cpu_ms_per_s"], r[at + "bare.cpu_ms_per_s"],
         {Goal::AtMost, 1.1, true});
    for (const char* f : {"process_cpu_ms_per_s", "wineserver_cpu_ms_per_s", "x_cpu_ms_per_s"})
        line(at + f, r[at + "game." + f], r[at + std::string("bare.") + f]);
    line("win32.idle_message_loop.cpu_ms_per_s", r["win32.idle.cpu_ms_per_s"]);
    line("win32.idle_message_loop.wakeups_per_s", r["win32.idle.wakeups_per_s"]);
    return 0;
}
