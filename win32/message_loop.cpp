// One wait for the next message and the game clock.
#include "win32/message_loop.h"

namespace zdrhacek::win32 {

bool NextMessage(MSG& msg, Win32Clock* clock, DWORD timeoutMs) {
    const ULONGLONG start = GetTickCount64();
    for (;;) {
        // The clock's timer first, so a due tick is seen before anything else;
        // then the main window's frame timer.
        HANDLE timers[2] = {clock ? clock->Waitable() : nullptr,
                            clock ? clock->FrameWaitable() : nullptr};
        DWORD wait = timeoutMs;
        if (timeoutMs != INFINITE) {
            const ULONGLONG spent = GetTickCount64() - start;
            wait = spent >= timeoutMs ? 0 : static_cast<DWORD>(timeoutMs - spent);
        }
        // The timers come before the next message; a message waiting already
        // (MWMO_INPUTAVAILABLE) ends the wait at once.
        const DWORD n = !timers[0] ? 0 : !timers[1] ? 1 : 2;
        const DWORD r =
            MsgWaitForMultipleObjectsEx(n, timers, wait, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (n && r == WAIT_OBJECT_0) {
            clock->Due();
            continue;
        }
        if (n == 2 && r == WAIT_OBJECT_0 + 1) {
            clock->FrameDue();
            continue;
        }
        if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            return msg.message != WM_QUIT;
        if (r == WAIT_FAILED && timeoutMs == INFINITE)
            return GetMessageW(&msg, nullptr, 0, 0) > 0; // no clock then, but messages
        if (r == WAIT_TIMEOUT || r == WAIT_FAILED) {
            msg = MSG{};
            return false;
        }
    }
}

} // namespace zdrhacek::win32
