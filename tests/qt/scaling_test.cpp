// The scene at the device pixel ratio that QT_SCALE_FACTOR sets: whole blocks, margin, clicks.
//
// CTest runs this once per ratio. grab() renders at device resolution; the
// offscreen screen grab would return only a crop under a scale factor.
#include "logic/main_window/keyboard_cursor.h"
#include "qt/main_window.h"
#include "support/qt_helpers.h"

#include <QMouseEvent>
#include <QPixmap>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace zdrhacek::test {
namespace {


class NoDialog : public qt::QtDialogOpener {
public:
    void Load() override {}
    void ShowModal() override {}
    void Hide() override {}
    QWidget* DialogWindow() const override { return nullptr; }
};

// CTest sets the ratio; a run without it would test ratio 1 under every name.
double requestedRatio() {
    const char* factor = std::getenv("QT_SCALE_FACTOR");
    return factor ? std::atof(factor) : 0.0;
}

class Scaled : public ::testing::Test {
protected:
    Scaled() : window(state, [](QWidget*, const QIcon&) { return std::make_unique<NoDialog>(); }) {
        window.show();
        // Freeze the game, so the scene cannot change between grab and compare.
        window.game().mnuHraPauza_Click();
    }

    qt::SceneWidget& widget() { return window.sceneWidget(); }

    // Sends what the platform delivers for a press on device pixel (dx, dy)
    // of the widget: the pixel's top-left corner in logical coordinates, or
    // a point further inside the pixel.
    void pressDevicePixel(int dx, int dy, double within = 0.0) {
        const double r = widget().devicePixelRatioF();
        const QPointF local((dx + within) / r, (dy + within) / r);
        const QPointF global = widget().mapToGlobal(local);
        QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&widget(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(&widget(), &release);
    }

    // Every device pixel shows the picture pixel of its block, and the margin
    // the colours of the shared margin rule.
    void expectBlocks(const Image& want) {
        const scene::Placement pl = widget().placement();
        const QImage shot = widget().grab().toImage().convertToFormat(QImage::Format_RGB32);
        const auto fills = scene::margins(pl, shot.width(), shot.height());
        long long wrongBlocks = 0, wrongMargin = 0;
        for (int dy = 0; dy < shot.height(); ++dy) {
            const auto* line = reinterpret_cast<const QRgb*>(shot.constScanLine(dy));
            for (int dx = 0; dx < shot.width(); ++dx) {
                const Rgb shown = line[dx] | 0xff000000u;
                const int sx = pl.toSceneX(dx), sy = pl.toSceneY(dy);
                if (sx >= 0 && sy >= 0 && sx < scene::Width && sy < scene::Height) {
                    wrongBlocks += shown != want.at(sx, sy);
                    continue;
                }
                int covering = 0;
                for (const scene::Fill& f : fills)
                    if (f.rect.contains(dx, dy)) {
                        ++covering;
                        wrongMargin += shown != f.colour;
                    }
                wrongMargin += covering != 1;
            }
        }
        EXPECT_EQ(wrongBlocks, 0) << "device pixels inside the scene that differ from their block";
        EXPECT_EQ(wrongMargin, 0) << "device pixels around the scene unlike the margin rule";
    }

    GameState state;
    qt::MainWindow window;
};

TEST_F(Scaled, EveryPicturePixelIsAWholeBlockAndTheMarginCarriesTheSceneOn) {
    const double ratio = requestedRatio();
    ASSERT_GE(ratio, 1.0) << "QT_SCALE_FACTOR is not set";
    ASSERT_DOUBLE_EQ(widget().devicePixelRatioF(), ratio) << "QT_SCALE_FACTOR took no effect";
    const int k = static_cast<int>(std::floor(ratio));
    const scene::Placement pl = widget().placement();
    ASSERT_EQ(pl.k, k);

    const QPixmap pixmap = widget().grab();
    EXPECT_DOUBLE_EQ(pixmap.devicePixelRatio(), ratio);
    const QImage shot = pixmap.toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.width(), std::lround(scene::Width * ratio));
    ASSERT_EQ(shot.height(), std::lround(scene::Height * ratio));
    // Centred: the two margins of an axis differ by at most one device pixel.
    EXPECT_LE(std::abs((shot.width() - scene::Width * k) - 2 * pl.offsetX), 1);
    EXPECT_LE(std::abs((shot.height() - scene::Height * k) - 2 * pl.offsetY), 1);

    expectBlocks(scene::compose(drawPictures(), widget().views()));

    if (pl.offsetX == 0 && pl.offsetY == 0)
        return; // whole ratios leave no margin
    // As the player sees it: the sky strip from edge to edge, sky above it,
    // wall below it on both sides and under the scene.
    auto at = [&](int dx, int dy) { return shot.pixel(dx, dy) | 0xff000000u; };
    const int stripTop = pl.offsetY, stripBottom = pl.offsetY + 17 * k - 1;
    for (int dx : {0, shot.width() - 1}) {
        EXPECT_EQ(at(dx, 0), scene::Sky) << "top corner at x " << dx;
        EXPECT_EQ(at(dx, stripTop), scene::Sky) << "beside the strip's first row, x " << dx;
        EXPECT_EQ(at(dx, stripBottom), scene::Sky) << "beside the strip's last row, x " << dx;
        EXPECT_EQ(at(dx, stripBottom + 1), scene::Wall) << "below the strip, x " << dx;
        EXPECT_EQ(at(dx, shot.height() - 1), scene::Wall) << "bottom corner at x " << dx;
    }
    for (int dy = 0; dy < stripTop; ++dy)
        ASSERT_EQ(at(shot.width() / 2, dy), scene::Sky) << "above the scene, row " << dy;
}

// The keyboard cursor's frame is drawn by the same blocks, on the wall only.
TEST_F(Scaled, TheFocusCueIsWholeBlocksToo) {
    QTest::keyClick(&widget(), Qt::Key_Down);
    QTest::keyClick(&widget(), Qt::Key_Right);
    ASSERT_EQ(widget().cursor().Slot(), 7);
    Image want = scene::compose(drawPictures(), widget().views());
    scene::drawCue(want, 7);
    expectBlocks(want);
}

TEST_F(Scaled, EveryDevicePixelMapsBackToThePicturePixelDrawnThere) {
    const double r = widget().devicePixelRatioF();
    const scene::Placement pl = widget().placement();
    const int w = static_cast<int>(std::lround(scene::Width * r));
    const int h = static_cast<int>(std::lround(scene::Height * r));
    long long wrong = 0;
    for (int dy = 0; dy < h; ++dy)
        for (int dx = 0; dx < w; ++dx) {
            const int want = scene::hitTest(pl.toSceneX(dx), pl.toSceneY(dy));
            // What the platform reports for the pixel: its corner, and its middle.
            wrong += widget().slotAt(QPointF(dx / r, dy / r)) != want;
            wrong += widget().slotAt(QPointF((dx + 0.5) / r, (dy + 0.5) / r)) != want;
        }
    EXPECT_EQ(wrong, 0);
}

TEST_F(Scaled, AClickOnTheDevicePixelsOfASlotsEdgeHitsThatSlot) {
    const scene::Placement pl = widget().placement();
    // Clicks count only while the clock runs; the slowest speed keeps ticks out of the way.
    state.Rychlost = 5000;
    window.game().Form_Load();
    ASSERT_TRUE(window.game().Host().Clock().Enabled());
    for (int i = 0; i < N; ++i)
        state.Mrize.Set(i, 1);
    int expected = 0;
    for (int i = 0; i < N; ++i) {
        const scene::Rect r = scene::SlotRects[i];
        // The outermost device pixels of the slot's top-left and bottom-right
        // picture pixels, pressed at their corner and at their middle.
        const int left = pl.offsetX + r.x * pl.k, top = pl.offsetY + r.y * pl.k;
        const int right = pl.offsetX + (r.x + r.w) * pl.k - 1;
        const int bottom = pl.offsetY + (r.y + r.h) * pl.k - 1;
        pressDevicePixel(left, top);
        pressDevicePixel(right, bottom, 0.5);
        pressDevicePixel(right, top);
        EXPECT_EQ(state.Mrize(i), 4) << "slot " << i;
        // Just outside the slot: one device pixel left and one below.
        pressDevicePixel(left - 1, top, 0.5);
        pressDevicePixel(left, bottom + 1);
        EXPECT_EQ(state.Mrize(i), 4) << "slot " << i << ": the wall next to it";
        expected += 4;
    }
    int total = 0;
    for (int i = 0; i < N; ++i)
        total += state.Mrize(i);
    EXPECT_EQ(total, expected) << "a click reached a neighbouring slot";
}

} // namespace
} // namespace zdrhacek::test
