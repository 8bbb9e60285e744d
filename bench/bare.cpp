// zdrhacek-bench-bare: the bare Qt baseline, measured in the same modes as the game.
//
// Besides start-up and full repaints (bench/probe.h) it runs the baseline clock,
// clock:MS:SECONDS[:REPAINT]: a bare precise QTimer restarted in every tick with
// the same interval, at the timer slack the game's QTimer clock sets (1 ns);
// with REPAINT 1 it repaints in each tick the same two slots the game's tick
// does (where the prisoner was, where he goes), from its plain image.
//
// play:MS:SECONDS:EVERY is the same visible work as the game played: the
// same restarted QTimer, the two slots of each tick repainted at most once
// per refresh of the screen (60 Hz where the screen tells none: each frame
// every slot changed since the last), and every
// EVERY ticks a QMessageBox shown in the tick and dismissed as soon as it has
// been shown (bench/probe.h's BoxMeter), one box kept for the program's life.
#include "bench/bare_window.h"
#include "bench/common.h"
#include "bench/probe.h"
#include "logic/game/texts.h"
#include "logic/main_window/scene.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include <array>
#include <bitset>

#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace zb = zdrhacek::bench;

namespace {

// The two slots of a tick: apart from each other, a different pair each tick.
std::array<std::size_t, 2> nextSlots(std::size_t& slot) {
    const std::array<std::size_t, 2> pair{slot, (slot + 7) % zdrhacek::N};
    slot = (slot + 1) % zdrhacek::N;
    return pair;
}

QString text(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

void update(QWidget& scene, std::size_t i) {
    const auto& r = zdrhacek::scene::SlotRects[i];
    scene.update(r.x, r.y, r.w, r.h);
}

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
        if (repaint)
            for (std::size_t i : nextSlots(*slot))
                update(*window.centralWidget(), i);
        *due = zb::Clock::now() + std::chrono::milliseconds(ms);
        timer->start(ms);
    });
    *due = zb::Clock::now() + std::chrono::milliseconds(ms);
    timer->start(ms);
}

class Play : public QObject {
public:
    Play(QMainWindow& window, int ms, double seconds, int every)
        : QObject(&window), window_(window), ms_(ms), every_(every),
          // The game's escape message, so that the box is the same size.
          box_(QMessageBox::Critical, text(zdrhacek::texts::Title),
               text(zdrhacek::texts::EscapeMessage)
                   .replace(QLatin1String("\r\n"), QLatin1String("\n")),
               QMessageBox::Ok, &window),
          boxes_([this] { record_.escape(); }) {
        const QScreen* screen = window.screen();
        const double hz = screen && screen->refreshRate() > 0 ? screen->refreshRate() : 60;
        frameUs_ = static_cast<long long>(1e6 / hz + 0.5);
        new zb::PaintTimer(window.centralWidget(), [this](double us) {
            record_.paint(us);
            lastFrame_ = zb::Clock::now();
        });
        timer_.setTimerType(Qt::PreciseTimer);
        frame_.setTimerType(Qt::PreciseTimer);
        frame_.setSingleShot(true);
        connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
        connect(&frame_, &QTimer::timeout, this, [this] { paint(); });
        // The first box is made and shown before the measurement starts, as the game's.
        warm_ = zb::Clock::now() + zb::warmUp(seconds);
        end_ = warm_ + std::chrono::duration_cast<zb::Clock::duration>(
                           std::chrono::duration<double>(seconds));
        boxes_.measureFrom(warm_);
        restart();
    }

private:
    void restart() {
        due_ = zb::Clock::now() + std::chrono::milliseconds(ms_);
        timer_.start(ms_);
    }
    void tick() {
        const auto at = zb::Clock::now();
        if (at >= warm_)
            record_.tick(at, due_);
        if (at >= end_) {
            record_.print(ms_);
            boxes_.print();
            zb::finish();
        }
        boxes_.tickStarted(at);
        // The game's tick: the count restarts first, the repaints wait for the frame.
        restart();
        for (std::size_t i : nextSlots(slot_))
            dirty_.set(i);
        if (!frame_.isActive()) {
            const long long since =
                std::chrono::duration_cast<std::chrono::microseconds>(zb::Clock::now() - lastFrame_)
                    .count();
            if (since >= frameUs_)
                paint();
            else
                frame_.start(static_cast<int>((frameUs_ - since + 999) / 1000));
        }
        if (every_ > 0 && ticks_++ % every_ == 0) {
            timer_.stop(); // the clock stands still while the box is open, as the game's
            box_.exec();
            restart();
        }
        boxes_.tickEnded();
    }
    // Every slot that changed since the last frame, as the game's frame.
    void paint() {
        for (std::size_t i = 0; i < zdrhacek::N; ++i)
            if (dirty_.test(i))
                update(*window_.centralWidget(), i);
        dirty_.reset();
    }

    QMainWindow& window_;
    int ms_, every_;
    long long frameUs_ = 16667;
    QTimer timer_, frame_;
    QMessageBox box_;
    zb::TickRecord record_;
    zb::BoxMeter boxes_;
    zb::Clock::time_point warm_, end_, due_, lastFrame_{};
    std::size_t slot_ = 0;
    long long ticks_ = 0;
    std::bitset<zdrhacek::N> dirty_;
};

} // namespace

int main(int argc, char** argv) {
#ifdef __linux__
    prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
#endif
    QApplication app(argc, argv);
    zb::installProbe([](QMainWindow& window, const zb::Mode& m) {
        if (m.name == "clock")
            runClock(window, m);
        else if (m.name == "play")
            new Play(window, static_cast<int>(m.args.at(0)), m.args.at(1),
                     static_cast<int>(m.args.at(2)));
        else
            zb::finish();
    });
    zb::BareWindow window;
    window.show();
    return QApplication::exec();
}
