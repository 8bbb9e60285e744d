// The scene at the device pixel ratio that QT_SCALE_FACTOR sets, on a screen of a given size:
// the whole factor, the window on the screen, whole blocks, margin, clicks.
//
// CTest runs this once per case (ZDRHACEK_SCALE_CASE: ratio, screen size in
// device pixels, the factor expected); the main below sets up the offscreen
// screen and the ratio. grab() renders at device resolution; the offscreen
// screen grab would return only a crop under a scale factor.
#include "logic/main_window/keyboard_cursor.h"
#include "qt/main_window.h"
#include "support/qt_helpers.h"

#include <QFile>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace zdrhacek::test {
namespace {

class NoDialog : public SpeedDialogWindow {
public:
    SpeedDialogControls Make() override { return {}; }
    WindowSize FrameSize() const override { return {}; }
    void ShowModal(int, int) override {}
    void Destroy() override {}
};

// The case CTest runs: the ratio, the screen and the factor expected there.
struct ScaleCase {
    double ratio = 0;
    int screenWidth = 0, screenHeight = 0;
    int k = 0;
};

std::optional<ScaleCase> requestedCase() {
    const char* text = std::getenv("ZDRHACEK_SCALE_CASE");
    ScaleCase c;
    if (!text ||
        std::sscanf(text, "%lf,%dx%d,%d", &c.ratio, &c.screenWidth, &c.screenHeight, &c.k) != 4)
        return std::nullopt;
    return c;
}

class Scaled : public ::testing::Test {
protected:
    Scaled()
        : window(state, [](QWidget*, const QIcon&, MainWindowCore&) {
              return std::make_unique<NoDialog>();
          }) {
        window.showCentred();
        // Freeze the game, so the scene cannot change between grab and compare.
        window.game().mnuHraPauza_Click();
    }

    qt::SceneWidget& widget() { return window.sceneWidget(); }

    // Sends what the platform delivers for a press on device pixel (dx, dy)
    // of the widget: the pixel's top-left corner in logical coordinates, or
    // a point further inside the pixel.
    // Where the platform reports device pixel (dx, dy) of the widget as
    // painted, in the widget's logical coordinates: the pixel divided by the
    // ratio; below a ratio of 1, the window's device pixel (the widget's paint
    // pixels start at its logical origin) divided by the ratio.
    QPointF logicalOf(double dx, double dy) {
        const double r = widget().devicePixelRatioF();
        if (r >= 1)
            return {dx / r, dy / r};
        const QPointF origin = widget().mapTo(&window, QPointF());
        return (QPointF(dx, dy) + origin) / r - origin;
    }

    void pressDevicePixel(int dx, int dy, double within = 0.0) {
        const QPointF local = logicalOf(dx + within, dy + within);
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
        const QImage shot = widget()
                                .grab()
                                .toImage()
                                .convertToFormat(QImage::Format_RGB32)
                                .copy(QRect(QPoint(), widget().deviceSize()));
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

TEST_F(Scaled, TheWindowHoldsTheWholeSceneAtTheWholeFactorOnTheScreen) {
    const std::optional<ScaleCase> c = requestedCase();
    ASSERT_TRUE(c) << "ZDRHACEK_SCALE_CASE is not set";
    ASSERT_DOUBLE_EQ(widget().devicePixelRatioF(), c->ratio) << "QT_SCALE_FACTOR took no effect";
    QScreen* screen = window.screen();
    ASSERT_NE(screen, nullptr);
    // The screen in logical pixels is the case's rounded to whole ones.
    ASSERT_NEAR(screen->geometry().width() * c->ratio, c->screenWidth, c->ratio);
    ASSERT_NEAR(screen->geometry().height() * c->ratio, c->screenHeight, c->ratio);

    const scene::Placement pl = widget().placement();
    EXPECT_EQ(pl.k, c->k);
    EXPECT_EQ(widget().factor(), c->k);
    // The window lies in the screen's work area, the scene in the window.
    const QRect area = screen->availableGeometry();
    EXPECT_TRUE(area.contains(window.frameGeometry()))
        << "frame at " << window.frameGeometry().x() << "," << window.frameGeometry().y() << " "
        << window.frameGeometry().width() << "x" << window.frameGeometry().height() << " in "
        << area.width() << "x" << area.height();
    EXPECT_TRUE(window.rect().contains(widget().geometry()));
    EXPECT_EQ(widget().geometry().bottom(), window.rect().bottom())
        << "the scene ends the client area";

    const QPixmap pixmap = widget().grab();
    EXPECT_DOUBLE_EQ(pixmap.devicePixelRatio(), c->ratio);
    // Below a ratio of 1 the grab holds more of the widget than its window shows.
    QImage shot = pixmap.toImage().convertToFormat(QImage::Format_RGB32);
    const int k = pl.k;
    ASSERT_TRUE(QRect(QPoint(), shot.size()).contains(QRect(QPoint(), widget().deviceSize())));
    shot = shot.copy(QRect(QPoint(), widget().deviceSize()));
    if (c->ratio >= 1) {
        ASSERT_EQ(pixmap.size(), widget().deviceSize());
    }
    // The whole scene, in the fewest logical pixels that hold it.
    EXPECT_GE(shot.width(), scene::Width * k);
    EXPECT_GE(shot.height(), scene::Height * k);
    EXPECT_LT(shot.width(), scene::Width * k + std::max(1.0, c->ratio) + 1);
    EXPECT_LT(shot.height(), scene::Height * k + std::max(1.0, c->ratio) + 1);
    // Centred: the two margins of an axis differ by at most one device pixel.
    EXPECT_LE(std::abs((shot.width() - scene::Width * k) - 2 * pl.offsetX), 1);
    EXPECT_LE(std::abs((shot.height() - scene::Height * k) - 2 * pl.offsetY), 1);

    expectBlocks(scene::compose(drawPictures(), widget().views()));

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
    const scene::Placement pl = widget().placement();
    const int w = widget().deviceSize().width(), h = widget().deviceSize().height();
    long long wrong = 0;
    for (int dy = 0; dy < h; ++dy)
        for (int dx = 0; dx < w; ++dx) {
            const int want = scene::hitTest(pl.toSceneX(dx), pl.toSceneY(dy));
            // What the platform reports for the pixel: its corner, and its middle.
            wrong += widget().slotAt(logicalOf(dx, dy)) != want;
            wrong += widget().slotAt(logicalOf(dx + 0.5, dy + 0.5)) != want;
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

// Sets up the case's screen (the offscreen platform, from a configuration
// file) and ratio before the application exists.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QTemporaryDir dir;
    if (const auto c = zdrhacek::test::requestedCase(); c && dir.isValid()) {
        const QString config = dir.filePath("screen.json");
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly))
            return 2;
        file.write(QStringLiteral(R"({"synchronousWindowSystemEvents": false,
            "windowFrameMargins": false,
            "screens": [{"name": "screen", "x": 0, "y": 0, "width": %1, "height": %2,
                         "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                       .arg(c->screenWidth)
                       .arg(c->screenHeight)
                       .toUtf8());
        file.close();
        qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
        qputenv("QT_SCALE_FACTOR", QByteArray::number(c->ratio));
    } else if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen"); // the test listing that CTest does
    }
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && dir.isValid())
        qputenv("XDG_RUNTIME_DIR", dir.path().toLocal8Bit());
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
