// zdrhacek-soak: the real Qt game at a 1 ms clock for a bounded time, with random clicks,
// now and then a menu command, every message box answered and the speed dialog closed at
// 1 ms again; reports escapes, ticks and resident memory, and fails when memory grows
// after the warm-up or a rule breaks.
//
// Usage: zdrhacek-soak [--seconds S] [--warmup W] [--seed N] [--max-growth-kib K]
//                      [--no-memory-check]
#include "logic/game/texts.h"
#include "qt/program/game_application.h"
#include "qt/speed_dialog.h"
#include "qt/text.h"
#include "support/speed_dialog_closing.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace {

using namespace zdrhacek;

// The offscreen platform warns on every fixed-size window it shows (each message box);
// that says nothing about the game, and would bury the report.
QtMessageHandler standardMessages = nullptr;

void Messages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (!text.contains(QLatin1String("does not support propagateSizeHints")))
        standardMessages(type, context, text);
}

long long RssKiB() {
    std::ifstream statm("/proc/self/statm");
    long long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

struct Options {
    double seconds = 60;
    double warmup = -1; // default: a sixth of the run, at most 10 s
    long long seed = -1;
    long long maxGrowthKiB = 1024;
    bool memoryCheck = true;
};

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--no-memory-check") {
            o.memoryCheck = false;
            continue;
        }
        if (i + 1 >= argc)
            return false;
        const char* v = argv[++i];
        const char* end = v + std::strlen(v);
        if (a == "--seconds" || a == "--warmup") {
            double& d = a == "--seconds" ? o.seconds : o.warmup;
            if (std::from_chars(v, end, d).ptr != end || d < 0)
                return false;
        } else if (a == "--seed" || a == "--max-growth-kib") {
            long long& n = a == "--seed" ? o.seed : o.maxGrowthKiB;
            if (std::from_chars(v, end, n).ptr != end || n < 0)
                return false;
        } else {
            return false;
        }
    }
    if (o.warmup < 0)
        o.warmup = std::min(10.0, o.seconds / 6);
    return true;
}

class Soak : public QObject {
public:
    // `ticks` counts the game clock's ticks (the clock given to the game counts them).
    Soak(const Options& o, qt::MainWindow& window, GameState& state, const long long& ticks)
        : o_(o), window_(window), state_(state), clock_(window.game().Host().Clock()),
          ticks_(ticks),
          rng_(o.seed >= 0 ? static_cast<std::uint64_t>(o.seed)
                           : static_cast<std::uint64_t>(QDateTime::currentMSecsSinceEpoch())) {}

    void start() {
        rssStart_ = RssKiB();
        state_.Rychlost = 1;
        window_.menus().Run(Command::NewGame);
        ticksAtStart_ = ticks_;
        elapsed_.start();

        clicks_.setTimerType(Qt::PreciseTimer);
        connect(&clicks_, &QTimer::timeout, this, [this] { click(); });
        clicks_.start(1);
        answers_.setTimerType(Qt::PreciseTimer);
        connect(&answers_, &QTimer::timeout, this, [this] { answer(); });
        answers_.start(1);
        commands_.setTimerType(Qt::PreciseTimer);
        connect(&commands_, &QTimer::timeout, this, [this] { command(); });
        commands_.start(250);
    }

    int report() const {
        const double s = elapsed_.elapsed() / 1000.0;
        const long long ticks = ticks_ - ticksAtStart_;
        std::printf("soak: %.1f s at %d ms: %lld ticks (%.0f/s), %lld escapes, %lld clicks "
                    "(%lld while a box was open), %lld help or about boxes, %lld speed dialogs, "
                    "%lld pauses, %lld new games\n",
                    s, static_cast<int>(state_.Rychlost), ticks, ticks / s, escapes_, clickCount_,
                    clicksUnderBox_, boxes_, dialogs_, pauses_, newGames_);
        std::printf("soak: RSS %lld KiB at start, %lld KiB after the %.0f s warm-up, %lld KiB at "
                    "the end (%+lld KiB since the warm-up), highest %lld KiB%s\n",
                    rssStart_, rssWarm_, o_.warmup, rssEnd_, rssEnd_ - rssWarm_, rssPeak_,
                    o_.memoryCheck ? "" : " (not checked)");
        std::printf("soak: RSS every 10 s (KiB):");
        for (long long k : rssEvery10s_)
            std::printf(" %lld", k);
        std::printf("\n");
        int status = 0;
        if (broken_) {
            std::printf("soak: FAILED: %lld times a rule of the game state was broken, first: "
                        "%s\n",
                        broken_, firstBreak_.c_str());
            status = 1;
        }
        if (ticks == 0 || escapes_ == 0) {
            std::printf("soak: FAILED: the game did not play (no ticks or no escapes)\n");
            status = 1;
        }
        if (o_.memoryCheck && rssEnd_ - rssWarm_ > o_.maxGrowthKiB) {
            std::printf("soak: FAILED: memory grew by %lld KiB after the warm-up (limit %lld)\n",
                        rssEnd_ - rssWarm_, o_.maxGrowthKiB);
            status = 1;
        }
        return status;
    }

private:
    // Inside a box's own event loop, or just after it was answered but before its exec()
    // returned, the game is in the middle of a handler: no rule is due to hold there.
    static bool atTopLevel() { return QThread::currentThread()->loopLevel() == 1 && !modal(); }

    static QWidget* modal() {
        QWidget* w = QApplication::activeModalWidget();
        return w && w->isVisible() ? w : nullptr;
    }
    static QMessageBox* openBox() { return qobject_cast<QMessageBox*>(modal()); }
    static qt::SpeedDialogForm* openDialog() { return qobject_cast<qt::SpeedDialogForm*>(modal()); }

    // A click anywhere inside a random slot, through the window system, so that an open box
    // blocks it as it blocks the player.
    // QTest's click ends by processing pending events, where a box can open and the next
    // click fall due: a click waits until the one before it has returned.
    void click() {
        if (clicking_)
            return;
        clicking_ = true;
        clicks_.setInterval(std::uniform_int_distribution<int>(0, 3)(rng_));
        checkState();
        const scene::Rect r = scene::SlotRects[std::uniform_int_distribution<int>(0, N - 1)(rng_)];
        const QPoint inScene(r.x + std::uniform_int_distribution<int>(0, r.w - 1)(rng_),
                             r.y + std::uniform_int_distribution<int>(0, r.h - 1)(rng_));
        const QPoint inWindow = window_.sceneWidget().mapTo(&window_, inScene);
        ++clickCount_;
        if (modal())
            ++clicksUnderBox_;
        QTest::mouseClick(window_.windowHandle(), Qt::LeftButton, {}, inWindow);
        clicking_ = false;
    }

    // Every box is answered, after 0 to 20 ms, in one of the ways a player closes it.
    void answer() {
        if (qt::SpeedDialogForm* d = openDialog()) {
            setSpeedOne(d);
            return;
        }
        QMessageBox* box = openBox();
        if (!box) {
            answering_ = nullptr;
            if (!atTopLevel())
                return;
            if (stopping_)
                finish();
            else if (elapsed_.elapsed() >= lastSample_ + 100)
                sample();
            return;
        }
        if (box != answering_) {
            answering_ = box;
            answerAt_ = elapsed_.elapsed() + std::uniform_int_distribution<int>(0, 20)(rng_);
            if (box->text() == qt::fromUtf8(texts::EscapeMessage)) {
                ++escapes_;
                // Under the escape message nobody stands at a window and the clock is stopped.
                if (state_.AktivniOkno != -1 || clock_.Enabled())
                    broke("the escape message shows while a window is active or the clock runs");
            } else {
                ++boxes_;
            }
        }
        if (elapsed_.elapsed() < answerAt_)
            return;
        switch (std::uniform_int_distribution<int>(0, 3)(rng_)) {
        case 0:
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
            break;
        case 1:
            QTest::keyClick(box, Qt::Key_Return);
            break;
        case 2:
            QTest::keyClick(box, Qt::Key_Escape);
            break;
        default:
            box->close();
            break;
        }
    }

    // In the speed dialog: a text that stores 1 ms again, in one of several forms, and
    // one of the ways to close it.
    void setSpeedOne(qt::SpeedDialogForm* d) {
        if (d == answeringDialog_)
            return; // closing it is under way
        answeringDialog_ = d;
        ++dialogs_;
        if (d->hscRychlost()->value() != 1 || d->txtRychlost()->text() != QLatin1String("1"))
            broke("the speed dialog did not open at the speed 1");
        static const char* const texts[] = {"1", "0", "-", "x", "", "-5", "01", " 1 "};
        QLineEdit* box = d->txtRychlost();
        box->selectAll();
        const char* text =
            texts[std::uniform_int_distribution<std::size_t>(0, std::size(texts) - 1)(rng_)];
        if (*text)
            QTest::keyClicks(box, QLatin1String(text));
        else
            QTest::keyClick(box, Qt::Key_Backspace);
        test::closeSpeedDialog(*d, std::uniform_int_distribution<int>(0, 2)(rng_));
    }

    // Now and then a menu command, as long as no box is open (a box blocks the menus).
    // Only where the player could act: not under a box, and not inside a handler of the
    // game (a box's own loop, or the moment between its closing and its exec() returning).
    void command() {
        if (stopping_ || !atTopLevel())
            return;
        answeringDialog_ = nullptr;
        if (elapsed_.elapsed() >= o_.seconds * 1000) {
            stopping_ = true;
            return;
        }
        QAction* a = nullptr;
        switch (std::uniform_int_distribution<int>(0, 6)(rng_)) {
        case 0:
        case 1:
            // Pause, and resume a moment later.
            ++pauses_;
            window_.action(Command::Pause)->trigger();
            resumeSoon();
            return;
        case 2:
            ++newGames_;
            a = window_.action(Command::NewGame);
            break;
        case 3:
            a = window_.action(Command::Help);
            break;
        case 4:
            a = window_.action(Command::About);
            break;
        case 5:
            a = window_.action(Command::Settings);
            break;
        default:
            return; // nothing this time
        }
        a->trigger();
    }

    void resumeSoon() {
        QTimer::singleShot(std::uniform_int_distribution<int>(1, 50)(rng_), this, [this] {
            if (clock_.Enabled())
                return;
            if (atTopLevel())
                window_.action(Command::Pause)->trigger();
            else
                resumeSoon();
        });
    }

    void checkState() {
        if (!atTopLevel())
            return;
        for (int i = 0; i < N; ++i)
            if (state_.Mrize(i) < 1 || state_.Mrize(i) > 6)
                return broke("slot " + std::to_string(i) + " holds " +
                             std::to_string(state_.Mrize(i)));
        if (state_.Mrize(16) != 0)
            return broke("slot 16 is not 0");
        if (state_.AktivniOkno < 0 || state_.AktivniOkno >= N)
            return broke("active window " + std::to_string(state_.AktivniOkno));
        if (state_.Rychlost != 1 || clock_.Interval() != 1)
            return broke("the speed or the interval is not 1");
    }
    void broke(std::string what) {
        if (broken_++ == 0)
            firstBreak_ = std::move(what);
    }

    void sample() {
        lastSample_ = elapsed_.elapsed();
        const long long rss = RssKiB();
        rssPeak_ = std::max(rssPeak_, rss);
        if (lastSample_ >= 10000 * static_cast<qint64>(rssEvery10s_.size() + 1))
            rssEvery10s_.push_back(rss);
        if (!warm_ && elapsed_.elapsed() >= o_.warmup * 1000) {
            warm_ = true;
            rssWarm_ = rss;
        }
    }

    void finish() {
        clicks_.stop();
        answers_.stop();
        commands_.stop();
        if (clock_.Enabled())
            window_.action(Command::Pause)->trigger();
        if (!warm_)
            rssWarm_ = RssKiB();
        rssEnd_ = RssKiB();
        rssPeak_ = std::max(rssPeak_, rssEnd_);
        QCoreApplication::exit(0); // not quit: the main window never closes by itself
    }

    const Options o_;
    qt::MainWindow& window_;
    GameState& state_;
    GameClock& clock_;
    const long long& ticks_;
    std::mt19937_64 rng_;
    QElapsedTimer elapsed_;
    QTimer clicks_, answers_, commands_;
    QMessageBox* answering_ = nullptr;
    qt::SpeedDialogForm* answeringDialog_ = nullptr;
    qint64 answerAt_ = 0, lastSample_ = 0;
    bool warm_ = false, stopping_ = false, clicking_ = false;
    long long ticksAtStart_ = 0, escapes_ = 0, clickCount_ = 0, clicksUnderBox_ = 0, boxes_ = 0,
              pauses_ = 0, newGames_ = 0, dialogs_ = 0, broken_ = 0;
    std::string firstBreak_;
    long long rssStart_ = 0, rssWarm_ = 0, rssEnd_ = 0, rssPeak_ = 0;
    std::vector<long long> rssEvery10s_;
};

} // namespace

int main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, o)) {
        std::fputs("usage: zdrhacek-soak [--seconds S] [--warmup W] [--seed N] "
                   "[--max-growth-kib K] [--no-memory-check]\n",
                   stderr);
        return 2;
    }
    standardMessages = qInstallMessageHandler(Messages);
    // The game's own clock, its ticks counted on their way to the game.
    long long ticks = 0;
    qt::GameApplication game(argc, argv, [&ticks](std::function<void()> onTick) {
        return qt::platformClock([&ticks, onTick = std::move(onTick)] {
            ++ticks;
            onTick();
        });
    });
    qt::MainWindow& window = game.window();
    game.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowExposed(&window, 60000)) {
        std::fputs("soak: the window was never shown\n", stderr);
        return 1;
    }
    Soak soak(o, window, game.state(), ticks);
    soak.start();
    game.exec();
    const int status = soak.report();
    std::fflush(stdout);
    return status;
}
