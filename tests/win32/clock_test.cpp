// The timer-queue game clock: restarts, enable and disable, one waiting tick at most, tick rates.
#include "tests/win32/pump.h"
#include "win32/clock.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

namespace zdrhacek::win32 {
namespace {

constexpr UINT WM_TICK = WM_APP + 7;

double nowMs() {
    static const double perMs = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart) / 1000.0;
    }();
    LARGE_INTEGER c;
    QueryPerformanceCounter(&c);
    return static_cast<double>(c.QuadPart) / perMs;
}

// A message-only window that hands the clock's messages to the clock, as the
// main window does, and records when each tick ran.
struct ClockRig {
    Win32Clock clock;
    HWND hwnd = nullptr;
    std::vector<double> ticks;
    std::function<void()> onTick;

    ClockRig() {
        WNDCLASSW wc{};
        wc.lpfnWndProc = &ClockRig::proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"ZdrhacekClockTest";
        RegisterClassW(&wc);
        hwnd = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                               wc.hInstance, nullptr);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        clock.SetTarget(hwnd, WM_TICK);
        clock.SetEnabled(false);
    }
    ~ClockRig() {
        clock.Shutdown();
        DestroyWindow(hwnd);
    }

    static LRESULT CALLBACK proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<ClockRig*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (self && msg == WM_TICK) {
            if (self->clock.TakeTick()) {
                self->ticks.push_back(nowMs());
                if (self->onTick)
                    self->onTick();
            }
            return 0;
        }
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }

    int queuedTickMessages() {
        int n = 0;
        MSG msg;
        while (PeekMessageW(&msg, hwnd, WM_TICK, WM_TICK, PM_REMOVE))
            ++n;
        return n;
    }
};

TEST(Win32Clock, SettingTheIntervalRestartsTheCount) {
    ClockRig rig;
    rig.clock.SetInterval(300);
    rig.clock.SetEnabled(true);
    // Set again every 30 ms, the clock never gets to the end of its count.
    double lastRestart = nowMs();
    for (int i = 0; i < 25; ++i) {
        test::pump(30);
        rig.clock.SetInterval(300);
        lastRestart = nowMs();
    }
    EXPECT_TRUE(rig.ticks.empty()) << rig.ticks.size() << " ticks while being restarted";
    ASSERT_TRUE(test::pumpUntil([&] { return !rig.ticks.empty(); }, 3000));
    EXPECT_GE(rig.ticks.front() - lastRestart, 290.0) << "the count started afresh";
}

TEST(Win32Clock, DisabledItNeverTicksAndEnablingRestartsTheCount) {
    ClockRig rig;
    rig.clock.SetInterval(1);
    test::pump(80);
    EXPECT_TRUE(rig.ticks.empty()) << "created disabled in this rig";

    rig.clock.SetInterval(200);
    rig.clock.SetEnabled(true);
    test::pump(120);
    rig.clock.SetEnabled(false);
    test::pump(150);
    EXPECT_TRUE(rig.ticks.empty()) << "paused before the end of the count";
    const double resumed = nowMs();
    rig.clock.SetEnabled(true);
    ASSERT_TRUE(test::pumpUntil([&] { return !rig.ticks.empty(); }, 3000));
    EXPECT_GE(rig.ticks.front() - resumed, 190.0) << "a resume waits one full interval";
}

TEST(Win32Clock, AtMostOneTickWaitsHoweverLongTheThreadIsBusy) {
    ClockRig rig;
    rig.clock.SetInterval(1);
    rig.clock.SetEnabled(true);
    Sleep(60); // about 60 periods without a message loop
    EXPECT_EQ(rig.queuedTickMessages(), 1);
    EXPECT_TRUE(rig.clock.TakeTick());
    EXPECT_FALSE(rig.clock.TakeTick());
}

TEST(Win32Clock, ATickOfTheOldCountDoesNotSurviveARestart) {
    ClockRig rig;
    rig.clock.SetInterval(1);
    rig.clock.SetEnabled(true);
    Sleep(20); // a tick message is waiting now
    rig.clock.SetInterval(1000);
    EXPECT_EQ(rig.queuedTickMessages(), 0);
    EXPECT_FALSE(rig.clock.TakeTick());
    rig.clock.SetInterval(1);
    Sleep(20);
    rig.clock.SetEnabled(false);
    EXPECT_EQ(rig.queuedTickMessages(), 0) << "disabling drops the waiting tick too";
}

// As the game does it: every tick sets the interval again. Prints the rate;
// only asserts that short intervals tick at all, and many times.
TEST(Win32Clock, ShortIntervalsRestartedAtEveryTick) {
    for (int ms : {1, 2, 10}) {
        ClockRig rig;
        rig.onTick = [&] { rig.clock.SetInterval(ms); };
        rig.clock.SetInterval(ms);
        rig.clock.SetEnabled(true);
        const double start = nowMs();
        test::pump(400);
        const double seconds = (nowMs() - start) / 1000.0;
        rig.clock.SetEnabled(false);
        std::printf("interval %2d ms: %.0f ticks/s\n", ms, rig.ticks.size() / seconds);
        EXPECT_GT(rig.ticks.size(), 1u) << ms << " ms";
    }
}

} // namespace
} // namespace zdrhacek::win32
