// The Qt main window: frame, menu bar, message boxes, activation and the game host.
#include "qt/main_window.h"

#include "logic/game/texts.h"
#include "logic/pictures/embedded.h"
#include "qt/text.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QShortcut>

namespace zdrhacek::qt {

namespace {

QPixmap pixmap(const IndexedImage& icon) {
    const Image rgb = icon.toRgb();
    return QPixmap::fromImage(QImage(reinterpret_cast<const uchar*>(rgb.pixels.data()), rgb.width,
                                     rgb.height, rgb.width * 4, QImage::Format_RGB32)
                                  .copy());
}

} // namespace

QtMainWindow::QtMainWindow(GameState& state, SpeedDialogFactory dialogs,
                           const ClockFactory& clocks)
    : state_(state), pictures_(embeddedPictures()), clock_(clocks([this] { tick(); })),
      game_(state_, *this), activation_(game_), closeUnderBox_(*this, [this] { End(); }) {
    setObjectName("mainWindow");
    setWindowTitle(fromUtf8(texts::Title));
    icon_.addPixmap(pixmap(pictures_.icon16));
    icon_.addPixmap(pixmap(pictures_.icon32));
    setWindowIcon(icon_);
    // A close button and no minimise or maximise button.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);

    scene_ = new SceneWidget(
        pictures_, [this](int slot) { game_.Okna_Click(static_cast<std::int16_t>(slot)); });
    setCentralWidget(scene_);
    scene_->setFocus(); // the keyboard cursor's keys go to the scene

    dialogOpener_ = dialogs(this, icon_);
    menus_ = std::make_unique<MenuCommands>(game_, *dialogOpener_);
    buildMenus();
    // The client area below the menu bar is exactly the scene; fixed before showing.
    setFixedSize(scene::Width, menuBar()->sizeHint().height() + scene::Height);

    qApp->installEventFilter(this);
    game_.Form_Load();
}

QtMainWindow::~QtMainWindow() {
    qApp->removeEventFilter(this);
}

void QtMainWindow::buildMenus() {
    QMenu* menus[kMenuTree.size()] = {};
    for (std::size_t i = 0; i < kMenuTree.size(); ++i) {
        const MenuItem& item = kMenuTree[i];
        if (item.menu < 0) {
            menus[i] = menuBar()->addMenu(fromUtf8(item.caption));
            menus[i]->setObjectName(QString::fromLatin1(item.name.data(), item.name.size()));
            actions_[i] = menus[i]->menuAction();
            continue;
        }
        QAction* a = menus[item.menu]->addAction(fromUtf8(item.caption));
        a->setObjectName(QString::fromLatin1(item.name.data(), item.name.size()));
        if (!item.shortcut.empty())
            a->setShortcut(QKeySequence(fromUtf8(item.shortcut), QKeySequence::PortableText));
        const Command command = item.command;
        connect(a, &QAction::triggered, this, [this, command] { menus_->Run(command); });
        actions_[i] = a;
    }
}

QAction* QtMainWindow::action(Command command) const {
    for (std::size_t i = 0; i < kMenuTree.size(); ++i)
        if (kMenuTree[i].command == command && command != Command::None)
            return actions_[i];
    return nullptr;
}

void QtMainWindow::showCentred() {
    show();
    // Wayland leaves placement to the compositor; elsewhere centre the frame,
    // whose size is known only once the window is shown.
    if (QGuiApplication::platformName() != QLatin1String("wayland")) {
        if (QScreen* screen = this->screen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
}

bool QtMainWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type == QEvent::WindowActivate || type == QEvent::Hide) && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        if (w->isWindow()) {
            using W = ActivationTracker::Window;
            const W which = w == this                            ? W::Main
                            : w == dialogOpener_->DialogWindow() ? W::SpeedDialog
                                                                 : W::Other;
            if (type == QEvent::WindowActivate)
                activation_.Activated(which);
            else
                activation_.Hidden(which);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void QtMainWindow::tick() {
    // The game restarts the clock's count halfway through its tick handler:
    // the scene's repaint requests wait until the handler is done, so that
    // the count restarts as soon after the wake-up as it can.
    holdRedraw_ = true;
    game_.Presun_Timer();
    holdRedraw_ = false;
    if (redrawHeld_)
        Prekreslit();
}

void QtMainWindow::Prekreslit() {
    redrawHeld_ = holdRedraw_;
    if (!redrawHeld_)
        scene_->show(scene::slotViews(state_));
}

void QtMainWindow::MsgBox(std::string_view text, MsgBoxStyle style, std::string_view title) {
    // The box shows over the scene as it stands.
    holdRedraw_ = false;
    if (redrawHeld_)
        Prekreslit();
    const QMessageBox::Icon icon = style == MsgBoxStyle::Critical      ? QMessageBox::Critical
                                   : style == MsgBoxStyle::Information ? QMessageBox::Information
                                                                       : QMessageBox::NoIcon;
    // One box, given its icon, title and text for every showing: under X each
    // QMessageBox that is made, shown and destroyed keeps about 1.7 kB for
    // good (a bare Qt program does the same), and at the fastest speed the
    // escape message comes several times a second. One kept box costs nothing
    // more after its first showing.
    auto makeBox = [this] {
        auto b = std::make_unique<QMessageBox>(this);
        b->setTextFormat(Qt::PlainText);
        b->setStandardButtons(QMessageBox::Ok);
        addShortcutsForOpenBox(*b);
        return b;
    };
    if (!box_)
        box_ = makeBox();
    std::unique_ptr<QMessageBox> inner;
    QMessageBox* box = box_.get();
    if (box->isVisible()) { // a box within a box (no command opens one): one of its own
        inner = makeBox();
        box = inner.get();
    }
    // Setting the icon fetches the style's picture again, even the same one:
    // under X about 1.5 ms, most of what an escape's box costs at 1 ms.
    if (box->icon() != icon)
        box->setIcon(icon);
    box->setWindowTitle(fromUtf8(title));
    box->setText(fromUtf8Lines(text));
    // Closing the blocked main window ends the program, as it does unblocked.
    const bool wasArmed = closeUnderBox_.armed();
    closeUnderBox_.setArmed(true);
    box->exec();
    closeUnderBox_.setArmed(wasArmed);
}

void QtMainWindow::addShortcutsForOpenBox(QWidget& box) {
    for (const MenuItem& item : kMenuTree) {
        if (!RunsWhileMessageBoxOpen(item.command) || item.shortcut.empty())
            continue;
        // An application shortcut: the window system may leave the keyboard
        // with the blocked main window, whose own shortcuts Qt then ignores.
        auto* shortcut =
            new QShortcut(QKeySequence(fromUtf8(item.shortcut), QKeySequence::PortableText), &box);
        shortcut->setContext(Qt::ApplicationShortcut);
        const Command command = item.command;
        auto run = [this, command] { menus_->Run(command); };
        connect(shortcut, &QShortcut::activated, this, run);
        // Should the menu's own shortcut match too, the key still runs the command.
        connect(shortcut, &QShortcut::activatedAmbiguously, this, run);
    }
}

void QtMainWindow::SetPauseCaption(std::string_view caption) {
    action(Command::Pause)->setText(fromUtf8(caption));
}

double QtMainWindow::Random() {
    return random_.next();
}

void QtMainWindow::Reseed() {
    random_.reseedFromClock();
}

void QtMainWindow::End() {
    emit endRequested();
}

} // namespace zdrhacek::qt
