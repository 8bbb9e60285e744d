// zdrhacek-bench-bare: the bare Qt baseline, measured in the same modes as the game.
//
// Besides start-up and full repaints (bench/probe.h) it runs the baseline clock,
// clock:MS:SECONDS[:REPAINT]: a bare precise QTimer restarted in every tick with
// the same interval, repainting the whole window in each tick when REPAINT is 1.
#include "bench/bare_window.h"
#include "bench/common.h"
#include "bench/probe.h"

#include <QApplication>
#include <QTimer>

namespace zb = zdrhacek::bench;

namespace {

void runClock(QMainWindow& window, const zb::Mode& m) {
    const int ms = static_cast<int>(m.args.at(0));
    const auto seconds = std::chrono::duration<double>(m.args.at(1));
    const bool repaint = m.args.size() > 2 && m.args[2] != 0;
    auto* record = new zb::TickRecord;
    new zb::PaintTimer(window.centralWidget(), [record](double us) { record->paint(us); });
    auto* timer = new QTimer(&window);
    timer->setTimerType(Qt::PreciseTimer);
    const auto warm = zb::Clock::now() + zb::warmUp(seconds.count());
    const auto end = warm + std::chrono::duration_cast<zb::Clock::duration>(seconds);
    auto* due = new zb::Clock::time_point;
    QObject::connect(timer, &QTimer::timeout, &window, [=, &window] {
        const auto at = zb::Clock::now();
        if (at >= warm)
            record->tick(at, *due);
        if (at >= end) {
            record->print(ms);
            zb::finish();
        }
        if (repaint)
            window.centralWidget()->update();
        *due = zb::Clock::now() + std::chrono::milliseconds(ms);
        timer->start(ms);
    });
    *due = zb::Clock::now() + std::chrono::milliseconds(ms);
    timer->start(ms);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    zb::installProbe([](QMainWindow& window, const zb::Mode& m) {
        if (m.name == "clock")
            runClock(window, m);
        else
            zb::finish();
    });
    zb::BareWindow window;
    window.show();
    return QApplication::exec();
}
