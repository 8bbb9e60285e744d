// zdrhacek: the game on Qt 6 Widgets.
// The opener keeps a QPointer to the dialog, whose class must be complete where it is made.
#include "settings/qt/speed_dialog.h"
#include "settings/qt/speed_dialog_opener.h"
#include "ui/qt/qt_main_window.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#ifdef __linux__
#include <sys/prctl.h>
#endif

int main(int argc, char** argv) {
#ifdef __linux__
    // Let the kernel wake the clock within 50 µs instead of the default 50 µs..
    // slack; a 1 ms game clock needs every tick close to its due time.
    prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
#endif
    QApplication app(argc, argv);

    // Qt's own standard texts (context menus, buttons) in Czech.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Czech, QLocale::CzechRepublic), QStringLiteral("qtbase"),
                     QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    zdrhacek::mdoModule state;
    zdrhacek::qt::QtMainWindow window(state, [&state](QWidget* owner, const QIcon& icon) {
        return std::make_unique<zdrhacek::QtSpeedDialogOpener>(state, owner, icon);
    });
    QObject::connect(&window, &zdrhacek::qt::QtMainWindow::endRequested, &app,
                     [] { QCoreApplication::exit(0); });
    window.showCentred();
    return QApplication::exec();
}
