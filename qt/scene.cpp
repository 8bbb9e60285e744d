// Painting the core's frame crisply at any device pixel ratio, the mouse and the keys, and
// the scene's announcements to assistive technology.
#include "qt/scene.h"

#include "qt/keys.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace zdrhacek::qt {

SceneWidget::SceneWidget(MainWindowCore& core, QWidget* parent) : QWidget(parent), core_(core) {
    const Image& image = core_.Frame();
    frame_ = QImage(reinterpret_cast<const uchar*>(image.pixels.data()), image.width, image.height,
                    image.width * 4, QImage::Format_RGB32);
    setFactor(1);
    setAttribute(Qt::WA_OpaquePaintEvent);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(red(scene::Wall), green(scene::Wall), blue(scene::Wall)));
    setPalette(p);
    setAutoFillBackground(false);
    // The only control of the main window: it has the focus for the keyboard cursor.
    setFocusPolicy(Qt::StrongFocus);
    since_.start();
    announceTimer_.setSingleShot(true);
    connect(&announceTimer_, &QTimer::timeout, this, [this] { announceDue(); });
    frameTimer_.setSingleShot(true);
    frameTimer_.setTimerType(Qt::PreciseTimer);
    connect(&frameTimer_, &QTimer::timeout, this, [this] { core_.FrameDue(); });
    followRefreshRate(QGuiApplication::primaryScreen());
}

void SceneWidget::followRefreshRate(const QScreen* screen) {
    // Repaints go out at most once per refresh of the screen the window is on.
    core_.SetRefreshRate(screen ? screen->refreshRate() : 0);
}

void SceneWidget::frameIn(std::int64_t us) {
    // Whole milliseconds, rounded up: a frame never comes early.
    frameTimer_.start(static_cast<int>((us + 999) / 1000));
}

// Below a device pixel ratio of 1, Qt lays windows out and delivers input at
// the ratio but paints no smaller than one to one: a window of W x H logical
// pixels shows W * ratio x H * ratio device pixels, painted from its logical
// top-left corner at one device pixel per logical pixel. The widget therefore
// works in "paint pixels": device pixels as they are painted, which are the
// device pixels at ratios of 1 and above. The core places the scene in them.
qreal SceneWidget::paintScale() const {
    return std::max<qreal>(1, devicePixelRatioF());
}

QSize SceneWidget::deviceSize() const {
    const qreal ratio = devicePixelRatioF();
    if (ratio >= 1 || isWindow())
        return {static_cast<int>(std::lround(width() * ratio)),
                static_cast<int>(std::lround(height() * ratio))};
    // What the window shows of the widget, painted one to one from its origin.
    const QPoint origin = mapTo(window(), QPoint());
    const QSize shown = window()->size();
    return {static_cast<int>(std::floor(shown.width() * ratio)) - origin.x(),
            static_cast<int>(std::floor(shown.height() * ratio)) - origin.y()};
}

void SceneWidget::setFactor(int k, QPoint origin) {
    factor_ = std::max(1, k);
    const qreal ratio = devicePixelRatioF();
    const scene::DeviceSize size = scene::sceneSize(factor_);
    // A hair below a whole number of logical pixels is that number.
    auto logical = [ratio](int device) {
        return static_cast<int>(std::ceil(device / ratio - 1e-6));
    };
    if (ratio >= 1)
        setFixedSize(logical(size.width), logical(size.height));
    else // the window, from its origin, must show all the widget's paint pixels
        setFixedSize(logical(size.width + origin.x()) - origin.x(),
                     logical(size.height + origin.y()) - origin.y());
}

void SceneWidget::layOut() {
    const QSize device = deviceSize();
    core_.Layout(factor_, device.width(), device.height());
}

void SceneWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

QRect SceneWidget::logicalOf(const scene::Rect& r) const {
    const qreal scale = paintScale();
    // The device rectangle, widened to whole logical pixels.
    const qreal x0 = r.x / scale, y0 = r.y / scale;
    const qreal x1 = (r.x + r.w) / scale, y1 = (r.y + r.h) / scale;
    // QRect's corner points are inclusive: the last pixel is one before x1, y1.
    return QRect(QPoint(static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0))),
                 QPoint(static_cast<int>(std::ceil(x1)) - 1, static_cast<int>(std::ceil(y1)) - 1));
}

QRect SceneWidget::logicalRect(const scene::Rect& sceneRect) const {
    return logicalOf(placement().toDevice(sceneRect));
}

void SceneWidget::invalidate(const scene::Rect& r) {
    // A paint that finds a new layout paints all of it already.
    if (painting_)
        return;
    update(logicalOf(r));
    // Below a ratio of 1 Qt paints one to one (see paintScale) but hands the
    // window system the painted region scaled by the ratio, in the window's
    // coordinates: paint pixels reach the screen only where some updated
    // logical rectangle, so scaled, covers them. Update that rectangle too.
    const qreal ratio = devicePixelRatioF();
    if (ratio >= 1 || isWindow())
        return;
    const QPoint origin = mapTo(window(), QPoint());
    const double x0 = (origin.x() + r.x) / ratio - origin.x();
    const double y0 = (origin.y() + r.y) / ratio - origin.y();
    const double x1 = (origin.x() + r.x + r.w) / ratio - origin.x();
    const double y1 = (origin.y() + r.y + r.h) / ratio - origin.y();
    update(QRect(QPoint(static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0))),
                 QPoint(static_cast<int>(std::ceil(x1)), static_cast<int>(std::ceil(y1)))));
}

QPoint SceneWidget::devicePixel(QPointF position) const {
    const qreal ratio = devicePixelRatioF();
    // The platform delivers device pixel d as d / ratio, which times ratio can
    // come back a hair below d (7 / 1.75 * 1.75 < 7): nudge before rounding down.
    QPointF device = position * ratio + QPointF(1e-6, 1e-6);
    if (ratio < 1 && !isWindow()) {
        // The device pixel in the window, less where the widget's paint pixels start there.
        const QPointF origin = mapTo(window(), QPointF());
        device += origin * ratio - origin;
    }
    return {static_cast<int>(std::floor(device.x())), static_cast<int>(std::floor(device.y()))};
}

int SceneWidget::slotAt(QPointF position) const {
    const QPoint d = devicePixel(position);
    return core_.SlotAt(d.x(), d.y());
}

// Announced only while assistive technology listens, and paced by the core.
// They go out once the handler that made the change has returned (a posted
// call, which a busy event loop still runs, unlike a timer); the timer covers
// the changes that must wait.
bool SceneWidget::announceSoon() {
    if (!QAccessible::isActive())
        return false;
    if (!announceQueued_) {
        announceQueued_ = true;
        QMetaObject::invokeMethod(
            this, [this] { announceDue(); }, Qt::QueuedConnection);
    }
    return true;
}

void SceneWidget::announceIn(std::int64_t ms) {
    announceTimer_.start(static_cast<int>(ms));
}

void SceneWidget::announceDue() {
    announceQueued_ = false;
    core_.AnnounceDue(since_.elapsed());
}

// The scene's accessible interface (qt/accessible.h, installed by the main
// window) has a child for each slot, in slot order.
void SceneWidget::descriptionsChanged(const scene::SlotSet& changed) {
    QAccessibleInterface* sceneInterface = QAccessible::queryAccessibleInterface(this);
    if (!sceneInterface || sceneInterface->childCount() != N)
        return;
    for (int i = 0; i < N; ++i) {
        if (!changed.test(static_cast<std::size_t>(i)))
            continue;
        QAccessibleEvent event(sceneInterface->child(i), QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void SceneWidget::focusSlot(int slot) {
    if (!hasFocus() || !QAccessible::isActive())
        return;
    QAccessibleInterface* sceneInterface = QAccessible::queryAccessibleInterface(this);
    if (!sceneInterface || sceneInterface->childCount() != N)
        return;
    QAccessibleEvent event(sceneInterface->child(slot), QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

void SceneWidget::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    focusSlot(core_.Cursor().Slot());
}

void SceneWidget::keyPressEvent(QKeyEvent* event) {
    if (!core_.KeyDown(gameKey(event->key()), heldModifiers(event->modifiers()),
                       event->isAutoRepeat())) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void SceneWidget::paintEvent(QPaintEvent* event) {
    paint(event->region());
    core_.Painted();
}

void SceneWidget::paint(const QRegion& region) {
    painting_ = true;
    layOut();
    painting_ = false;
    core_.Frame(); // brings the slots and the cue changed since the last paint into frame_
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    const scene::Placement pl = core_.Placement();
    // Device pixels per logical pixel as this painter paints: the ratio, except
    // below 1, where Qt paints some devices (a grab) at one to one.
    const qreal painterScale = painter.deviceTransform().m11();
    if (pl.k == ratio && pl.offsetX == 0 && pl.offsetY == 0) {
        // Whole ratio: Qt's plain image drawing repeats each pixel k x k times.
        // A tick repaints two slots: one rectangle at a time Qt copies their
        // pixels straight; clipped to both at once it would blend them span by
        // span, spread over its thread pool.
        for (const QRect& r : region) {
            if (region.rectCount() > 1)
                painter.setClipRect(r);
            painter.drawImage(r, frame_, r);
        }
        return;
    }
    // Other ratios: paint in device pixels, k per picture pixel, centred, and
    // the margin in the colours that carry the scene on to the edges.
    painter.scale(1 / painterScale, 1 / painterScale);
    // The margin over all the widget paints, also what its window does not show.
    const QSize device =
        deviceSize().expandedTo(QSize(static_cast<int>(std::ceil(width() * painterScale)),
                                      static_cast<int>(std::ceil(height() * painterScale))));
    for (const scene::Fill& f : scene::margins(pl, device.width(), device.height()))
        painter.fillRect(QRect(f.rect.x, f.rect.y, f.rect.w, f.rect.h),
                         QColor(red(f.colour), green(f.colour), blue(f.colour)));
    painter.drawImage(QRect(pl.offsetX, pl.offsetY, scene::Width * pl.k, scene::Height * pl.k),
                      frame_);
}

void SceneWidget::mousePressEvent(QMouseEvent* event) {
    layOut();
    const QPoint d = devicePixel(event->position());
    core_.Press(d.x(), d.y(),
                event->button() == Qt::LeftButton ? MouseButton::Left : MouseButton::Other);
}

void SceneWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    layOut();
    const QPoint d = devicePixel(event->position());
    core_.Press(d.x(), d.y(),
                event->button() == Qt::LeftButton ? MouseButton::Left : MouseButton::Other, 2);
}

void SceneWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    layOut();
    const QPoint d = devicePixel(event->position());
    core_.Release(d.x(), d.y());
}

} // namespace zdrhacek::qt
