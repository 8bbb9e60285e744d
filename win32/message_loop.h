// The program's message loops: one wait for the next message and the game clock together.
#pragma once

#include "win32/clock.h"

#include <windows.h>

namespace zdrhacek::win32 {

// Waits until a message is there and takes it from the queue, running the
// clock's ticks that come due meanwhile (the clock may be null). Waits no
// longer than `timeoutMs` (INFINITE: until a message comes). Returns false
// when no message came in time or the message is WM_QUIT (msg.message tells).
bool NextMessage(MSG& msg, Win32Clock* clock, DWORD timeoutMs = INFINITE);

} // namespace zdrhacek::win32
