// The widget that shows the whole scene from the pictures and turns clicks into slot numbers.
#pragma once

#include "ui/click.h"
#include "ui/placement.h"
#include "ui/scene.h"

#include <QImage>
#include <QWidget>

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
    // The scene as it is drawn now, one pixel per picture pixel.
    const Image& image() const { return image_; }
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
    const PictureSet& pictures_;
    std::function<void(int)> onSlotClick_;
    SlotClicks clicks_;
    scene::SlotViews views_{};
    Image image_;
    QImage frame_; // shares image_'s pixels
};

} // namespace zdrhacek::qt
