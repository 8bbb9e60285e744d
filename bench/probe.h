// The measuring modes of a benchmarked program, chosen by ZDRHACEK_BENCH.
//
// Only the benchmark builds contain this; the game itself reads no environment.
//   startup     right after the first paint of the main window's scene, prints
//               first_paint_ms, the time since ZDRHACEK_BENCH_T0 (CLOCK_MONOTONIC
//               ns, taken by the driver just before it started the process),
//               then first_frame_ms, once the frame has reached the window
//               system (under X: a round trip after its flush), peak_rss_mb and
//               cpu_ms (all threads so far); lists the files it has mapped into
//               ZDRHACEK_BENCH_FILES (for a cold start) and exits
//   paint:N     after the first paint, repaints the whole scene N times and
//               prints full_paint_us, the median of one repaint
//   other       handed to the program once the scene has been painted
#pragma once

#include <QMainWindow>

#include "bench/common.h"

#include <functional>
#include <string>
#include <vector>

namespace zdrhacek::bench {

struct Mode {
    std::string name;         // before the first ':'
    std::vector<double> args; // the numbers after it, ':'-separated
};

Mode mode();

// Watches for the first paint of a QMainWindow's central widget (the scene).
// Handles startup and paint itself; for any other mode calls `then`.
void installProbe(std::function<void(QMainWindow&, const Mode&)> then);

// Flushes the figures and ends the process at once.
[[noreturn]] void finish();

// Times every paint of one widget: `record` gets the paint's duration in µs.
// It delivers the paint itself: application-wide filters installed before it
// (which Qt asks after it) do not see those paints.
class PaintTimer : public QObject {
public:
    PaintTimer(QWidget* widget, std::function<void(double)> record);
    ~PaintTimer() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* widget_;
    std::function<void(double)> record_;
};

// Dismisses every QMessageBox at the event loop's first pass after its Show
// event, and takes the life of each box shown in a tick apart: from the
// tick's start until it is shown, until it is dismissed, and from there until
// the tick's handler returns and until the next tick. The game's probe and the
// bare program measure their boxes with this one.
class BoxMeter : public QObject {
public:
    // `shown` is called at each box's Show event.
    explicit BoxMeter(std::function<void()> shown);
    ~BoxMeter() override;

    // Only the boxes of ticks that start at or after `t` are measured.
    void measureFrom(Clock::time_point t) { from_ = t; }
    // A tick's handler starts at `at`, and returns.
    void tickStarted(Clock::time_point at);
    void tickEnded();
    std::size_t boxes() const { return toShownMs_.size(); }
    void print() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> shown_;
    Clock::time_point from_ = Clock::time_point::max();
    Clock::time_point tickStart_{}, dismissed_{};
    bool dismissedInTick_ = false, awaitingTick_ = false;
    std::vector<double> toShownMs_, openMs_, hideMs_, toDismissedMs_, afterBoxMs_, toNextTickMs_;
};

} // namespace zdrhacek::bench
