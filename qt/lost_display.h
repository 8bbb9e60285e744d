// Qt's messages once the connection to the X server is lost.
//
// When the X server goes away, Qt says so in one line ("The X11 connection
// broke ...") and ends the program with status 1. Until it notices, requests
// it could not send may bring warnings of their own (a window icon "exceeds
// maximum xcb request length 0"); where Xlib notices first, Xlib adds its own
// lines ("XIO: fatal IO error ...") after Qt's. While one of these guards
// lives, any message Qt gives once the connection has failed, other than that
// line, is dropped, and that line ends the process at once with status 1, so
// that the end is one line. Elsewhere than on X it does nothing.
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
