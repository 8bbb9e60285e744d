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

} // namespace zdrhacek::bench
