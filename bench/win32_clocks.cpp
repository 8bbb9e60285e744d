// zdrhacek-bench-win32-clocks: the Windows game clock beside its baselines, in one run.
//
//   zdrhacek-bench-win32-clocks [ROUNDS] [SECONDS]     (bench/run-windows runs it under wine)
//
// At 1, 2 and 10 ms, in interleaved rounds (the host drifts from minute to
// minute), the tick rate of:
//   sleep     a bare loop of Sleep(ms): what any sleeping clock can reach here
//   waitable  a bare waitable timer, set again and waited for at every tick
//   clock     the game's clock in the program's message loop, its interval set
//             again in every tick, as the game's handler does
//   game      the real main window playing at that speed: ticks, redraws, paints
//   timer queue  the clock this program had before, restarted in the same way
// and at 500 ms the CPU time per second of the clock's loop beside an idle
// message loop (no busy waiting). Prints medians, one figure per line.
#include "win32/main_window.h"
#include "win32/message_loop.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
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

// CPU time of this thread in seconds: the kernel's nanosecond count where wine
// can read it (/proc/thread-self/schedstat), the system's 100 ns count elsewhere.
double threadCpuSeconds() {
    HANDLE f = CreateFileW(L"Z:\\proc\\thread-self\\schedstat", GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f != INVALID_HANDLE_VALUE) {
        char buf[128] = {};
        DWORD got = 0;
        const BOOL ok = ReadFile(f, buf, sizeof buf - 1, &got, nullptr);
        CloseHandle(f);
        if (ok && got > 0)
            return std::strtod(buf, nullptr) / 1e9;
    }
    FILETIME created, exited, kernel, user;
    GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user);
    auto s = [](FILETIME t) {
        return static_cast<double>((static_cast<ULONGLONG>(t.dwHighDateTime) << 32) |
                                   t.dwLowDateTime) /
               1e7;
    };
    return s(kernel) + s(user);
}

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
struct NoDialog final : SpeedDialogOpener {
    void Load() override {}
    void ShowModal() override {}
    void Hide() override {}
};

// The real game at speed `ms`: a new game, then its own ticks for `seconds`.
struct GameRun {
    GameState state;
    PictureSet pictures = drawPictures();
    NoDialog dialog;
    MainWindow window{GetModuleHandleW(nullptr), state, dialog, pictures};
    long ticks = 0;

    GameRun() {
        window.quitOnDestroy = false;
        window.messageBox = [](HWND, const std::wstring&, const std::wstring&, UINT) {};
        state.Rychlost = 5000;
        window.Create();
        window.NativeClock().SetTickHandler([this] {
            ++ticks;
            window.GameLogic().Presun_Timer();
        });
        window.Show(SW_SHOWNORMAL);
        loopFor(0.2, &window.NativeClock());
    }
    double rate(int ms, double seconds) {
        state.Rychlost = static_cast<std::int16_t>(ms);
        window.GameLogic().Form_Load();
        ticks = 0;
        const double start = nowSeconds();
        loopFor(seconds, &window.NativeClock());
        const double r = ticks / (nowSeconds() - start);
        window.NativeClock().SetEnabled(false);
        return r;
    }
};

// CPU seconds per second of a loop that waits `seconds`: the clock's at 500 ms, or an idle one.
double cpuPerSecond(Win32Clock* clock, double seconds) {
    const double cpu0 = threadCpuSeconds(), t0 = nowSeconds();
    loopFor(seconds, clock);
    return (threadCpuSeconds() - cpu0) / (nowSeconds() - t0);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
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
    for (int r = 0; r < rounds; ++r) {
        for (int ms : {1, 2, 10}) {
            const std::string at = std::to_string(ms) + "ms";
            runs["sleep@" + at].push_back(sleepRate(ms, seconds));
            runs["waitable@" + at].push_back(waitableRate(ms, seconds));
            runs["clock@" + at].push_back(clockRate(ms, seconds));
            runs["timer queue@" + at].push_back(timerQueueRate(ms, seconds));
            runs["game@" + at].push_back(game.rate(ms, seconds));
        }
        runs["idle"].push_back(cpuPerSecond(nullptr, 3 * seconds));
        Win32Clock clock;
        clock.SetTickHandler([&] { clock.SetInterval(500); });
        clock.SetInterval(500);
        runs["clock@500ms"].push_back(cpuPerSecond(&clock, 3 * seconds));
        game.state.Rychlost = 500;
        game.window.GameLogic().Form_Load();
        runs["game@500ms"].push_back(cpuPerSecond(&game.window.NativeClock(), 3 * seconds));
        game.window.NativeClock().SetEnabled(false);
    }

    std::printf("median of %d rounds of %.1f s each\n", rounds, seconds);
    for (int ms : {1, 2, 10}) {
        const std::string at = std::to_string(ms) + "ms";
        const double base = median(runs["sleep@" + at]);
        const double goal = ms == 1 ? 0.95 : ms == 10 ? 0.99 : 0;
        std::printf("ticks/s at %2d ms: sleep loop %.0f, bare waitable timer %.0f (%.3f)", ms, base,
                    median(runs["waitable@" + at]), median(runs["waitable@" + at]) / base);
        for (const char* who : {"clock", "game"}) {
            const double v = median(runs[std::string(who) + "@" + at]);
            std::printf(", %s %.0f (%.3f%s)", who, v, v / base,
                        goal == 0          ? ""
                        : v / base >= goal ? " goal met"
                                           : " goal missed");
        }
        const double old = median(runs["timer queue@" + at]);
        std::printf(", timer queue (the clock before) %.0f (%.3f)", old, old / base);
        std::printf("\n");
    }
    // Busy waiting would cost hundreds of ms per second; the two ticks a second
    // themselves cost some µs, so the goal allows 1.2x idle or 1 ms/s above it.
    const double idle = median(runs["idle"]);
    for (const char* who : {"clock", "game"}) {
        const double v = median(runs[std::string(who) + "@500ms"]);
        const bool met = v <= 1.2 * idle || v - idle <= 0.001;
        std::printf("CPU ms/s at 500 ms: %s %.3f, idle message loop %.3f (%.2fx, %s)\n", who,
                    v * 1000, idle * 1000, idle > 0 ? v / idle : 0.0,
                    met ? "goal met: no busy waiting" : "goal missed");
    }
    return 0;
}
