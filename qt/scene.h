// The scene in the Qt main window: paints the core's frame crisply at any
// device pixel ratio, delivers the mouse and the keys to the core, and tells
// assistive technology what the core announces.
#pragma once

#include "logic/main_window/core.h"

#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <QWidget>

class QScreen;

namespace zdrhacek::qt {

class SceneWidget : public QWidget {
    Q_OBJECT
public:
    explicit SceneWidget(MainWindowCore& core, QWidget* parent = nullptr);

    const scene::SlotViews& views() const { return core_.Views(); }
    // The scene as the slots and the cue show it now, one pixel per picture pixel.
    const Image& image() const { return core_.Frame(); }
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
    // The layout step: tells the core the device pixel ratio and the size,
    // which Qt may change at any time, so that the placement below is the
    // widget's as it stands (a changed one repaints everything). A resize, a
    // paint and each mouse event lay out first; whoever reads the placement
    // at any other time (assistive technology) lays out before.
    void layOut();
    // The placement as the last layout left it.
    const scene::Placement& placement() const { return core_.Placement(); }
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
    std::int64_t frameClockUs() const { return since_.nsecsElapsed() / 1000; }
    void frameIn(std::int64_t us);
    // The refresh rate that paces the repaints: the window's screen's.
    void followRefreshRate(const QScreen* screen);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Qt's default turns the second press of a double click into a press; it
    // counts for nothing here.
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void paint(const QRegion& region);
    // A device rectangle, widened to whole logical pixels.
    QRect logicalOf(const scene::Rect& deviceRect) const;
    // The device pixel under a point in logical coordinates.
    QPoint devicePixel(QPointF position) const;
    void announceDue();

    MainWindowCore& core_;
    int factor_ = 1;
    bool painting_ = false;
    // Slot changes reach assistive technology paced, only while one listens.
    QElapsedTimer since_;
    QTimer announceTimer_;
    QTimer frameTimer_; // the next frame the core asked for
    bool announceQueued_ = false;
    QImage frame_; // shares the core's frame's pixels
};

} // namespace zdrhacek::qt
