// Painting the scene crisply at any device pixel ratio, and the slot hit test.
#include "qt/scene_widget.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace zdrhacek::qt {

SceneWidget::SceneWidget(const PictureSet& pictures, std::function<void(int)> onSlotClick,
                         QWidget* parent)
    : QWidget(parent), onSlotClick_(std::move(onSlotClick)), scene_(pictures) {
    const Image& image = scene_.image();
    frame_ = QImage(reinterpret_cast<const uchar*>(image.pixels.data()), image.width, image.height,
                    image.width * 4, QImage::Format_RGB32);
    setFixedSize(scene::Width, scene::Height);
    setAttribute(Qt::WA_OpaquePaintEvent);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(red(scene::Wall), green(scene::Wall), blue(scene::Wall)));
    setPalette(p);
    setAutoFillBackground(false);
}

QSize SceneWidget::deviceSize() const {
    const qreal ratio = devicePixelRatioF();
    return {static_cast<int>(std::lround(width() * ratio)),
            static_cast<int>(std::lround(height() * ratio))};
}

scene::Placement SceneWidget::placement() const {
    const QSize device = deviceSize();
    return scene::place(devicePixelRatioF(), device.width(), device.height());
}

void SceneWidget::show(const scene::SlotViews& views) {
    const scene::SlotSet changed = scene_.show(views);
    if (changed.none())
        return;
    const scene::Placement pl = placement();
    const qreal ratio = devicePixelRatioF();
    for (int i = 0; i < N; ++i) {
        if (!changed.test(static_cast<std::size_t>(i)))
            continue;
        const scene::Rect r = pl.toDevice(scene::SlotRects[i]);
        // The slot's device rectangle, widened to whole logical pixels.
        const qreal x0 = r.x / ratio, y0 = r.y / ratio;
        const qreal x1 = (r.x + r.w) / ratio, y1 = (r.y + r.h) / ratio;
        // QRect's corner points are inclusive: the last pixel is one before x1, y1.
        update(QRect(
            QPoint(static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0))),
            QPoint(static_cast<int>(std::ceil(x1)) - 1, static_cast<int>(std::ceil(y1)) - 1)));
    }
}

const Image& SceneWidget::image() const {
    return scene_.image();
}

void SceneWidget::paintEvent(QPaintEvent* event) {
    scene_.image(); // brings the slots changed since the last paint into frame_
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    const scene::Placement pl = placement();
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
        return;
    }
    // Other ratios: paint in device pixels, k per picture pixel, centred, and
    // the margin in the colours that carry the scene on to the edges.
    painter.scale(1 / ratio, 1 / ratio);
    const QSize device = deviceSize();
    for (const scene::Fill& f : scene::margins(pl, device.width(), device.height()))
        painter.fillRect(QRect(f.rect.x, f.rect.y, f.rect.w, f.rect.h),
                         QColor(red(f.colour), green(f.colour), blue(f.colour)));
    painter.drawImage(QRect(pl.offsetX, pl.offsetY, scene::Width * pl.k, scene::Height * pl.k),
                      frame_);
}

int SceneWidget::slotAt(QPointF position) const {
    const qreal ratio = devicePixelRatioF();
    const scene::Placement pl = placement();
    // The platform delivers device pixel d as d / ratio, which times ratio can
    // come back a hair below d (7 / 1.75 * 1.75 < 7): nudge before rounding down.
    const QPointF device = position * ratio + QPointF(1e-6, 1e-6);
    return pl.slotAt(static_cast<int>(std::floor(device.x())),
                     static_cast<int>(std::floor(device.y())));
}

void SceneWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        clicks_.Press(slotAt(event->position()));
}

void SceneWidget::mouseDoubleClickEvent(QMouseEvent* event) {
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
