// zdrhacek-bench-game [qtclock|margin:US]: the game itself, built through GameApplication
// as qt/program/main.cpp builds it, on the named clock (default: the platform's, its spin margin
// learned; margin:US the same timerfd clock with a fixed margin of US µs, 0 for no spin),
// measured by the probe (bench/probe.h).
//
// clock:MS:SECONDS[:REST] starts a new game at speed MS once the scene has
// been painted and measures the real clock path: the game clock,
// Game::Presun_Timer, the redraw and the paint. After each tick a player puts
// the sawn bar back, so every tick repaints two slots. With REST > 0 the
// player rests after every REST ticks until the prisoner escapes; with REST
// < 0 nobody plays at all (the game as left alone). Each escape's message box
// is dismissed as soon as it has been shown, and the measurement starts at
// the first escape and lasts at least SECONDS and until it has seen another
// escape. Without REST nobody escapes. The ticks are seen on their way from
// the clock to the game.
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
#include <cstdlib>
#include <cstring>
#include <optional>

namespace zb = zdrhacek::bench;

namespace {

using Due = std::optional<zb::Clock::time_point>;

// Measures the ticks of a game at interval `ms`: started by start(), fed by the clock.
class TickMeter {
public:
    TickMeter(zdrhacek::qt::MainWindow& window, std::function<Due()> due,
              std::function<double()> marginUs)
        : window_(window), state_(window.game().State()), due_(std::move(due)),
          marginUs_(std::move(marginUs)) {}

    void start(int ms, double seconds, int rest) {
        ms_ = ms;
        rest_ = rest;
        seconds_ = seconds;
        // With escapes the measurement starts after the first one: the first
        // escape makes the message box, once in the program's life.
        if (rest_ != 0) {
            boxes_.emplace([this] {
                record_.escape();
                played_ = 0;
                if (warm_ == zb::Clock::time_point::max()) {
                    measureFrom(zb::Clock::now());
                    boxes_->measureFrom(warm_);
                }
            });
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
        if (boxes_)
            boxes_->tickStarted(at);
        toGame();
        if (boxes_)
            boxes_->tickEnded();
        nextDue_ = due_(); // the game has restarted the count
        if (nextDue_)
            record_.restart(zb::toMs(*nextDue_ - std::chrono::milliseconds(ms_) - at) * 1000);
        ++played_;
        const bool resting = rest_ < 0 || (rest_ > 0 && played_ >= rest_);
        if (!resting && before >= 0 && state_.Mrize(before) < zdrhacek::FullBars)
            window_.game().Okna_Click(static_cast<std::int16_t>(before));
        // With escapes the run ends once its time is up and it has measured
        // an escape: on a starved machine that takes longer, not fewer escapes.
        if (at >= end_ && (rest_ == 0 || record_.escapes() > 0)) {
            record_.print(ms_);
            // The span the figures cover, for the count from outside.
            zb::figure("measured_s", std::chrono::duration<double>(at - warm_).count());
            if (boxes_)
                boxes_->print();
            if (marginUs_)
                zb::figure("margin_us", marginUs_()); // the clock's margin at the end
            zb::finish();
        }
    }

private:
    void measureFrom(zb::Clock::time_point t) {
        warm_ = t + zb::warmUp(seconds_);
        end_ = warm_ + std::chrono::duration_cast<zb::Clock::duration>(
                           std::chrono::duration<double>(seconds_));
    }

    zdrhacek::qt::MainWindow& window_;
    zdrhacek::GameState& state_;
    std::function<Due()> due_;
    std::function<double()> marginUs_;
    bool running_ = false;
    int ms_ = 0;
    int rest_ = 0, played_ = 0;
    double seconds_ = 0;
    Due nextDue_;
    zb::Clock::time_point warm_, end_;
    std::optional<zb::BoxMeter> boxes_;
    zb::TickRecord record_;
};

// Makes a clock, its ticks passing through `meter`, and tells how to read its due time.
template <class C, class... Args>
std::unique_ptr<C> measured(TickMeter*& meter, std::function<Due()>& due,
                            std::function<void()> onTick, Args&&... args) {
    auto clock = std::make_unique<C>(
        [&meter, onTick = std::move(onTick)] {
            if (meter)
                meter->tick(onTick);
            else
                onTick();
        },
        std::forward<Args>(args)...);
    due = [c = clock.get()] { return c->due(); };
    return clock;
}

} // namespace

int main(int argc, char** argv) {
    const std::string which = argc > 1 ? argv[1] : "";
    TickMeter* meter = nullptr;
    std::function<Due()> due;
    std::function<double()> marginUs;
    zdrhacek::qt::GameApplication game(
        argc, argv, [&](std::function<void()> onTick) -> std::unique_ptr<zdrhacek::GameClock> {
            if (which == "qtclock")
                return measured<zdrhacek::qt::QTimerClock>(meter, due, std::move(onTick));
#ifdef __linux__
            // The game's own clock, the bounds of its margin as asked.
            zdrhacek::SpinMargin::Settings margins;
            if (which.rfind("margin:", 0) == 0)
                margins = zdrhacek::SpinMargin::Settings::fixed(
                    std::chrono::microseconds(std::atoi(which.c_str() + 7)));
            auto clock =
                measured<zdrhacek::qt::TimerFdClock>(meter, due, std::move(onTick), margins);
            marginUs = [c = clock.get()] {
                return std::chrono::duration<double, std::micro>(c->margin()).count();
            };
            return clock;
#else
            return measured<zdrhacek::qt::QTimerClock>(meter, due, std::move(onTick));
#endif
        });
    TickMeter tickMeter(game.window(), due, marginUs);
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
