// Message-loop helpers for the Win32 front-end tests: pump for a while, or until something holds.
#pragma once

#include "win32/main_window.h"
#include "win32/message_loop.h"

#include <windows.h>

#include <cstdlib>
#include <functional>

namespace zdrhacek::win32::test {

// A steady clock in milliseconds, to the performance counter's resolution.
inline double nowMs() {
    static const double perMs = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart) / 1000.0;
    }();
    LARGE_INTEGER c;
    QueryPerformanceCounter(&c);
    return static_cast<double>(c.QuadPart) / perMs;
}

// Dispatches every message that arrives within `ms` and runs the ticks of
// `clock` (the window's own when none is given), the main window's shortcut
// keys included, as the program's own loop does.
inline void pump(DWORD ms, MainWindow* window = nullptr, Win32Clock* clock = nullptr) {
    if (!clock && window)
        clock = &window->NativeClock();
    const ULONGLONG end = GetTickCount64() + ms;
    for (;;) {
        const ULONGLONG now = GetTickCount64();
        if (now >= end)
            return;
        MSG msg;
        if (!NextMessage(msg, clock, static_cast<DWORD>(end - now)))
            continue; // the time is up, or a WM_QUIT the tests do not post
        if (window && window->TranslateShortcut(msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// The screen density the run was started at (ZDRHACEK_TEST_DPI, set with the
// prefix's LogPixels by dpi_runs.sh); 0 when the run did not set one.
inline UINT requestedDpi() {
    const char* v = std::getenv("ZDRHACEK_TEST_DPI");
    return v ? static_cast<UINT>(std::strtoul(v, nullptr, 10)) : 0;
}

// Pumps until `done` holds or `ms` have passed; returns whether it holds.
inline bool pumpUntil(const std::function<bool()>& done, DWORD ms, MainWindow* window = nullptr,
                      Win32Clock* clock = nullptr) {
    const ULONGLONG end = GetTickCount64() + ms;
    while (!done()) {
        if (GetTickCount64() >= end)
            return false;
        pump(5, window, clock);
    }
    return true;
}

} // namespace zdrhacek::win32::test
