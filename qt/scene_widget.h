// The widget that shows the whole scene from the pictures and turns clicks into slot numbers.
#pragma once

#include "logic/main_window/slot_clicks.h"
#include "logic/main_window/placement.h"
#include "logic/main_window/scene.h"

#include <QImage>
#include <QWidget>

#include <array>

#include <functional>

namespace zdrhacek::qt {

class SceneWidget : public QWidget {
    Q_OBJECT
public:
    SceneWidget(const PictureSet& pictures, std::function<void(int)> onSlotClick,
                QWidget* parent = nullptr);

    // Show these slot pictures; repaints only the slots that changed.
    void show(const scene::SlotViews& views);

    const scene::SlotViews& views() const { return views_; }
    // The scene as the slots show it now, one pixel per picture pixel.
    const Image& image() const;
    // Where the scene stands in the widget's device pixels.
    scene::Placement placement() const;
    // The slot under a point in the widget's logical coordinates, or -1.
    int slotAt(QPointF position) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Qt's default turns the second press of a double click into a press; it
    // counts for nothing here.
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // Copies the pictures of the slots changed since the last paint into image_.
    void compose() const;

    const PictureSet& pictures_;
    std::function<void(int)> onSlotClick_;
    SlotClicks clicks_;
    scene::SlotViews views_{};
    // Composed when painted, not in the redraw: the tick itself copies no
    // pixels, and a slot whose picture changes twice in one tick is copied once.
    mutable std::array<bool, N> stale_{};
    mutable Image image_;
    QImage frame_; // shares image_'s pixels
};

} // namespace zdrhacek::qt
