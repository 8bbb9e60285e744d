// The scene widget's repaint after a redraw: what reaches the window, and only the changed slots.
#include "support/qt_helpers.h"
#include "qt/scene_widget.h"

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
    qt::SceneWidget scene(pictures, [](int) {});
    static_cast<QWidget&>(scene).show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&scene, 60000));
    PaintRegions paints(&scene);

    // A tick: the prisoner leaves slot 0 with a bar fewer and appears at slot 15,
    // at opposite corners of the scene.
    scene::SlotViews views = scene.views();
    views[0] = {false, 5};
    views[15] = {true, 6};
    scene.show(views);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !paints.regions.empty(); }, 60000));
    const auto rect = [](int slot) {
        const scene::Rect& r = scene::SlotRects[slot];
        return QRect(r.x, r.y, r.w, r.h);
    };
    EXPECT_EQ(paints.regions.front(), QRegion(rect(0)) + QRegion(rect(15)));

    const QImage shown = scene.screen()->grabWindow(scene.winId()).toImage();
    EXPECT_EQ(differingPixels(shown.copy(0, 0, scene::Width, scene::Height),
                              toQImage(scene::compose(pictures, views))),
              0);
    EXPECT_EQ(scene.image(), scene::compose(pictures, views));
}

} // namespace
} // namespace zdrhacek::test
