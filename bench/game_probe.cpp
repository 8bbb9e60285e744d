// Linked into a copy of the game (app/main.cpp unchanged): the probe, and the game's clock run.
//
// clock:MS:SECONDS starts a new game at speed MS once the scene has been
// painted and measures the real clock path: the game clock, Game::Presun_Timer,
// the redraw and the paint. After each tick a player puts the sawn bar back,
// so the prisoner never escapes and every tick repaints two slots.
#include "bench/common.h"
#include "bench/probe.h"
#include "qt/main_window.h"

#include <QCoreApplication>
#include <QEvent>

#include <cstdio>

namespace zb = zdrhacek::bench;

namespace {

class TickMeter : public QObject {
public:
    TickMeter(zdrhacek::qt::QtMainWindow& window, int ms, double seconds)
        : window_(window), state_(window.game().State()),
          clock_(dynamic_cast<zdrhacek::qt::DefaultClock&>(window.game().Host().Clock())), ms_(ms) {
        warm_ = zb::Clock::now() + zb::warmUp(seconds);
        end_ = warm_ + std::chrono::duration_cast<zb::Clock::duration>(
                           std::chrono::duration<double>(seconds));
        // Installed after the main window's own filter, so Qt asks this one
        // first. It takes over only the scene's paints and the clock's events,
        // which the window's filter ignores anyway.
        QCoreApplication::instance()->installEventFilter(this);
        state_.Rychlost = static_cast<std::int16_t>(ms);
        window.game().Form_Load();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_.sceneWidget() && event->type() == QEvent::Paint) {
            const auto t0 = zb::Clock::now();
            watched->event(event);
            record_.paint(zb::toMs(zb::Clock::now() - t0) * 1000);
            return true;
        }
        const bool clockEvent = watched == &clock_ || watched->parent() == &clock_;
        if (!clockEvent || (event->type() != QEvent::SockAct && event->type() != QEvent::Timer))
            return false;
        const auto at = zb::Clock::now();
        const auto due = clock_.due();
        const int before = state_.AktivniOkno;
        watched->event(event);
        if (state_.AktivniOkno == before || !due)
            return true; // not a tick
        if (at >= warm_)
            record_.tick(at, *due);
        if (before >= 0 && state_.Mrize(before) < zdrhacek::FullBars)
            window_.game().Okna_Click(static_cast<std::int16_t>(before));
        if (at >= end_) {
            record_.print(ms_);
            zb::finish();
        }
        return true;
    }

private:
    zdrhacek::qt::QtMainWindow& window_;
    zdrhacek::GameState& state_;
    zdrhacek::qt::DefaultClock& clock_;
    int ms_;
    zb::Clock::time_point warm_, end_;
    zb::TickRecord record_;
};

void start() {
    zb::installProbe([](QMainWindow& main, const zb::Mode& m) {
        auto* window = qobject_cast<zdrhacek::qt::QtMainWindow*>(&main);
        if (!window || m.name != "clock" || m.args.size() < 2) {
            std::fprintf(stderr, "zdrhacek-bench-game: no such mode or window\n");
            std::_Exit(2);
        }
        new TickMeter(*window, static_cast<int>(m.args[0]), m.args[1]);
    });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(start)
