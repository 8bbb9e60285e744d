// The widget that shows the whole scene from the pictures and turns clicks into slot numbers.
#pragma once

#include "logic/main_window/placement.h"
#include "logic/main_window/scene_image.h"
#include "logic/main_window/slot_clicks.h"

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

    const scene::SlotViews& views() const { return scene_.views(); }
    // The scene as the slots show it now, one pixel per picture pixel.
    const Image& image() const;
    // The widget's size in device pixels, and where the scene stands in it.
    QSize deviceSize() const;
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
    std::function<void(int)> onSlotClick_;
    SlotClicks clicks_;
    scene::SceneImage scene_;
    QImage frame_; // shares the scene image's pixels
};

} // namespace zdrhacek::qt
