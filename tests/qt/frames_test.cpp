// The Qt scene's frames as the X server shows them: how many a second at a
// fast clock, and the first one after a message box or the speed dialog.
#include "logic/pictures/pictures.h"
#include "qt/program/game_application.h"
#include "support/qt_helpers.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace zdrhacek::test {
namespace {

// Runs the event loop for `ms` milliseconds (QTest's waits sleep between
// passes, which would hold the game's ticks and frames back).
void runFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop until `done`, false if `ms` milliseconds pass first.
bool runUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer since;
    since.start();
    QTimer wake; // a pass of the loop at least every millisecond
    wake.start(1);
    while (!done()) {
        if (since.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Calls `onPaint` before each paint of a widget.
class PaintWatch final : public QObject {
public:
    PaintWatch(QWidget* widget, std::function<void()> onPaint) : onPaint_(std::move(onPaint)) {
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            onPaint_();
        return false;
    }

private:
    std::function<void()> onPaint_;
};

// The game as its main builds it (GameApplication, made in main below), with
// the platform's clock seen on its way to the game: `beforeTick` runs before
// each tick.
qt::GameApplication* game = nullptr;
std::function<void()> beforeTick;

struct Rig {
    Rig() : state(game->state()), window(game->window()) {
        game->show();
        window.activateWindow();
    }
    std::int64_t nowUs() { return window.sceneWidget().frameClockUs(); }
    bool running() { return window.game().Host().Clock().Enabled(); }

    // The scene as the X server shows it now, one pixel per scene pixel.
    QImage sceneOnScreen() {
        qt::SceneWidget& scene = window.sceneWidget();
        const QPoint at = scene.mapToGlobal(QPoint());
        const QImage shot = QGuiApplication::primaryScreen()
                                ->grabWindow(0, at.x(), at.y(), scene.width(), scene.height())
                                .toImage()
                                .convertToFormat(QImage::Format_RGB32);
        const scene::Placement& pl = window.core().Placement();
        QImage out(scene::Width, scene::Height, QImage::Format_RGB32);
        out.fill(Qt::black);
        for (int y = 0; y < scene::Height; ++y)
            for (int x = 0; x < scene::Width; ++x) {
                const int sx = pl.offsetX + x * pl.k, sy = pl.offsetY + y * pl.k;
                if (sx < shot.width() && sy < shot.height())
                    out.setPixel(x, y, shot.pixel(sx, sy));
            }
        return out;
    }
    QImage expectedScene() { return toQImage(scene::compose(pictures, scene::slotViews(state))); }

    GameState& state;
    qt::MainWindow& window;
    PictureSet pictures = drawPictures();
};

// At 10 ms the game changes faster than the screen shows, and with no known
// refresh (Xvfb's) the frames come on a 60 Hz grid: 60 new frames a second,
// counted by the scene each paint shows, over a stretch of the game's own
// steady clock. A loaded machine can hold a frame back (the event loop, Qt's
// paint request, the X server): what it held back is judged by the frames
// themselves, below, and counts for none.
TEST(QtFrames, AtTenMsWithNoKnownRefreshTheSceneChangesSixtyTimesASecond) {
    Rig r;
    std::vector<std::int64_t> events, frames; // ticks and new frames; new frames
    // The player mends every sawn bar before the next tick: nobody escapes,
    // and every tick changes the scene.
    beforeTick = [&] {
        for (int i = 0; i < N; ++i)
            r.state.Mrize.Set(i, FullBars - 1);
        events.push_back(r.nowUs());
    };
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&r.window, 60000));
    std::vector<std::uint32_t> shown;
    PaintWatch watch(&r.window.sceneWidget(), [&] {
        const Image& frame = r.window.core().Frame();
        if (frame.pixels == shown)
            return; // an expose: the same frame again
        shown = frame.pixels;
        frames.push_back(r.nowUs());
        events.push_back(frames.back());
    });
    r.state.Rychlost = 10;
    r.window.game().Form_Load();
    const std::int64_t from = r.nowUs() + 500'000; // after a warm-up
    const std::int64_t to = from + 3'000'000;
    while (r.nowUs() < to)
        runFor(100);
    beforeTick = nullptr;
    ASSERT_TRUE(r.running()) << "nobody escapes";

    constexpr std::int64_t refreshUs = 16667;
    // The stretch measured: from the first tick or frame after the warm-up
    // to the last one before its end.
    std::int64_t first = -1, last = -1;
    for (const std::int64_t e : events)
        if (e >= from && e <= to) {
            first = first < 0 ? e : first;
            last = e;
        }
    // On the grid the frames come a refresh apart, each a little late or
    // not; a frame more than half a refresh later than that was held back by
    // the machine (the loop, Qt's paint request, the X server): the time
    // beyond the refresh and a frame for it are left out.
    std::int64_t stalled = 0, previous = first, longestGap = 0;
    long long stalls = 0, counted = 0;
    const auto gapTo = [&](std::int64_t at) {
        longestGap = std::max(longestGap, at - previous);
        if (at - previous > refreshUs * 3 / 2) {
            ++stalls;
            stalled += at - previous - refreshUs;
        }
        previous = at;
    };
    for (const std::int64_t f : frames)
        if (f >= first && f <= last) {
            ++counted;
            gapTo(f);
        }
    gapTo(last);
    const std::int64_t spanUs = last - first;
    ASSERT_GT(spanUs, 2'000'000);
    std::printf("frames a second at 10 ms: %.2f (%lld frames in %.3f s; %lld held back, %.1f ms "
                "in all; %.1f ms between two frames at most); the screen's refresh: %.2f Hz\n",
                counted * 1e6 / static_cast<double>(spanUs), counted, spanUs / 1e6, stalls,
                stalled / 1e3, longestGap / 1e3, QGuiApplication::primaryScreen()->refreshRate());
    // Never more than one frame per refresh (and one at either end) ...
    EXPECT_LE(counted, spanUs / refreshUs + 2);
    // ... and one in every refresh in which the machine held none back.
    EXPECT_GE(counted + stalls + 1, (spanUs - stalled) / refreshUs);
}

// After a message box (the escape) or the speed dialog, the first frame the
// screen shows once the modal window has gone shows the new game: no slot
// shows a picture of the previous one. The screen is read at every pass of the
// event loop from the close until it shows the new game.
TEST(QtFrames, TheFirstFrameAfterABoxOrTheDialogShowsTheNewGame) {
    Rig r;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&r.window, 60000));
    ASSERT_TRUE(becomesActive(&r.window));
    for (const bool dialog : {false, true}) {
        SCOPED_TRACE(dialog ? "the speed dialog" : "the escape box");
        // The previous game: a slow one whose windows have all lost bars,
        // and one bar left at the prisoner's.
        r.state.Rychlost = 5000;
        r.window.game().Form_Load();
        for (int i = 0; i < N; ++i)
            r.state.Mrize.Set(i, 2);
        r.state.Mrize.Set(r.state.AktivniOkno, 1);
        const int free = r.state.AktivniOkno == 0 ? 1 : 0;
        r.state.Mrize.Set(free, 1);
        r.window.game().Okna_Click(static_cast<std::int16_t>(free)); // redraws every slot
        ASSERT_TRUE(runUntil([&] { return r.sceneOnScreen() == r.expectedScene(); }, 60000))
            << "the previous game on the screen";

        bool closed = false, newGameShown = false;
        int samples = 0;
        std::vector<int> previousSlots; // slots seen with a picture of the previous game
        QTimer sampler;
        sampler.setInterval(0);
        QObject::connect(&sampler, &QTimer::timeout, [&] {
            if (!closed)
                return;
            ++samples;
            const QImage screen = r.sceneOnScreen();
            if (screen == r.expectedScene()) {
                newGameShown = true;
                sampler.stop();
                return;
            }
            // Where the modal window stood the screen may show what is left of
            // it; nowhere may it show a window with fewer bars than the new game's 6.
            for (int i = 0; i < N; ++i) {
                const scene::Rect& s = scene::SlotRects[static_cast<std::size_t>(i)];
                const QImage slot = screen.copy(s.x, s.y, s.w, s.h);
                for (int k = 0; k < FullBars; ++k)
                    if (differingPixels(slot, toQImage(r.pictures.windows[k])) == 0 ||
                        differingPixels(slot, toQImage(r.pictures.prisoner[k])) == 0)
                        previousSlots.push_back(i);
            }
        });
        sampler.start();
        // The dialog: 5000 typed over its text, then its close box; the box: OK.
        whenModalOpens<QDialog>([](QDialog*) {},
                                [&](QDialog* modal) {
                                    if (auto* box = modal->findChild<QLineEdit*>()) {
                                        box->selectAll();
                                        QTest::keyClicks(box, "5000");
                                    }
                                    modal->close();
                                    closed = true;
                                });
        if (dialog)
            r.window.action(Command::Settings)->trigger();
        else
            r.window.game().Host().Clock().SetInterval(20); // the next tick saws the last bar
        ASSERT_TRUE(runUntil([&] { return newGameShown; }, 60000));
        EXPECT_GT(samples, 0);
        EXPECT_TRUE(previousSlots.empty())
            << previousSlots.size() << " slots of the previous game seen after the close, "
            << samples << " readings";
        EXPECT_EQ(r.state.Rychlost, 5000);
    }
}

} // namespace
} // namespace zdrhacek::test

// The game's own application, made before any test runs.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QTemporaryDir runtime; // Qt warns on every run without a private runtime folder
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtime.isValid())
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    using zdrhacek::test::beforeTick;
    zdrhacek::qt::GameApplication application(argc, argv, [](std::function<void()> onTick) {
        return zdrhacek::qt::platformClock([onTick = std::move(onTick)] {
            if (beforeTick)
                beforeTick();
            onTick();
        });
    });
    zdrhacek::test::game = &application;
    return RUN_ALL_TESTS();
}
