// Ending the program without Qt's platform teardown.
#include "qt/program/platform_end.h"

#include <QGuiApplication>
#include <QString>

#include <cstdio>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace zdrhacek::qt {

bool skipsPlatformTeardown() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void endWithoutTeardown(int status) {
#if defined(__SANITIZE_ADDRESS__)
    // What the sanitizer would check at a normal exit: everything still held
    // by the application is reachable, anything lost is reported.
    __lsan_do_leak_check();
#endif
    std::fflush(nullptr);
    std::_Exit(status);
}

} // namespace zdrhacek::qt
