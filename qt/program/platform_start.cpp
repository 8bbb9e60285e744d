// Holding Qt's messages while its platform starts, and the line for a missing display.
#include "qt/program/platform_start.h"

#include "qt/program/command_line.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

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
// The displays that the platform plugins said they could not reach, in the
// order Qt tried them: "DISPLAY" (X), "WAYLAND_DISPLAY".
std::vector<std::string> refusedDisplays;

// What is written straight to the standard error while the platform starts:
// libwayland, for one, prints its own line when XDG_RUNTIME_DIR is not set.
// It goes to a temporary file and is passed on once the start has succeeded.
std::FILE* capturedStderr = nullptr;
int savedStderr = -1;

void captureStderr() {
    if (fcntl(STDERR_FILENO, F_GETFD) < 0) // no standard error to hold back
        return;
    std::fflush(stderr);
    capturedStderr = std::tmpfile();
    if (!capturedStderr)
        return;
    savedStderr = dup(STDERR_FILENO);
    if (savedStderr < 0 || dup2(fileno(capturedStderr), STDERR_FILENO) < 0) {
        if (savedStderr >= 0)
            close(savedStderr);
        std::fclose(capturedStderr);
        capturedStderr = nullptr;
        savedStderr = -1;
    }
}

// Puts the standard error back, and passes on what was written to it meanwhile.
void releaseStderr(bool passOnCaptured) {
    if (!capturedStderr)
        return;
    std::fflush(stderr);
    dup2(savedStderr, STDERR_FILENO);
    close(savedStderr);
    if (passOnCaptured) {
        std::rewind(capturedStderr);
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, capturedStderr)) > 0;)
            std::fwrite(buffer, 1, n, stderr);
        std::fflush(stderr);
    }
    std::fclose(capturedStderr);
    capturedStderr = nullptr;
    savedStderr = -1;
}

void refused(const char* variable) {
    for (const std::string& v : refusedDisplays)
        if (v == variable)
            return;
    refusedDisplays.emplace_back(variable);
}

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
        refused("DISPLAY");
    else if (text.contains(QLatin1String("wl_display")))
        refused("WAYLAND_DISPLAY");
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
    // The displays named in the environment that refused; when Qt tried only
    // displays that are not named (DISPLAY unset, say), those.
    std::vector<std::string> named, all;
    for (const std::string& v : refusedDisplays) {
        all.push_back(v + "=" + variable(v.c_str()));
        if (!variable(v.c_str()).empty())
            named.push_back(all.back());
    }
    if (noVariable) {
        releaseStderr(false);
        std::fputs(command_line::noDisplay(terminal(), {}).c_str(), stderr);
    } else if (!all.empty()) {
        releaseStderr(false);
        std::fputs(command_line::noDisplay(terminal(), named.empty() ? all : named).c_str(),
                   stderr);
    } else {
        releaseStderr(true);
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
    captureStderr();
    previousHandler = qInstallMessageHandler(whileStarting);
}

void PlatformStartGuard::started() {
    if (!holding)
        return;
    holding = false;
    releaseStderr(true);
    for (const HeldMessage& m : held)
        passOn(m);
    held.clear();
}

PlatformStartGuard::~PlatformStartGuard() {
    started();
    qInstallMessageHandler(previousHandler);
}

} // namespace zdrhacek::qt
