// Painting the scene crisply at any device pixel ratio, the slot hit test, keyboard play and
// the scene's announcements to assistive technology.
#include "qt/scene_widget.h"

#include "qt/scene_accessible.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace zdrhacek::qt {

SceneWidget::SceneWidget(const PictureSet& pictures, std::function<void(int)> onSlotClick,
                         QWidget* parent)
    : QWidget(parent), onSlotClick_(std::move(onSlotClick)), scene_(pictures) {
    const Image& image = scene_.image();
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
    SceneAccessible::installFactory();
    since_.start();
    announceTimer_.setSingleShot(true);
    connect(&announceTimer_, &QTimer::timeout, this, [this] { announceDue(); });
}

// Below a device pixel ratio of 1, Qt lays windows out and delivers input at
// the ratio but paints no smaller than one to one: a window of W x H logical
// pixels shows W * ratio x H * ratio device pixels, painted from its logical
// top-left corner at one device pixel per logical pixel. The widget therefore
// works in "paint pixels": device pixels as they are painted, which are the
// device pixels at ratios of 1 and above.
qreal SceneWidget::paintScale() const {
    return std::max<qreal>(1, devicePixelRatioF());
}

QRect SceneWidget::logicalRect(const scene::Rect& sceneRect) const {
    const scene::Rect r = placement().toDevice(sceneRect);
    const qreal scale = paintScale();
    // The device rectangle, widened to whole logical pixels.
    const qreal x0 = r.x / scale, y0 = r.y / scale;
    const qreal x1 = (r.x + r.w) / scale, y1 = (r.y + r.h) / scale;
    // QRect's corner points are inclusive: the last pixel is one before x1, y1.
    return QRect(QPoint(static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0))),
                 QPoint(static_cast<int>(std::ceil(x1)) - 1, static_cast<int>(std::ceil(y1)) - 1));
}

void SceneWidget::updateScene(const scene::Rect& sceneRect) {
    update(logicalRect(sceneRect));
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
    auto logical = [ratio](int device) { return static_cast<int>(std::ceil(device / ratio - 1e-6)); };
    if (ratio >= 1)
        setFixedSize(logical(size.width), logical(size.height));
    else // the window, from its origin, must show all the widget's paint pixels
        setFixedSize(logical(size.width + origin.x()) - origin.x(),
                     logical(size.height + origin.y()) - origin.y());
}

scene::Placement SceneWidget::placement() const {
    const QSize device = deviceSize();
    return scene::place(factor_, device.width(), device.height());
}

void SceneWidget::show(const scene::SlotViews& views) {
    const scene::SlotSet changed = scene_.show(views);
    if (changed.none())
        return;
    for (int i = 0; i < N; ++i)
        if (changed.test(static_cast<std::size_t>(i)))
            updateScene(scene::SlotRects[i]);
    // Announced only while assistive technology listens, and paced: a few
    // announcements per slot and second however fast the clock runs. They go
    // out once the handler that made the change has returned (a posted call,
    // which a busy event loop still runs, unlike a timer); the timer covers
    // the last changes when the clock stops.
    if (!QAccessible::isActive())
        return;
    announcer_.Changed(changed);
    if (!announceQueued_) {
        announceQueued_ = true;
        QMetaObject::invokeMethod(
            this, [this] { announceDue(); }, Qt::QueuedConnection);
    }
}

void SceneWidget::announceDue() {
    announceQueued_ = false;
    announce(announcer_.Due(since_.elapsed()));
    const std::int64_t next = announcer_.NextDueIn(since_.elapsed());
    if (next >= 0)
        announceTimer_.start(static_cast<int>(next));
    else
        announceTimer_.stop();
}

void SceneWidget::announce(const scene::SlotSet& changed) {
    if (changed.none())
        return;
    auto* sceneInterface =
        dynamic_cast<SceneAccessible*>(QAccessible::queryAccessibleInterface(this));
    if (!sceneInterface)
        return;
    for (int i = 0; i < N; ++i) {
        if (!changed.test(static_cast<std::size_t>(i)))
            continue;
        QAccessibleEvent event(sceneInterface->child(i), QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void SceneWidget::announceFocus() {
    if (!hasFocus() || !QAccessible::isActive())
        return;
    auto* sceneInterface =
        dynamic_cast<SceneAccessible*>(QAccessible::queryAccessibleInterface(this));
    if (!sceneInterface)
        return;
    QAccessibleEvent event(sceneInterface->child(cursor_.Slot()), QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

void SceneWidget::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    announceFocus();
}

void SceneWidget::cursorMoved(int from) {
    if (cursor_.CueShown()) {
        updateScene(scene::cueBounds(from));
        updateScene(scene::cueBounds(cursor_.Slot()));
    }
    announceFocus();
}

void SceneWidget::moveCursorTo(int slot) {
    const int from = cursor_.Slot();
    if (cursor_.MoveTo(slot))
        cursorMoved(from);
}

void SceneWidget::keyPressEvent(QKeyEvent* event) {
    SceneKey key = SceneKey::None;
    switch (event->key()) {
    case Qt::Key_Left:
        key = SceneKey::Left;
        break;
    case Qt::Key_Right:
        key = SceneKey::Right;
        break;
    case Qt::Key_Up:
        key = SceneKey::Up;
        break;
    case Qt::Key_Down:
        key = SceneKey::Down;
        break;
    case Qt::Key_Home:
        key = SceneKey::Home;
        break;
    case Qt::Key_End:
        key = SceneKey::End;
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        key = SceneKey::Press;
        break;
    default:
        break;
    }
    const bool menuModifier =
        event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const int from = cursor_.Slot();
    const KeyOutcome outcome = cursor_.Key(key, menuModifier);
    if (!outcome.handled) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    if (outcome.cueChanged)
        updateScene(scene::cueBounds(cursor_.Slot()));
    if (outcome.moved)
        cursorMoved(from);
    if (outcome.click >= 0)
        onSlotClick_(outcome.click);
}

const Image& SceneWidget::image() const {
    return scene_.image();
}

void SceneWidget::paintEvent(QPaintEvent* event) {
    const QColor cueColour(red(scene::CueColour), green(scene::CueColour), blue(scene::CueColour));
    scene_.image(); // brings the slots changed since the last paint into frame_
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    const scene::Placement pl = placement();
    // Device pixels per logical pixel as this painter paints: the ratio, except
    // below 1, where Qt paints some devices (a grab) at one to one.
    const qreal painterScale = painter.deviceTransform().m11();
    if (pl.k == ratio && pl.offsetX == 0 && pl.offsetY == 0) {
        // Whole ratio: Qt's plain image drawing repeats each pixel k x k times.
        // A tick repaints two slots: one rectangle at a time Qt copies their
        // pixels straight; clipped to both at once it would blend them span by
        // span, spread over its thread pool.
        const QRegion& region = event->region();
        for (const QRect& r : region) {
            if (region.rectCount() > 1)
                painter.setClipRect(r);
            painter.drawImage(r, frame_, r);
        }
        if (cursor_.CueShown()) {
            painter.setClipping(false);
            for (const scene::Rect& r : scene::cueSides(cursor_.Slot()))
                painter.fillRect(QRect(r.x, r.y, r.w, r.h), cueColour);
        }
        return;
    }
    // Other ratios: paint in device pixels, k per picture pixel, centred, and
    // the margin in the colours that carry the scene on to the edges.
    painter.scale(1 / painterScale, 1 / painterScale);
    // The margin over all the widget paints, also what its window does not show.
    const QSize device = deviceSize().expandedTo(
        QSize(static_cast<int>(std::ceil(width() * painterScale)),
              static_cast<int>(std::ceil(height() * painterScale))));
    for (const scene::Fill& f : scene::margins(pl, device.width(), device.height()))
        painter.fillRect(QRect(f.rect.x, f.rect.y, f.rect.w, f.rect.h),
                         QColor(red(f.colour), green(f.colour), blue(f.colour)));
    painter.drawImage(QRect(pl.offsetX, pl.offsetY, scene::Width * pl.k, scene::Height * pl.k),
                      frame_);
    if (cursor_.CueShown())
        for (const scene::Rect& side : scene::cueSides(cursor_.Slot())) {
            const scene::Rect r = pl.toDevice(side);
            painter.fillRect(QRect(r.x, r.y, r.w, r.h), cueColour);
        }
}

int SceneWidget::slotAt(QPointF position) const {
    const qreal ratio = devicePixelRatioF();
    const scene::Placement pl = placement();
    // The platform delivers device pixel d as d / ratio, which times ratio can
    // come back a hair below d (7 / 1.75 * 1.75 < 7): nudge before rounding down.
    QPointF device = position * ratio + QPointF(1e-6, 1e-6);
    if (ratio < 1 && !isWindow()) {
        // The device pixel in the window, less where the widget's paint pixels start there.
        const QPointF origin = mapTo(window(), QPointF());
        device += origin * ratio - origin;
    }
    return pl.slotAt(static_cast<int>(std::floor(device.x())),
                     static_cast<int>(std::floor(device.y())));
}

void SceneWidget::mousePressEvent(QMouseEvent* event) {
    const int slot = slotAt(event->position());
    const int from = cursor_.Slot();
    // The mouse in use: the focus cue hides, and the cursor goes on from the slot pressed.
    if (cursor_.MousePressed(slot))
        updateScene(scene::cueBounds(from));
    if (cursor_.Slot() != from)
        announceFocus();
    if (event->button() == Qt::LeftButton)
        clicks_.Press(slot);
}

void SceneWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    if (cursor_.MousePressed(slotAt(event->position())))
        update();
    if (event->button() == Qt::LeftButton)
        clicks_.DoubleClick();
}

void SceneWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const int slot = clicks_.Release(slotAt(event->position()));
    if (slot >= 0)
        onSlotClick_(slot);
}

} // namespace zdrhacek::qt
