// Dropping Qt's messages after the X connection has failed, but the one that says so.
#include "qt/program/lost_display.h"

#include <QGuiApplication>
#include <QString>
#include <QtGlobal>

#if defined(ZDRHACEK_WITH_XCB)
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>
#endif

namespace zdrhacek::qt {

namespace {

#if defined(ZDRHACEK_WITH_XCB)
QtMessageHandler previousHandler = nullptr;
xcb_connection_t* connection = nullptr;

void afterLoss(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (connection && xcb_connection_has_error(connection) &&
        !text.startsWith(QLatin1String("The X11 connection broke")))
        return;
    if (previousHandler)
        previousHandler(type, context, text);
}
#endif

} // namespace

LostDisplayMessages::LostDisplayMessages() {
#if defined(ZDRHACEK_WITH_XCB)
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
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
    qInstallMessageHandler(previousHandler);
    connection = nullptr;
#endif
}

} // namespace zdrhacek::qt
