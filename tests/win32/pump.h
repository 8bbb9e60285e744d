// Message-loop helpers for the Win32 front-end tests: pump for a while, or until something holds.
#pragma once

#include "win32/main_window.h"

#include <windows.h>

#include <functional>

namespace zdrhacek::win32::test {

// Dispatches every message that arrives within `ms`, the main window's
// shortcut keys included, as the program's own loop does.
inline void pump(DWORD ms, const MainWindow* window = nullptr) {
    const ULONGLONG end = GetTickCount64() + ms;
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (window && window->TranslateShortcut(msg))
                continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        const ULONGLONG now = GetTickCount64();
        if (now >= end)
            return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
    }
}

// Pumps until `done` holds or `ms` have passed; returns whether it holds.
inline bool pumpUntil(const std::function<bool()>& done, DWORD ms,
                      const MainWindow* window = nullptr) {
    const ULONGLONG end = GetTickCount64() + ms;
    while (!done()) {
        if (GetTickCount64() >= end)
            return false;
        pump(5, window);
    }
    return true;
}

} // namespace zdrhacek::win32::test
