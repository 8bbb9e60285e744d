// Qt's messages once the connection to the display is lost.
//
// When the X server goes away, Qt says so in one line ("The X11 connection
// broke ...") and ends the program with status 1. Until it notices, requests
// it could not send may bring warnings of their own (a window icon "exceeds
// maximum xcb request length 0"); where Xlib notices first, Xlib adds its own
// lines ("XIO: fatal IO error ...") after Qt's. While one of these guards
// lives, any message Qt gives once the connection has failed, other than that
// line, is dropped, and that line ends the process at once with status 1, so
// that the end is one line. On Wayland, where Qt's plugin may say "The
// Wayland connection broke ..." from two threads at once, the first saying
// ends the process likewise. Elsewhere it does nothing.
#pragma once

namespace zdrhacek::qt {

class LostDisplayMessages {
public:
    // Call once the QApplication exists.
    LostDisplayMessages();
    ~LostDisplayMessages();
    LostDisplayMessages(const LostDisplayMessages&) = delete;
    LostDisplayMessages& operator=(const LostDisplayMessages&) = delete;
};

} // namespace zdrhacek::qt
