// The game as a program.
#include "qt/program/game_application.h"

#include "qt/speed_dialog.h"

#include <QLibraryInfo>
#include <QLocale>

namespace zdrhacek::qt {

namespace {

// Settings that must be in place before the application exists.
int& beforeQt(int& argc) {
    // With MIT-SHM (the default of Qt's X11 backend) every paint of the scene
    // ends in a GetInputFocus round trip to the X server, to know when the
    // server is done with the shared image; at a 1 ms clock that round trip is
    // what makes ticks come late. Without it Qt sends the pixels in the request
    // and waits for nothing. Read by the X11 backend alone; a value the user set
    // stays.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    return argc;
}

} // namespace

GameApplication::GameApplication(int& argc, char** argv, ClockFactory clocks)
    : app_(beforeQt(argc), argv) {
    platformStart_.started();
    // Wayland finds the window's icon and entry through the desktop file's name.
    QGuiApplication::setDesktopFileName(QLatin1String(ZDRHACEK_APP_ID));

    // Qt's own standard texts (context menus, buttons) in Czech.
    if (qtTexts_.load(QLocale(QLocale::Czech, QLocale::CzechRepublic), QStringLiteral("qtbase"),
                      QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts_);

    window_ = std::make_unique<MainWindow>(state_, makeSpeedDialog, std::move(clocks));
    QObject::connect(window_.get(), &MainWindow::endRequested, &app_,
                     [] { QCoreApplication::exit(0); });
    destroyedWindows_ = std::make_unique<DestroyedWindowFilter>(
        [this](QWidget& lost) { handleDestroyedWindow(lost, *window_); });
}

void GameApplication::show() {
    window_->showCentred();
}

int GameApplication::exec() {
    return QApplication::exec();
}

int GameApplication::run() {
    show();
    return exec();
}

} // namespace zdrhacek::qt
