// zdrhacek: the game on Qt 6 Widgets.
#include "qt/main_window.h"
#include "qt/platform_start.h"
#include "qt/speed_dialog_opener.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char** argv) {
    // Without a display: one line and status 1, instead of Qt's abort.
    zdrhacek::qt::PlatformStartGuard platformStart;
    QApplication app(argc, argv);
    platformStart.started();
    // Wayland finds the window's icon and entry through the desktop file's name.
    QGuiApplication::setDesktopFileName(QLatin1String(ZDRHACEK_APP_ID));

    // Qt's own standard texts (context menus, buttons) in Czech.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Czech, QLocale::CzechRepublic), QStringLiteral("qtbase"),
                     QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    zdrhacek::GameState state;
    zdrhacek::qt::QtMainWindow window(state, [&state](QWidget* owner, const QIcon& icon) {
        return std::make_unique<zdrhacek::QtSpeedDialogOpener>(state, owner, icon);
    });
    QObject::connect(&window, &zdrhacek::qt::QtMainWindow::endRequested, &app,
                     [] { QCoreApplication::exit(0); });
    window.showCentred();
    return QApplication::exec();
}
