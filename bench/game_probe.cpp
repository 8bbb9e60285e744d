// zdrhacek-bench-game [timerfd|qtclock]: the game itself, built through GameApplication
// as qt/program/main.cpp builds it, on the named clock (default: the platform's), measured by the
// probe (bench/probe.h).
//
// clock:MS:SECONDS[:REST] starts a new game at speed MS once the scene has
// been painted and measures the real clock path: the game clock,
// Game::Presun_Timer, the redraw and the paint. After each tick a player puts
// the sawn bar back, so every tick repaints two slots. With REST > 0 the
// player rests after every REST ticks until the prisoner escapes, and the
// escape message box is dismissed as soon as it has been shown; the
// measurement then starts at the first escape. Without it nobody escapes.
// The ticks are seen on their way from the clock to the game.
#include "bench/common.h"
#include "bench/probe.h"
#include "qt/program/game_application.h"
#include "qt/qtimer_clock.h"
#ifdef __linux__
#include "qt/timerfd_clock.h"
#endif

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <optional>

namespace zb = zdrhacek::bench;

namespace {

using Due = std::optional<zb::Clock::time_point>;

// Measures the ticks of a game at interval `ms`: started by start(), fed by the clock.
class TickMeter : public QObject {
public:
    TickMeter(zdrhacek::qt::MainWindow& window, std::function<Due()> due)
        : window_(window), state_(window.game().State()), due_(std::move(due)) {}

    void start(int ms, double seconds, int rest) {
        ms_ = ms;
        rest_ = rest;
        seconds_ = seconds;
        // With escapes the measurement starts after the first one: the first
        // escape makes the message box, once in the program's life.
        if (rest_ > 0) {
            qApp->installEventFilter(this);
            warm_ = end_ = zb::Clock::time_point::max();
        } else {
            measureFrom(zb::Clock::now());
        }
        new zb::PaintTimer(&window_.sceneWidget(), [this](double us) { record_.paint(us); });
        state_.Rychlost = static_cast<std::int16_t>(ms);
        window_.game().Form_Load();
        nextDue_ = due_();
        running_ = true;
    }

    // One tick of the clock: `tick` hands it to the game.
    void tick(const std::function<void()>& toGame) {
        if (!running_)
            return toGame();
        const auto at = zb::Clock::now();
        if (at >= warm_ && nextDue_)
            record_.tick(at, *nextDue_);
        const int before = state_.AktivniOkno;
        tickStart_ = at;
        const std::size_t escapesBefore = boxShownMs_.size();
        toGame();
        if (boxShownMs_.size() != escapesBefore) // an escape, measured
            afterBoxMs_.push_back(zb::toMs(zb::Clock::now() - dismissed_));
        nextDue_ = due_(); // the game has restarted the count
        if (nextDue_)
            record_.restart(zb::toMs(*nextDue_ - std::chrono::milliseconds(ms_) - at) * 1000);
        ++played_;
        const bool resting = rest_ > 0 && played_ >= rest_;
        if (!resting && before >= 0 && state_.Mrize(before) < zdrhacek::FullBars)
            window_.game().Okna_Click(static_cast<std::int16_t>(before));
        if (at >= end_) {
            record_.print(ms_);
            if (!boxShownMs_.empty()) {
                // The escape's tick, step by step (medians): from the tick's
                // start until the box is shown, until the event loop dismisses
                // it, the dismissal (hiding the box), and from there until
                // the tick's handler returns with the new game running.
                zb::figure("escape_to_box_shown_ms", zb::median(boxShownMs_));
                zb::figure("escape_box_open_ms", zb::median(boxOpenMs_));
                zb::figure("escape_box_hide_ms", zb::median(boxHideMs_));
                zb::figure("escape_after_box_ms", zb::median(afterBoxMs_));
            }
            zb::finish();
        }
    }

private:
    void measureFrom(zb::Clock::time_point t) {
        warm_ = t + zb::warmUp(seconds_);
        end_ = warm_ + std::chrono::duration_cast<zb::Clock::duration>(
                           std::chrono::duration<double>(seconds_));
    }

protected:
    // The escape's message box: counted, and dismissed as soon as it is shown.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            if (auto* box = qobject_cast<QMessageBox*>(watched)) {
                record_.escape();
                played_ = 0;
                const auto shown = zb::Clock::now();
                const bool measured = tickStart_ >= warm_;
                if (warm_ == zb::Clock::time_point::max())
                    measureFrom(shown);
                if (measured)
                    boxShownMs_.push_back(zb::toMs(shown - tickStart_));
                QTimer::singleShot(0, box, [this, box, shown, measured] {
                    const auto t = zb::Clock::now();
                    box->done(QMessageBox::Ok);
                    dismissed_ = zb::Clock::now();
                    if (measured) {
                        boxOpenMs_.push_back(zb::toMs(t - shown));
                        boxHideMs_.push_back(zb::toMs(dismissed_ - t));
                    }
                });
            }
        return false;
    }

private:
    zdrhacek::qt::MainWindow& window_;
    zdrhacek::GameState& state_;
    std::function<Due()> due_;
    bool running_ = false;
    int ms_ = 0;
    int rest_ = 0, played_ = 0;
    double seconds_ = 0;
    Due nextDue_;
    zb::Clock::time_point warm_, end_, tickStart_, dismissed_;
    std::vector<double> boxShownMs_, boxOpenMs_, boxHideMs_, afterBoxMs_;
    zb::TickRecord record_;
};

// Makes the named clock, its ticks passing through `meter`, and tells how to read its due time.
template <class C>
std::unique_ptr<zdrhacek::GameClock> measured(TickMeter*& meter, std::function<Due()>& due,
                                              std::function<void()> onTick) {
    auto clock = std::make_unique<C>([&meter, onTick = std::move(onTick)] {
        if (meter)
            meter->tick(onTick);
        else
            onTick();
    });
    due = [c = clock.get()] { return c->due(); };
    return clock;
}

} // namespace

int main(int argc, char** argv) {
    const char* which = argc > 1 ? argv[1] : "";
    TickMeter* meter = nullptr;
    std::function<Due()> due;
    zdrhacek::qt::GameApplication game(
        argc, argv, [&](std::function<void()> onTick) -> std::unique_ptr<zdrhacek::GameClock> {
            if (std::strcmp(which, "qtclock") == 0)
                return measured<zdrhacek::qt::QTimerClock>(meter, due, std::move(onTick));
#ifdef __linux__
            return measured<zdrhacek::qt::TimerFdClock>(meter, due, std::move(onTick));
#else
            return measured<zdrhacek::qt::QTimerClock>(meter, due, std::move(onTick));
#endif
        });
    TickMeter tickMeter(game.window(), due);
    zb::installProbe([&](QMainWindow&, const zb::Mode& m) {
        if (m.name != "clock" || m.args.size() < 2) {
            std::fprintf(stderr, "zdrhacek-bench-game: no such mode\n");
            std::_Exit(2);
        }
        meter = &tickMeter;
        tickMeter.start(static_cast<int>(m.args[0]), m.args[1],
                        m.args.size() > 2 ? static_cast<int>(m.args[2]) : 0);
    });
    return game.run();
}
