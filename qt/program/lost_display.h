// Qt's messages once the connection to the X server is lost.
//
// When the X server goes away, Qt says so in one line ("The X11 connection
// broke ...") and ends the program with status 1. Until it notices, requests
// it could not send may bring warnings of their own (a window icon "exceeds
// maximum xcb request length 0"). While one of these guards lives, any
// message Qt gives once the connection has failed, other than that line, is
// dropped, so that the end is one line. Elsewhere than on X it does nothing.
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
