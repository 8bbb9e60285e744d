// Ending the program once the game is over, on platforms whose teardown can hang.
//
// On Wayland, Qt 6.4's platform plugin can deadlock while it disconnects from
// the compositor: the application's destructor waits for the plugin's event
// thread, which waits in libwayland for a read that the stopped main thread
// will never do. The window is gone but the process never ends (seen under
// weston, about one exit in twenty on a busy machine). The game keeps nothing
// that a teardown would save, so there the process ends at once instead.
#pragma once

namespace zdrhacek::qt {

// Whether the running platform's teardown is skipped (Wayland).
bool skipsPlatformTeardown();

// Flushes the standard streams and ends the process with this status, with no
// destructors run (after a leak check in sanitizer builds).
[[noreturn]] void endWithoutTeardown(int status);

} // namespace zdrhacek::qt
