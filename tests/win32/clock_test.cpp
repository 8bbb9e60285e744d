// The waitable-timer game clock in the program's message loop: restarts, enable and disable,
// one due tick at most, tick rates.
#include "tests/win32/pump.h"
#include "win32/clock.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace zdrhacek::win32 {
namespace {

using test::nowMs;

// The clock as the main window has it, created disabled, recording when each
// tick ran; pump() runs the program's own message loop over it.
struct ClockRig {
    Win32Clock clock;
    std::vector<double> ticks;
    std::function<void()> onTick;

    ClockRig() {
        clock.SetTickHandler([this] {
            ticks.push_back(nowMs());
            if (onTick)
                onTick();
        });
        clock.SetEnabled(false);
    }
    void pump(DWORD ms) { test::pump(ms, nullptr, &clock); }
    bool pumpUntilTick(DWORD ms) {
        return test::pumpUntil([&] { return !ticks.empty(); }, ms, nullptr, &clock);
    }
    bool signalled() const { return WaitForSingleObject(clock.Waitable(), 0) == WAIT_OBJECT_0; }
};

TEST(Win32Clock, SettingTheIntervalRestartsTheCount) {
    ClockRig rig;
    // Set again every 30 ms, the clock never gets to the end of its count: a
    // tick comes only where a pump ran late by a whole interval, and then a
    // whole interval after the last restart.
    double lastRestart = nowMs();
    std::vector<double> sinceRestart;
    rig.onTick = [&] { sinceRestart.push_back(rig.ticks.back() - lastRestart); };
    rig.clock.SetInterval(300);
    rig.clock.SetEnabled(true);
    for (int i = 0; i < 25; ++i) {
        rig.pump(30);
        rig.clock.SetInterval(300);
        lastRestart = nowMs();
    }
    ASSERT_TRUE(test::pumpUntil([&] { return !sinceRestart.empty(); }, 60000, nullptr, &rig.clock));
    for (double ms : sinceRestart)
        EXPECT_GE(ms, 290.0) << "the count started afresh";
}

TEST(Win32Clock, DisabledItNeverTicksAndEnablingRestartsTheCount) {
    ClockRig rig;
    rig.clock.SetInterval(1);
    rig.pump(80);
    EXPECT_TRUE(rig.ticks.empty()) << "created disabled in this rig";

    // Paused before the end of the count (unless the pump ran a whole
    // interval late): no tick after the pause.
    rig.clock.SetInterval(200);
    const double enabled = nowMs();
    rig.clock.SetEnabled(true);
    rig.pump(120);
    rig.clock.SetEnabled(false);
    const double paused = nowMs();
    rig.pump(150);
    for (double t : rig.ticks) {
        EXPECT_GE(t - enabled, 190.0) << "a tick before the end of the count";
        EXPECT_LE(t, paused) << "a tick while paused";
    }
    rig.ticks.clear();
    const double resumed = nowMs();
    rig.clock.SetEnabled(true);
    ASSERT_TRUE(rig.pumpUntilTick(60000));
    EXPECT_GE(rig.ticks.front() - resumed, 190.0) << "a resume waits one full interval";
}

TEST(Win32Clock, AtMostOneTickIsDueHoweverLongTheThreadIsBusy) {
    ClockRig rig;
    rig.clock.SetInterval(50);
    const double enabled = nowMs();
    rig.clock.SetEnabled(true);
    Sleep(510); // ten periods without a message loop; the eleventh is 40 ms away
    ASSERT_TRUE(test::pumpUntil([&] { return rig.ticks.size() >= 2; }, 60000, nullptr, &rig.clock));
    // The missed periods are one tick, not a backlog: the next comes no
    // earlier than the eleventh period (timer resolution aside).
    EXPECT_GE(rig.ticks[1] - enabled, 549.0);
}

TEST(Win32Clock, ATickOfTheOldCountDoesNotSurviveARestart) {
    ClockRig rig;
    rig.clock.SetInterval(1);
    rig.clock.SetEnabled(true);
    Sleep(20); // a tick is due now
    rig.clock.SetInterval(1000);
    EXPECT_FALSE(rig.signalled()) << "restarting drops the due tick";
    rig.pump(30);
    EXPECT_TRUE(rig.ticks.empty());

    rig.clock.SetInterval(1);
    Sleep(20);
    rig.clock.SetEnabled(false);
    EXPECT_FALSE(rig.signalled()) << "disabling drops the due tick too";
    rig.pump(30);
    EXPECT_TRUE(rig.ticks.empty());
}

// As the game does it: every tick sets the interval again. Prints the rate;
// only asserts that short intervals tick at all, and many times. bench/win32
// measures the rates against their baselines.
TEST(Win32Clock, ShortIntervalsRestartedAtEveryTick) {
    for (int ms : {1, 2, 10}) {
        ClockRig rig;
        rig.onTick = [&] { rig.clock.SetInterval(ms); };
        rig.clock.SetInterval(ms);
        rig.clock.SetEnabled(true);
        const double start = nowMs();
        rig.pump(400);
        const double seconds = (nowMs() - start) / 1000.0;
        rig.clock.SetEnabled(false);
        std::printf("interval %2d ms: %.0f ticks/s (%s)\n", ms,
                    static_cast<double>(rig.ticks.size()) / seconds,
                    rig.clock.HighResolution() ? "high-resolution timer"
                                               : "1 ms system resolution");
        EXPECT_GT(rig.ticks.size(), 400u / ms / 4) << ms << " ms";
    }
}

// The loader of timeBeginPeriod's DLL on a Windows 7 that refuses
// LOAD_LIBRARY_SEARCH_SYSTEM32: the full path in the system folder instead.
std::vector<std::pair<std::wstring, DWORD>> loads;
HMODULE WINAPI loadLikeOldWindows7(LPCWSTR name, HANDLE file, DWORD flags) {
    loads.emplace_back(name, flags);
    if (flags & LOAD_LIBRARY_SEARCH_SYSTEM32) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return LoadLibraryExW(name, file, flags);
}

TEST(Win32Clock, TheSystemLibraryLoadsByItsFullPathWhereTheSearchFlagIsRefused) {
    loads.clear();
    const HMODULE m = LoadSystemLibrary(L"winmm.dll", &loadLikeOldWindows7);
    ASSERT_NE(m, nullptr);
    EXPECT_NE(GetProcAddress(m, "timeBeginPeriod"), nullptr);
    wchar_t system[MAX_PATH];
    GetSystemDirectoryW(system, MAX_PATH);
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[1].first, std::wstring(system) + L"\\winmm.dll");
    EXPECT_EQ(loads[1].second, 0u);
    FreeLibrary(m);

    loads.clear();
    const HMODULE direct =
        LoadSystemLibrary(L"winmm.dll", [](LPCWSTR name, HANDLE file, DWORD flags) {
            loads.emplace_back(name, flags);
            return LoadLibraryExW(name, file, flags);
        });
    ASSERT_NE(direct, nullptr);
    EXPECT_EQ(loads.size(), 1u) << "where the flag works, it is used alone";
    FreeLibrary(direct);
}

} // namespace
} // namespace zdrhacek::win32
