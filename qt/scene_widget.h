// The widget that shows the whole scene from the pictures and turns clicks and keys into slot
// numbers.
#pragma once

#include "logic/main_window/accessible_scene.h"
#include "logic/main_window/keyboard_cursor.h"
#include "logic/main_window/placement.h"
#include "logic/main_window/scene_image.h"
#include "logic/main_window/slot_clicks.h"

#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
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
    // Device pixels per picture pixel (the whole factor), and the widget sized
    // to hold the scene at it: the fewest logical pixels that cover 481k x 322k
    // device pixels at the widget's device pixel ratio. `origin` is where the
    // widget will stand in its window (logical pixels), which matters below a
    // ratio of 1 (see paintScale).
    void setFactor(int k, QPoint origin = QPoint());
    int factor() const { return factor_; }
    // Device pixels per logical pixel as Qt paints the widget: the ratio, but
    // never below 1.
    qreal paintScale() const;
    // The widget's size in device pixels as painted (below a ratio of 1, what
    // its window shows of it), and where the scene stands in it.
    QSize deviceSize() const;
    scene::Placement placement() const;
    // The slot under a point in the widget's logical coordinates, or -1.
    int slotAt(QPointF position) const;
    // A slot's rectangle in the widget's logical coordinates (whole pixels around its device
    // pixels).
    QRect logicalRect(const scene::Rect& sceneRect) const;

    // The keyboard cursor and its focus cue.
    const KeyboardCursor& cursor() const { return cursor_; }
    // What a click on the slot does; also the slot's accessible press action.
    void press(int slot) { onSlotClick_(slot); }
    // Assistive technology moved its focus to a slot: the cursor follows.
    void moveCursorTo(int slot);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Qt's default turns the second press of a double click into a press; it
    // counts for nothing here.
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void updateScene(const scene::Rect& sceneRect);
    void cursorMoved(int from);
    void announce(const scene::SlotSet& changed);
    void announceDue();
    void announceFocus();

    std::function<void(int)> onSlotClick_;
    SlotClicks clicks_;
    KeyboardCursor cursor_;
    // Slot changes reach assistive technology paced, only while one listens.
    accessible::Announcer announcer_;
    QElapsedTimer since_;
    QTimer announceTimer_;
    bool announceQueued_ = false;
    int factor_ = 1;
    scene::SceneImage scene_;
    QImage frame_; // shares the scene image's pixels
};

} // namespace zdrhacek::qt
