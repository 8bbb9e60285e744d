// The Qt main window: frame, menu bar, message boxes, activation and the front end's operations.
#include "qt/main_window.h"

#include "logic/game/texts.h"
#include "logic/pictures/embedded.h"
#include "qt/accessible.h"
#include "qt/keys.h"
#include "qt/text.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace zdrhacek::qt {

namespace {

QPixmap pixmap(const IndexedImage& icon) {
    const Image rgb = icon.toRgb();
    return QPixmap::fromImage(QImage(reinterpret_cast<const uchar*>(rgb.pixels.data()), rgb.width,
                                     rgb.height, rgb.width * 4, QImage::Format_RGB32)
                                  .copy());
}

} // namespace

MainWindow::MainWindow(GameState& state, SpeedDialogFactory dialogs, const ClockFactory& clocks,
                       PictureSet pictures)
    : state_(state), pictures_(std::move(pictures)), clock_(clocks([this] { core_.Tick(); })),
      core_(state_, *this, pictures_), closeUnderBox_(*this, [this] { core_.CloseRequested(); }) {
    setObjectName("mainWindow");
    setWindowTitle(fromUtf8(texts::Title));
    icon_.addPixmap(pixmap(pictures_.icon16));
    icon_.addPixmap(pixmap(pictures_.icon32));
    setWindowIcon(icon_);
    // A close button and no minimise or maximise button.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);

    SceneAccessible::installFactory(); // what assistive technology sees of the scene
    scene_ = new SceneWidget(core_);
    setCentralWidget(scene_);
    scene_->setFocus(); // the keyboard cursor's keys go to the scene

    dialogWindow_ = dialogs(this, icon_, core_);
    buildMenus();
    // The client area below the menu bar holds the scene at the screen's whole
    // factor; fixed before showing. The frame is known only once shown.
    fitToScreen(QSize());

    qApp->installEventFilter(this);
    core_.Start();
}

MainWindow::~MainWindow() {
    qApp->removeEventFilter(this);
}

void MainWindow::buildMenus() {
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
        if (!item.shortcut.empty()) {
            // Shown in the menu and told to assistive technology; the key
            // itself is the core's (gameShortcut takes it before Qt's shortcut
            // map is asked), so the action's own binding is narrowed to its
            // menu, where it never matches first.
            a->setShortcut(QKeySequence(fromUtf8(item.shortcut), QKeySequence::PortableText));
            a->setShortcutContext(Qt::WidgetShortcut);
        }
        const Command command = item.command;
        connect(a, &QAction::triggered, this, [this, command] { core_.RunCommand(command); });
        actions_[i] = a;
    }
}

QAction* MainWindow::action(Command command) const {
    for (std::size_t i = 0; i < kMenuTree.size(); ++i)
        if (kMenuTree[i].command == command && command != Command::None)
            return actions_[i];
    return nullptr;
}

void MainWindow::fitToScreen(QSize frame) {
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const qreal ratio = scene_->devicePixelRatioF();
    const int menu = menuBar()->sizeHint().height();
    int k = 1;
    if (screen) {
        // In device pixels: the work area rounded down, the chrome around the scene rounded up.
        const QRect area = screen->availableGeometry();
        const scene::DeviceSize available{static_cast<int>(std::floor(area.width() * ratio)),
                                          static_cast<int>(std::floor(area.height() * ratio))};
        // The menu bar is painted no smaller than one to one (see SceneWidget::paintScale).
        const scene::DeviceSize chrome{
            static_cast<int>(std::ceil(frame.width() * ratio)),
            static_cast<int>(std::ceil(frame.height() * ratio + menu * std::max<qreal>(1, ratio)))};
        k = scene::windowFactor(ratio, available, chrome);
    }
    if (k != scene_->factor() || size() != QSize(scene_->width(), menu + scene_->height())) {
        scene_->setFactor(k, QPoint(0, menu));
        setFixedSize(scene_->width(), menu + scene_->height());
    }
}

void MainWindow::showCentred() {
    show();
    if (QWindow* window = windowHandle()) {
        scene_->followRefreshRate(window->screen());
        connect(window, &QWindow::screenChanged, scene_, &SceneWidget::followRefreshRate,
                Qt::UniqueConnection);
    }
    // Wayland leaves placement to the compositor.
    if (QGuiApplication::platformName() == QLatin1String("wayland"))
        return;
    QScreen* screen = this->screen();
    if (!screen)
        return;
    // The frame's size is known only now: a factor whose window with this
    // frame does not fit the work area falls back.
    fitToScreen(frameGeometry().size() - size());
    // Centred in the work area; where the window is larger, its top left at the
    // area's, so that the caption and the menus stay on the screen.
    const QRect area = screen->availableGeometry();
    QRect frame = frameGeometry();
    frame.setSize(size() + (frame.size() - geometry().size()));
    frame.moveCenter(area.center());
    frame.moveLeft(std::max(frame.left(), area.left()));
    frame.moveTop(std::max(frame.top(), area.top()));
    move(frame.topLeft());
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type == QEvent::ShortcutOverride || type == QEvent::KeyPress) &&
        gameShortcut(watched, event))
        return true;
    // The speed dialog reports its own activation; the main window's is
    // told here, and every other window's (boxes, menus) counts for nothing.
    if (type == QEvent::WindowActivate && watched == this)
        core_.Activated(ActivationTracker::Window::Main);
    return QMainWindow::eventFilter(watched, event);
}

bool MainWindow::gameShortcut(QObject* watched, QEvent* event) {
    auto* key = static_cast<QKeyEvent*>(event);
    const Key k = gameKey(key->key());
    const Modifiers held = heldModifiers(key->modifiers());
    if (ShortcutCommand(k, held) == Command::None)
        return false;
    // Qt asks the window with the keyboard first (the override event), even
    // one that a modal window blocks and whose key press it then drops; the
    // key press that follows, to the window or to its focused control, is
    // the same key and only used up.
    const std::pair<int, quint64> press{key->key(), key->timestamp()};
    if (event->type() == QEvent::ShortcutOverride) {
        if (!watched->isWindowType())
            return false;
        shortcutRun_ = press;
        key->accept();
        core_.KeyDown(k, held, key->isAutoRepeat(), false);
        return true;
    }
    if (shortcutRun_ != press)
        core_.KeyDown(k, held, key->isAutoRepeat(), false);
    shortcutRun_ = {0, 0};
    return true;
}

scene::Rect MainWindow::MainWindowFrame() const {
    const QRect f = frameGeometry();
    return {f.x(), f.y(), f.width(), f.height()};
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The program ends, or (under the speed dialog) nothing happens: never
    // does the window close by itself.
    event->ignore();
    core_.CloseRequested();
}

void MainWindow::MsgBox(std::string_view text, MsgBoxStyle style, std::string_view title) {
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
        bindBlockedWindowKeys(*b, core_);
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
    // Setting the icon fetches the style's picture again, even the same one,
    // from the icon theme: where the theme's cache is missing or stale, about
    // 1 ms under X, at every escape.
    if (box->icon() != icon)
        box->setIcon(icon);
    // Setting the text lays the box out again, even for the same text: at
    // every escape, the same text. Only a new one is set.
    const QString boxTitle = fromUtf8(title), boxText = fromUtf8Lines(text);
    if (box->windowTitle() != boxTitle)
        box->setWindowTitle(boxTitle);
    if (box->text() != boxText)
        box->setText(boxText);
    // Closing the blocked main window ends the program, as it does unblocked.
    const bool wasArmed = closeUnderBox_.armed();
    closeUnderBox_.setArmed(true);
    box->exec();
    closeUnderBox_.setArmed(wasArmed);
}

void MainWindow::SetPauseCaption(std::string_view caption) {
    action(Command::Pause)->setText(fromUtf8(caption));
}

void MainWindow::End() {
    emit endRequested();
}

} // namespace zdrhacek::qt
