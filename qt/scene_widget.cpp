// Painting the scene crisply at any device pixel ratio, and the slot hit test.
#include "qt/scene_widget.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace zdrhacek::qt {

SceneWidget::SceneWidget(const PictureSet& pictures, std::function<void(int)> onSlotClick,
                         QWidget* parent)
    : QWidget(parent), pictures_(pictures), onSlotClick_(std::move(onSlotClick)) {
    for (auto& v : views_)
        v = {false, FullBars};
    image_ = scene::compose(pictures_, views_);
    frame_ = QImage(reinterpret_cast<const uchar*>(image_.pixels.data()), image_.width,
                    image_.height, image_.width * 4, QImage::Format_RGB32);
    setFixedSize(scene::Width, scene::Height);
    setAttribute(Qt::WA_OpaquePaintEvent);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(red(scene::Wall), green(scene::Wall), blue(scene::Wall)));
    setPalette(p);
    setAutoFillBackground(false);
}

scene::Placement SceneWidget::placement() const {
    const qreal ratio = devicePixelRatioF();
    return scene::place(ratio, static_cast<int>(std::lround(width() * ratio)),
                        static_cast<int>(std::lround(height() * ratio)));
}

void SceneWidget::show(const scene::SlotViews& views) {
    const scene::Placement pl = placement();
    const qreal ratio = devicePixelRatioF();
    for (int i = 0; i < N; ++i) {
        if (views[i] == views_[i])
            continue;
        views_[i] = views[i];
        stale_[i] = true;
        const scene::Rect r = scene::SlotRects[i];
        // The slot's device rectangle, widened to whole logical pixels.
        const qreal x0 = (pl.offsetX + r.x * pl.k) / ratio, y0 = (pl.offsetY + r.y * pl.k) / ratio;
        const qreal x1 = (pl.offsetX + (r.x + r.w) * pl.k) / ratio;
        const qreal y1 = (pl.offsetY + (r.y + r.h) * pl.k) / ratio;
        // QRect's corner points are inclusive: the last pixel is one before x1, y1.
        update(QRect(
            QPoint(static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0))),
            QPoint(static_cast<int>(std::ceil(x1)) - 1, static_cast<int>(std::ceil(y1)) - 1)));
    }
}

const Image& SceneWidget::image() const {
    compose();
    return image_;
}

void SceneWidget::compose() const {
    for (int i = 0; i < N; ++i) {
        if (!stale_[i])
            continue;
        stale_[i] = false;
        image_.blit(scene::picture(pictures_, views_[i]), scene::SlotRects[i].x, scene::SlotRects[i].y);
    }
}

void SceneWidget::paintEvent(QPaintEvent* event) {
    compose();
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
    // Other ratios: paint in device pixels, k per picture pixel, centred.
    painter.fillRect(rect(), QColor(red(scene::Wall), green(scene::Wall), blue(scene::Wall)));
    painter.scale(1 / ratio, 1 / ratio);
    painter.drawImage(QRect(pl.offsetX, pl.offsetY, scene::Width * pl.k, scene::Height * pl.k),
                      frame_);
}

int SceneWidget::slotAt(QPointF position) const {
    const qreal ratio = devicePixelRatioF();
    const scene::Placement pl = placement();
    // The platform delivers device pixel d as d / ratio, which times ratio can
    // come back a hair below d (7 / 1.75 * 1.75 < 7): nudge before rounding down.
    const QPointF device = position * ratio + QPointF(1e-6, 1e-6);
    return scene::hitTest(pl.toSceneX(static_cast<int>(std::floor(device.x()))),
                          pl.toSceneY(static_cast<int>(std::floor(device.y()))));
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
