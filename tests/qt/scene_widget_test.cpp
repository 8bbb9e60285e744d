// The scene widget's repaint after a redraw: what reaches the window, and only the changed slots.
#include "support/qt_helpers.h"
#include "support/qt_still_window.h"

#include <QPaintEvent>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace zdrhacek::test {
namespace {

// Remembers the region of every paint the widget gets.
class PaintRegions : public QObject {
public:
    explicit PaintRegions(QWidget* w) : widget_(w) { w->installEventFilter(this); }
    std::vector<QRegion> regions;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == widget_ && event->type() == QEvent::Paint)
            regions.push_back(static_cast<QPaintEvent*>(event)->region());
        return false;
    }

private:
    QWidget* widget_;
};

TEST(SceneWidget, ARedrawRepaintsOnlyTheChangedSlotsAndTheWindowShowsThem) {
    // Every picture a colour of its own, so a wrong or missing slot shows.
    PictureSet pictures = drawPictures();
    for (int k = 0; k <= FullBars; ++k) {
        pictures.windows[k] = Image(65, 65, rgb(30 * k, 100, 0));
        pictures.prisoner[k] = Image(65, 65, rgb(30 * k, 200, 0));
    }
    StillWindow still(pictures);
    std::vector<int> bars(N, FullBars);
    still.show(bars, 0);
    qt::SceneWidget& scene = still.scene();
    still.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&still.window, 60000));
    QTest::qWait(50);
    PaintRegions paints(&scene);

    // A tick: the prisoner leaves slot 0 with a bar fewer and appears at slot 15,
    // at opposite corners of the scene.
    bars[0] = 5;
    still.show(bars, 15);
    scene::SlotViews views = scene.views();
    ASSERT_EQ(views[0], (scene::SlotView{false, 5}));
    ASSERT_EQ(views[15], (scene::SlotView{true, 6}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !paints.regions.empty(); }, 60000));
    const auto rect = [](int slot) {
        const scene::Rect& r = scene::SlotRects[slot];
        return QRect(r.x, r.y, r.w, r.h);
    };
    EXPECT_EQ(paints.regions.front(), QRegion(rect(0)) + QRegion(rect(15)));

    const QPoint at = scene.mapTo(&still.window, QPoint(0, 0));
    const QImage shown = still.window.screen()->grabWindow(still.window.winId()).toImage();
    EXPECT_EQ(differingPixels(shown.copy(at.x(), at.y(), scene::Width, scene::Height),
                              toQImage(scene::compose(pictures, views))),
              0);
    EXPECT_EQ(scene.image(), scene::compose(pictures, views));
}

} // namespace
} // namespace zdrhacek::test
