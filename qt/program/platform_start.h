// Starting Qt's window-system platform, with one plain line when there is no display.
//
// Qt chooses its platform plugin itself (QT_QPA_PLATFORM, the session type,
// its default); when the plugin cannot reach its display, Qt prints several
// lines that suggest reinstalling, and aborts. While one of these guards
// lives, Qt's messages are held back, and so is whatever the plugins' libraries
// write straight to the standard error (libwayland's line about
// XDG_RUNTIME_DIR, say). Should the start fail for want of a
// display, the program prints "zdrhacek: no display: ..." (naming the display
// variables whose displays refused, logic/command_line/command_line.h) and exits with
// status 1; any other failure of the start prints Qt's own messages and exits
// with status 1. Once the start has succeeded, started() passes the held
// messages on and Qt reports as usual from then on.
#pragma once

namespace zdrhacek::qt {

class PlatformStartGuard {
public:
    PlatformStartGuard();
    ~PlatformStartGuard();
    PlatformStartGuard(const PlatformStartGuard&) = delete;
    PlatformStartGuard& operator=(const PlatformStartGuard&) = delete;

    // Call once the QApplication exists.
    void started();
};

} // namespace zdrhacek::qt
