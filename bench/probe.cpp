// The first-paint probe, the start-up and full-repaint measurements, and the paint timer.
#include "bench/probe.h"

#include "bench/common.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTimer>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include <unistd.h>

namespace zdrhacek::bench {

namespace {

class FirstPaint : public QObject {
public:
    explicit FirstPaint(std::function<void(QMainWindow&)> then) : then_(std::move(then)) {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || !watched->isWidgetType() || !then_)
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        auto* main = qobject_cast<QMainWindow*>(widget->parentWidget());
        if (!main || main->centralWidget() != widget)
            return false;
        // Paint now, so that what follows is the end of the paint.
        static_cast<QObject*>(widget)->event(event); // QObject::event is public
        QCoreApplication::instance()->removeEventFilter(this);
        auto then = std::move(then_);
        then_ = nullptr;
        deleteLater();
        then(*main);
        return true;
    }

private:
    std::function<void(QMainWindow&)> then_;
};

// For a cold start: the files this process has mapped (its program, the
// libraries, fonts and translations), one a line, into ZDRHACEK_BENCH_FILES.
void listMappedFiles() {
    const char* out = std::getenv("ZDRHACEK_BENCH_FILES");
    if (!out)
        return;
    std::ifstream maps("/proc/self/maps");
    std::set<std::string> files;
    for (std::string line; std::getline(maps, line);) {
        const auto slash = line.find('/');
        if (slash != std::string::npos)
            files.insert(line.substr(slash));
    }
    std::ofstream list(out, std::ios::app);
    for (const auto& f : files)
        list << f << "\n";
}

void measureFullRepaints(QMainWindow& window, int count) {
    QWidget* scene = window.centralWidget();
    std::vector<double> us;
    for (int i = 0; i < count; ++i) {
        const auto t0 = Clock::now();
        scene->repaint();
        us.push_back(toMs(Clock::now() - t0) * 1000);
    }
    figure("full_paint_us", median(us));
    finish();
}

} // namespace

Mode mode() {
    Mode m;
    const char* text = std::getenv("ZDRHACEK_BENCH");
    if (!text)
        return m;
    std::stringstream in(text);
    std::getline(in, m.name, ':');
    for (std::string part; std::getline(in, part, ':');)
        m.args.push_back(std::stod(part));
    return m;
}

void installProbe(std::function<void(QMainWindow&, const Mode&)> then) {
    const Mode m = mode();
    if (m.name.empty())
        return;
    new FirstPaint([m, then](QMainWindow& window) {
        if (m.name == "startup") {
            const char* t0 = std::getenv("ZDRHACEK_BENCH_T0");
            const long long start = t0 ? std::atoll(t0) : -1;
            figure("first_paint_ms", start >= 0 ? (monotonicNs() - start) / 1e6 : -1);
            // The frame goes to the window system after the last widget's
            // paint, in the same pass; a round trip after that returns when
            // the X server has handled every request before it, the frame's
            // pixels among them (offscreen: at once).
            QTimer::singleShot(0, &window, [start] {
                QGuiApplication::sync();
                figure("first_frame_ms", start >= 0 ? (monotonicNs() - start) / 1e6 : -1);
                figure("peak_rss_mb", peakRssMb());
                figure("cpu_ms", cpuMs());
                listMappedFiles();
                finish();
            });
            return;
        }
        if (m.name == "paint") {
            // Let the first frame settle (the window system's expose) first.
            const int count = m.args.empty() ? 100 : static_cast<int>(m.args[0]);
            QTimer::singleShot(100, &window,
                               [&window, count] { measureFullRepaints(window, count); });
            return;
        }
        then(window, m);
    });
}

void finish() {
    std::fflush(stdout);
    _exit(0);
}

PaintTimer::PaintTimer(QWidget* widget, std::function<void(double)> record)
    : widget_(widget), record_(std::move(record)) {
    QCoreApplication::instance()->installEventFilter(this);
}

PaintTimer::~PaintTimer() {
    QCoreApplication::instance()->removeEventFilter(this);
}

bool PaintTimer::eventFilter(QObject* watched, QEvent* event) {
    if (watched != widget_ || event->type() != QEvent::Paint)
        return false;
    const auto t0 = Clock::now();
    static_cast<QObject*>(widget_)->event(event);
    record_(toMs(Clock::now() - t0) * 1000);
    return true;
}

BoxMeter::BoxMeter(std::function<void()> shown) : shown_(std::move(shown)) {
    QCoreApplication::instance()->installEventFilter(this);
}

BoxMeter::~BoxMeter() {
    QCoreApplication::instance()->removeEventFilter(this);
}

void BoxMeter::tickStarted(Clock::time_point at) {
    if (awaitingTick_)
        toNextTickMs_.push_back(toMs(at - dismissed_));
    awaitingTick_ = false;
    tickStart_ = at;
}

void BoxMeter::tickEnded() {
    if (dismissedInTick_)
        afterBoxMs_.push_back(toMs(Clock::now() - dismissed_));
    dismissedInTick_ = false;
}

bool BoxMeter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Show)
        return false;
    auto* box = qobject_cast<QMessageBox*>(watched);
    if (!box)
        return false;
    const auto shown = Clock::now();
    const bool measured = tickStart_ >= from_;
    if (measured)
        toShownMs_.push_back(toMs(shown - tickStart_));
    shown_();
    QTimer::singleShot(0, box, [this, box, shown, measured] {
        const auto t = Clock::now();
        box->done(QMessageBox::Ok);
        dismissed_ = Clock::now();
        if (!measured)
            return;
        openMs_.push_back(toMs(t - shown));
        hideMs_.push_back(toMs(dismissed_ - t));
        toDismissedMs_.push_back(toMs(dismissed_ - shown));
        dismissedInTick_ = awaitingTick_ = true;
    });
    return false;
}

void BoxMeter::print() const {
    if (toShownMs_.empty())
        return;
    // Medians. Until shown: the box's layout and the window's map; open: until
    // the event loop's next pass dismisses it; hide: the dismissal itself.
    figure("escape_to_box_shown_ms", median(toShownMs_));
    figure("escape_box_open_ms", median(openMs_));
    figure("escape_box_hide_ms", median(hideMs_));
    figure("escape_box_shown_to_dismissed_ms", median(toDismissedMs_));
    figure("escape_after_box_ms", median(afterBoxMs_));
    figure("escape_dismissed_to_next_tick_ms", median(toNextTickMs_));
}

} // namespace zdrhacek::bench
