// zdrhacek: the game on Qt 6 Widgets.
#include "ui/qt/qt_main_window.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// Placeholder until the speed dialog lands.
class NoDialog : public zdrhacek::SpeedDialogOpener {
public:
    void Load() override {}
    void ShowModal() override {}
    void Hide() override {}
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);

    // Qt's own standard texts (context menus, buttons) in Czech.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Czech, QLocale::CzechRepublic), QStringLiteral("qtbase"),
                     QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    zdrhacek::mdoModule state;
    zdrhacek::qt::QtMainWindow window(state, [](QWidget*, const QIcon&) {
        return std::make_unique<NoDialog>();
    });
    QObject::connect(&window, &zdrhacek::qt::QtMainWindow::endRequested, &app,
                     [] { QCoreApplication::exit(0); });
    window.showCentred();
    return QApplication::exec();
}
