// Holding Qt's messages while its platform starts, and the line for a missing display.
#include "qt/platform_start.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace zdrhacek::qt {

namespace {

struct HeldMessage {
    QtMsgType type;
    QByteArray file, function, category;
    int line;
    QString text;
};

QtMessageHandler previousHandler = nullptr;
std::vector<HeldMessage> held;
bool holding = false;
// Which display the platform plugin said it could not reach: "DISPLAY" (X) or
// "WAYLAND_DISPLAY"; empty while none.
std::string refusedDisplay;

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

void passOn(const HeldMessage& m) {
    const QMessageLogContext context(m.file.isEmpty() ? nullptr : m.file.constData(), m.line,
                                     m.function.isEmpty() ? nullptr : m.function.constData(),
                                     m.category.isEmpty() ? nullptr : m.category.constData());
    if (previousHandler)
        previousHandler(m.type, context, m.text);
}

void whileStarting(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (!holding) {
        if (previousHandler)
            previousHandler(type, context, text);
        return;
    }
    // The xcb plugin's and the Wayland plugin's words for a display they cannot reach.
    if (text.contains(QLatin1String("could not connect to display")))
        refusedDisplay = "DISPLAY";
    else if (text.contains(QLatin1String("wl_display")))
        refusedDisplay = "WAYLAND_DISPLAY";
    HeldMessage m{type,
                  QByteArray(context.file),
                  QByteArray(context.function),
                  QByteArray(context.category),
                  context.line,
                  text};
    if (type != QtFatalMsg) {
        held.push_back(std::move(m));
        return;
    }
    // The platform did not start: Qt would abort after this message.
    const bool noVariable = variable("DISPLAY").empty() && variable("WAYLAND_DISPLAY").empty();
    if (noVariable) {
        std::fputs("zdrhacek: no display: set DISPLAY or WAYLAND_DISPLAY, or run under Xvfb\n",
                   stderr);
    } else if (!refusedDisplay.empty()) {
        const std::string line = "zdrhacek: no display: cannot connect to " + refusedDisplay + "=" +
                                 variable(refusedDisplay.c_str()) +
                                 "; set DISPLAY or WAYLAND_DISPLAY, or run under Xvfb\n";
        std::fputs(line.c_str(), stderr);
    } else {
        for (const HeldMessage& h : held)
            passOn(h);
        m.type = QtCriticalMsg; // printed, without the abort
        passOn(m);
    }
    std::fflush(stderr);
    std::_Exit(1);
}

} // namespace

PlatformStartGuard::PlatformStartGuard() {
    holding = true;
    previousHandler = qInstallMessageHandler(whileStarting);
}

void PlatformStartGuard::started() {
    if (!holding)
        return;
    holding = false;
    for (const HeldMessage& m : held)
        passOn(m);
    held.clear();
}

PlatformStartGuard::~PlatformStartGuard() {
    started();
    qInstallMessageHandler(previousHandler);
}

} // namespace zdrhacek::qt
