// Reading the X server's DestroyNotify for the game's own windows.
#include "qt/program/destroyed_windows.h"

#include <QApplication>
#include <QWidget>

#include <cstdio>

#if defined(ZDRHACEK_WITH_XCB)
#include <xcb/xcb.h>
#endif

namespace zdrhacek::qt {

DestroyedWindowFilter::DestroyedWindowFilter(std::function<void(QWidget&)> onDestroyed)
    : onDestroyed_(std::move(onDestroyed)) {
#if defined(ZDRHACEK_WITH_XCB)
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        qApp->installNativeEventFilter(this);
        installed_ = true;
    }
#endif
}

DestroyedWindowFilter::~DestroyedWindowFilter() {
    if (installed_)
        qApp->removeNativeEventFilter(this);
}

bool DestroyedWindowFilter::nativeEventFilter(const QByteArray& eventType, void* message,
                                              qintptr*) {
#if defined(ZDRHACEK_WITH_XCB)
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY)
        return false;
    const auto* destroy = static_cast<const xcb_destroy_notify_event_t*>(message);
    // Qt destroys a window of its own only after the widget has given it up,
    // so a widget that still holds the window has lost it to someone else.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->internalWinId() != destroy->window)
            continue;
        onDestroyed_(*w);
        return false;
    }
    return false;
#else
    (void)eventType;
    (void)message;
    return false;
#endif
}

void handleDestroyedWindow(QWidget& window, const QWidget& mainWindow) {
    if (&window == &mainWindow) {
        std::fputs("zdrhacek: the game's window was destroyed by another X client\n", stderr);
        // Every event loop returns, the outermost with status 1.
        QCoreApplication::exit(1);
        return;
    }
    window.close();
}

} // namespace zdrhacek::qt
