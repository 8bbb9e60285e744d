// The scene in the Qt main window: paints the core's frame crisply at any
// device pixel ratio, delivers the mouse and the keys to the core, and tells
// assistive technology what the core announces.
#pragma once

#include "logic/main_window/core.h"

#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <QWidget>

namespace zdrhacek::qt {

class SceneWidget : public QWidget {
    Q_OBJECT
public:
    explicit SceneWidget(MainWindowCore& core, QWidget* parent = nullptr);

    const scene::SlotViews& views() const { return core_.Views(); }
    // The scene as the slots and the cue show it now, one pixel per picture pixel.
    const Image& image() const { return core_.Frame(); }
    // The widget's size in device pixels, and where the scene stands in it.
    QSize deviceSize() const;
    scene::Placement placement() const;
    // The slot under a point in the widget's logical coordinates, or -1.
    int slotAt(QPointF position) const;
    // A scene rectangle in the widget's logical coordinates (whole pixels around its
    // device pixels).
    QRect logicalRect(const scene::Rect& sceneRect) const;

    const KeyboardCursor& cursor() const { return core_.Cursor(); }
    // The slot's accessible press action, and assistive technology's focus on a slot.
    void press(int slot) { core_.AccessiblePress(slot); }
    void moveCursorTo(int slot) { core_.AccessibleFocus(slot); }

    // The scene's half of the front end's contract (FrontEnd).
    void invalidate(const scene::Rect& deviceRect);
    void focusSlot(int slot);
    void descriptionsChanged(const scene::SlotSet& changed);
    bool announceSoon();
    void announceIn(std::int64_t ms);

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
    // Tells the core the device pixel ratio and size, which Qt may change at any time.
    void syncLayout() const;
    // A device rectangle, widened to whole logical pixels.
    QRect logicalOf(const scene::Rect& deviceRect) const;
    // The device pixel under a point in logical coordinates.
    QPoint devicePixel(QPointF position) const;
    void announceDue();

    MainWindowCore& core_;
    bool painting_ = false;
    // Slot changes reach assistive technology paced, only while one listens.
    QElapsedTimer since_;
    QTimer announceTimer_;
    bool announceQueued_ = false;
    QImage frame_; // shares the core's frame's pixels
};

} // namespace zdrhacek::qt
