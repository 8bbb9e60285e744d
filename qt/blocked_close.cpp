// The X close request of a main window blocked by a message box.
#include "qt/blocked_close.h"

#include <QGuiApplication>
#include <QWidget>

#if defined(ZDRHACEK_WITH_XCB)
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#endif

namespace zdrhacek::qt {

#if defined(ZDRHACEK_WITH_XCB)
namespace {

// Turns the window manager's close message for one window into a callback. The constructor looks
// up two X atoms and installs the filter only if the delete atom was found; the destructor tests
// the same atom, so removal matches installation. While armed, the filter compares incoming
// messages with both atoms and the window's id.
std::uint32_t internAtom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    // A failed request gives no reply and yields 0, which the constructor takes as not found. The
    // caller must free the reply, and free accepts null.
    const std::uint32_t atom = reply ? reply->atom : 0;
    std::free(reply);
    return atom;
}

} // namespace
#endif

BlockedCloseFilter::BlockedCloseFilter(const QWidget& window, std::function<void()> onClose)
    : window_(window), onClose_(std::move(onClose)) {
#if defined(ZDRHACEK_WITH_XCB)
    // Other platforms may offer the X interface too (offscreen does, without a connection).
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() == QLatin1String("xcb") && x11 && x11->connection()) {
        wmProtocols_ = internAtom(x11->connection(), "WM_PROTOCOLS");
        wmDeleteWindow_ = internAtom(x11->connection(), "WM_DELETE_WINDOW");
    }
#endif
    if (wmDeleteWindow_)
        qApp->installNativeEventFilter(this);
}

BlockedCloseFilter::~BlockedCloseFilter() {
    if (wmDeleteWindow_)
        qApp->removeNativeEventFilter(this);
}

bool BlockedCloseFilter::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
#if defined(ZDRHACEK_WITH_XCB)
    if (!armed_ || eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks an event sent by another client, so it is masked off: 161 becomes 33, the
    // client message type.
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
        return false;
    const auto* client = static_cast<const xcb_client_message_event_t*>(message);
    if (client->format != 32 || client->type != wmProtocols_ ||
        client->data.data32[0] != wmDeleteWindow_ || client->window != window_.winId())
        return false;
    onClose_();
    // True keeps the message from Qt, so the close is not handled twice.
    return true;
#else
    (void)eventType;
    (void)message;
    return false;
#endif
}

} // namespace zdrhacek::qt
