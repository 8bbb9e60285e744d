// Dropping Qt's messages once the display connection has failed, but the one that says so.
#include "qt/program/lost_display.h"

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

QtMessageHandler previousHandler = nullptr;
bool installed = false;
std::atomic_flag ending = ATOMIC_FLAG_INIT;
#if defined(ZDRHACEK_WITH_XCB)
xcb_connection_t* connection = nullptr;
#endif

// Passes on the line that says the display is gone and ends the process
// with status 1, once: a second thread that comes to say it too waits for
// the end.
[[noreturn]] void endWith(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (ending.test_and_set())
        for (;;)
            pause();
    if (previousHandler)
        previousHandler(type, context, text);
    std::fflush(stderr);
    _exit(1);
}

void afterLoss(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    // Qt's Wayland plugin says it ("The Wayland connection broke ...") and
    // ends the process, from its event thread and from the main thread
    // alike: twice, now and then.
    if (text.startsWith(QLatin1String("The Wayland connection")))
        endWith(type, context, text);
#if defined(ZDRHACEK_WITH_XCB)
    if (connection && xcb_connection_has_error(connection)) {
        // Qt says it ("The X11 connection broke ...") where it notices: in
        // its event loop, and in the Xlib I/O error handler, after which Xlib
        // prints a line or two of its own and both call exit(), whose
        // handlers may meet the dead connection again. The first such line
        // ends the process here; the rest is dropped.
        if (text.startsWith(QLatin1String("The X11 connection broke")))
            endWith(type, context, text);
        return;
    }
#endif
    if (previousHandler)
        previousHandler(type, context, text);
}

} // namespace

LostDisplayMessages::LostDisplayMessages() {
    const QString platform = QGuiApplication::platformName();
#if defined(ZDRHACEK_WITH_XCB)
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (platform == QLatin1String("xcb") && x11 && x11->connection())
        connection = x11->connection();
#endif
    if (!platform.startsWith(QLatin1String("wayland"))
#if defined(ZDRHACEK_WITH_XCB)
        && !connection
#endif
    )
        return;
    previousHandler = qInstallMessageHandler(afterLoss);
    installed = true;
}

LostDisplayMessages::~LostDisplayMessages() {
    if (!installed)
        return;
    qInstallMessageHandler(previousHandler);
    installed = false;
#if defined(ZDRHACEK_WITH_XCB)
    connection = nullptr;
#endif
}

} // namespace zdrhacek::qt
