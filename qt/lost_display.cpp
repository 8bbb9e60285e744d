// Dropping Qt's messages after the X connection has failed, but the one that says so.
#include "qt/lost_display.h"

#include <QGuiApplication>
#include <QString>
#include <QtGlobal>

#include <atomic>
#include <cstdio>

#include <unistd.h>

#if defined(ZDRHACEK_WITH_XCB)
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>
#endif

namespace zdrhacek::qt {

namespace {

#if defined(ZDRHACEK_WITH_XCB)
// Qt's message handler is a plain function without user data, so the guard's state lives here, for
// one guard at a time.
QtMessageHandler previousHandler = nullptr;
xcb_connection_t* connection = nullptr;

std::atomic_flag ending = ATOMIC_FLAG_INIT;

void afterLoss(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (!connection || !xcb_connection_has_error(connection)) {
        if (previousHandler)
            previousHandler(type, context, text);
        return;
    }
    // Qt says it ("The X11 connection broke ...") where it notices: in its
    // event loop, and in the Xlib I/O error handler, after which Xlib prints
    // a line or two of its own and both call exit(), whose handlers may meet
    // the dead connection again. The first such line ends the process here.
    if (!text.startsWith(QLatin1String("The X11 connection broke")))
        return;
    if (ending.test_and_set()) // another thread is ending it
        for (;;)
            pause();
    if (previousHandler)
        previousHandler(type, context, text);
    std::fflush(stderr);
    _exit(1);
}
#endif

} // namespace

LostDisplayMessages::LostDisplayMessages() {
#if defined(ZDRHACEK_WITH_XCB)
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    // Leaving here keeps `connection` null, which tells the destructor there is no handler to take
    // out.
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !x11 || !x11->connection())
        return;
    connection = x11->connection();
    previousHandler = qInstallMessageHandler(afterLoss);
#endif
}

LostDisplayMessages::~LostDisplayMessages() {
#if defined(ZDRHACEK_WITH_XCB)
    if (!connection)
        return;
    // Guards that replace the handler must end in reverse order, as GameApplication's members do.
    qInstallMessageHandler(previousHandler);
    connection = nullptr;
#endif
}

} // namespace zdrhacek::qt
