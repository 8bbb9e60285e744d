// zdrhacek-bench-bare: the bare Qt baseline, measured in the same modes as the game.
//
// Besides start-up and full repaints (bench/probe.h) it runs the baseline clock,
// clock:MS:SECONDS[:REPAINT]: a bare precise QTimer restarted in every tick with
// the same interval, at the timer slack the game's QTimer clock sets (1 ns);
// with REPAINT 1 it repaints in each tick the same two slots the game's tick
// does (where the prisoner was, where he goes), from its plain image.
#include "bench/bare_window.h"
#include "bench/common.h"
#include "bench/probe.h"
#include "logic/main_window/scene.h"

#include <QApplication>
#include <QTimer>

#ifdef __linux__
#include <sys/prctl.h>
#endif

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
    auto* slot = new std::size_t(0);
    QObject::connect(timer, &QTimer::timeout, &window, [=, &window] {
        const auto at = zb::Clock::now();
        if (at >= warm)
            record->tick(at, *due);
        if (at >= end) {
            record->print(ms);
            zb::finish();
        }
        if (repaint) {
            // Two slots apart from each other, a different pair each tick.
            for (std::size_t i : {*slot, (*slot + 7) % zdrhacek::N}) {
                const auto& r = zdrhacek::scene::SlotRects[i];
                window.centralWidget()->update(r.x, r.y, r.w, r.h);
            }
            *slot = (*slot + 1) % zdrhacek::N;
        }
        *due = zb::Clock::now() + std::chrono::milliseconds(ms);
        timer->start(ms);
    });
    *due = zb::Clock::now() + std::chrono::milliseconds(ms);
    timer->start(ms);
}

} // namespace

int main(int argc, char** argv) {
#ifdef __linux__
    prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
#endif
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
