// Seeded random event sequences through the toolkit-free game, with every rule checked after
// every event: ticks, waits, clicks, pause, activation, new game, settings, help and about.
//
// The test keeps its own account of the bars, the speed and the pause state (the pause
// table of reference.h) and compares it with the game after each event. A failure names
// its seed; ZDRHACEK_SEED=n replays that seed alone.
#include "logic/game/texts.h"
#include "logic/main_window/activation.h"
#include "logic/main_window/menu.h"
#include "reliability/reference.h"
#include "reliability/run_mode.h"
#include "support/fake_controls.h"
#include "support/fake_host.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <deque>
#include <memory>
#include <random>
#include <sstream>

namespace zdrhacek::test {
namespace {

using reference::Pause;
using reference::PauseEvent;
using K = Call::Kind;

// The order is shared by position with the table in Name, with weights_ and with counts_, and the
// drawn index is cast straight to this type. A new event must be added at the same place in each
// of them, and the arrays of 10 must grow with it.
enum class Event {
    Tick,
    Wait,
    Click,
    Pauza,
    Activate,
    Deactivate,
    NovaHra,
    Nastaveni,
    Napoveda,
    OProgramu
};

const char* Name(Event e) {
    constexpr const char* names[] = {"tick",       "wait",     "click",    "pause", "activate",
                                     "deactivate", "new game", "settings", "help",  "about"};
    return names[static_cast<int>(e)];
}

// Some draws of the random source sit where rounding to single precision bites: just
// below 1 (which rounds to 1.0f, so N x r would be N), exactly 0, and next to a window's
// edge.
constexpr double kEdgeDraws[] = {0.0,    0.99999999999999989, 1.0 - 1e-8,
                                 0.9375, 0.93749999999999989, 0.0625};

// RandomDialog holds only a reference, so a declaration is enough here. Its Load and ShowModal use
// members of Sequence and are therefore defined after that class, while Sequence needs the
// complete RandomDialog because it holds one by value.
class Sequence;

// The settings command's dialog: the real dialog logic over Qt-like controls, fed a random
// text; the platform's activation events come around it, in either order, or late.
class RandomDialog : public SpeedDialogOpener {
public:
    explicit RandomDialog(Sequence& s) : s_(s) {}
    void Load() override;
    void ShowModal() override;
    void Hide() override { controls_.reset(); }

private:
    Sequence& s_;
    // Lives from Load to Hide; each opening of the settings gets new controls, so nothing typed
    // earlier carries over.
    std::unique_ptr<FakeSpeedDialog> controls_;
    reference::SpeedBox model_;
};

// Runs the game and a small model of it side by side. bars_, pause_ and speed_ are moved by the
// rules alone and never copied from the game, so a wrong game state cannot hide itself by leaking
// into the expectation.
class Sequence {
public:
    // One generator, rng_, serves the choice of events, their details, the dialog's input and the
    // game's own draws. That makes a seed replayable, but it also means that one added or removed
    // draw changes everything that follows it for the same seed.
    explicit Sequence(std::uint64_t seed) : seed_(seed), rng_(seed) {
        // About one draw in 64 is taken from kEdgeDraws instead of the even spread, which would
        // hardly ever hit those values. The lambda captures this, so a Sequence must stay where it
        // was built.
        host.fallback = [this] {
            if (std::uniform_int_distribution<int>(0, 63)(rng_) == 0)
                return kEdgeDraws[std::uniform_int_distribution<std::size_t>(
                    0, std::size(kEdgeDraws) - 1)(rng_)];
            return std::uniform_real_distribution<double>(0.0, 1.0)(rng_);
        };
        host.onMsgBox = [this] { onMessage(); };
        // How often the player repairs decides how often he escapes: vary it by seed.
        // A new game rarely enough that many games run into an escape.
        constexpr int clicks[] = {0, 40, 120, 240, 400};
        // In the order of Event. With a click weight of 120 the sum is 636, so about 63 of 100
        // events are ticks and 19 are clicks; with 0 there are no clicks at all and the bars only
        // shrink until an escape.
        weights_ = {400, 40, clicks[rng_() % std::size(clicks)], 30, 15, 15, 3, 3, 5, 5};
    }

    // Plays `events` events; returns a description of the first broken rule, or "".
    std::string play(long long events) {
        // This has to come before Form_Load, which fills the windows; afterwards the starting
        // values can no longer be seen.
        for (int i = 0; i < BarTable::Size; ++i)
            if (state.Mrize(i) != 0)
                return "slot " + std::to_string(i) + " is not 0 at program start";
        if (state.AktivniOkno != -1 || state.Rychlost != 0)
            return "the state at program start is not -1 / 0";
        // Program start: the load handler, then the first activation, which changes nothing.
        game.Form_Load();
        bars_.fill(6);
        game.Form_Activate();
        pause_ = reference::After(pause_, PauseEvent::Activate);
        check("program start");

        // Yields an index from 0 to 9 in proportion to the weights, which is then cast to Event.
        std::discrete_distribution<int> pick(weights_.begin(), weights_.end());
        // Stops at the first failure, so that recent_ still ends with the event that caused it.
        for (long long i = 0; i < events && failure_.empty(); ++i) {
            // Delivered before the next event is drawn, so the settings event has already been
            // checked in full without this activation. The check after the next event then covers
            // both.
            if (lateActivation_) {
                // The window manager gives the activation back after the command returned.
                lateActivation_ = false;
                note("late activation");
                tracker.Activated(ActivationTracker::Window::Main);
                pauseEvent(PauseEvent::Activate);
            }
            const auto e = static_cast<Event>(pick(rng_));
            // The checks below count the recorded calls, so the list must hold only those of this
            // event.
            host.calls.clear();
            note(Name(e));
            play(e);
            check(Name(e));
            ++counts_[static_cast<int>(e)];
            ++played_;
        }
        // Tried only after a clean run, because it comes last and expects exactly one recorded
        // call, the end itself.
        if (failure_.empty()) {
            host.calls.clear();
            menu.Run(Command::End);
            if (host.kinds() != std::vector<K>{K::End})
                fail("the end command did more than end the program");
        }
        return failure_;
    }

    long long played() const { return played_; }
    long long escapes() const { return escapes_; }
    long long ticks() const { return ticks_; }
    const std::array<long long, 10>& counts() const { return counts_; }

    // Called by the dialog and the message boxes.
    void fail(const std::string& what) {
        // Only the first failure is kept; later ones are often just consequences of it.
        if (!failure_.empty())
            return;
        std::ostringstream out;
        // played_ goes up only after an event has been checked, so during an event it is that
        // event's index counted from 0.
        out << "seed " << seed_ << ", event " << played_ << ": " << what << "\n  last events:";
        for (const std::string& e : recent_)
            out << ' ' << e << ';';
        out << "\n  replay with ZDRHACEK_SEED=" << seed_;
        failure_ = out.str();
    }
    // Compares the clock's switch and the caption with the pause table. Whether a tick is really
    // pending is a separate matter, compared in check.
    void expectPause(Pause p, const char* where) {
        const auto want = reference::Shows(p);
        if (host.clock.Enabled() != want.enabled || host.caption != want.caption)
            fail(std::string(where) + ": clock " + (host.clock.Enabled() ? "on" : "off") +
                 " caption \"" + host.caption + "\", expected " + (want.enabled ? "on" : "off") +
                 " \"" + std::string(want.caption) + "\"");
    }
    // Moves only the model. The caller makes the game go through the same event, before or after
    // this call, depending on whether a check runs inside the game's call.
    void pauseEvent(PauseEvent e) { pause_ = reference::After(pause_, e); }
    std::mt19937_64& rng() { return rng_; }
    void setSpeed(int s) { speed_ = s; }
    void activationLate() { lateActivation_ = true; }
    void note(std::string what) {
        recent_.push_back(std::move(what));
        // An event can leave several notes: a settings event adds what was typed and what was
        // stored, so twelve notes may cover fewer than twelve events.
        if (recent_.size() > 12)
            recent_.pop_front();
    }

    // The order of these members matters: each is built from references to those above it. The
    // dialog receives *this while the object is still being built, which works because its
    // constructor only stores the reference.
    GameState state;
    FakeHost host{state};
    Game game{state, host};
    ActivationTracker tracker{game};
    RandomDialog dialog{*this};
    MenuCommands menu{game, dialog};

private:
    void play(Event e) {
        switch (e) {
        case Event::Tick:
            // A due time below 0 means that no tick is pending. The game's clock decides which
            // branch runs, and check has already compared that clock with the model after the
            // previous event.
            if (host.clock.due >= 0)
                tick();
            else
                waitPaused();
            break;
        case Event::Wait:
            if (host.clock.due >= 0) {
                // Up to two intervals: every tick that falls due, none early.
                const long long end = host.clock.now + std::uniform_int_distribution<long long>(
                                                           0, 2LL * speed_)(rng_);
                // The due time is read again on each pass because every tick sets a new one. Just
                // after a tick at speed 500, a wait of 499 plays none, 999 plays one and 1000
                // plays two.
                while (host.clock.due >= 0 && host.clock.due <= end && failure_.empty())
                    tick();
                host.clock.now = std::max(host.clock.now, end);
            } else {
                waitPaused();
            }
            break;
        case Event::Click: {
            const int k = std::uniform_int_distribution<int>(0, N - 1)(rng_);
            note("slot " + std::to_string(k));
            // Decided from the model before the game sees the click: the clock must run and the
            // window must lack a bar. A window with 5 bars goes to 6 with one redraw; a click on
            // one with 6 must change and redraw nothing.
            const bool repairs = reference::Shows(pause_).enabled && bars_[k] < 6;
            if (repairs)
                ++bars_[k];
            game.Okna_Click(static_cast<std::int16_t>(k));
            if (host.of(K::Redraw).size() != (repairs ? 1u : 0u))
                fail(repairs ? "a repair did not redraw once" : "a refused click redrew");
            break;
        }
        case Event::Pauza: {
            // Read before the command, which flips it. A resume has to start a full interval, not
            // finish the interrupted one.
            const bool resumes = !host.clock.Enabled();
            menu.Run(Command::Pause);
            pauseEvent(PauseEvent::Toggle);
            if (resumes && host.clock.due != host.clock.now + speed_)
                fail("the resume did not restart the count");
            break;
        }
        case Event::Activate:
            game.Form_Activate();
            pauseEvent(PauseEvent::Activate);
            break;
        case Event::Deactivate:
            game.Form_Deactivate();
            pauseEvent(PauseEvent::Deactivate);
            break;
        case Event::NovaHra: {
            // The new game overwrites the active window, so the old one is kept for the rule that
            // the prisoner must start elsewhere.
            const int before = state.AktivniOkno;
            menu.Run(Command::NewGame);
            pauseEvent(PauseEvent::NewGame);
            newGameChecks(before);
            break;
        }
        case Event::Nastaveni: {
            // Run goes through the dialog's ShowModal, which checks the pause state and sets
            // speed_. So the model must be paused before Run, and newGameChecks afterwards already
            // measures the first tick with the new speed.
            const int before = state.AktivniOkno;
            // Pause-around, before; the dialog's own activation events come inside.
            pauseEvent(PauseEvent::Deactivate);
            menu.Run(Command::Settings);
            // Pause-around, after; then the new game.
            pauseEvent(PauseEvent::Activate);
            pauseEvent(PauseEvent::NewGame);
            newGameChecks(before);
            break;
        }
        case Event::Napoveda:
        case Event::OProgramu: {
            const int prisoner = state.AktivniOkno;
            // Announces the style number of the box that onMessage should see during Run.
            // onMessage puts it back to -1, so a value still at 0 or above afterwards means that
            // no box came.
            expectBox_ = e == Event::Napoveda ? 64 : 0;
            pauseEvent(PauseEvent::Deactivate);
            menu.Run(e == Event::Napoveda ? Command::Help : Command::About);
            pauseEvent(PauseEvent::Activate);
            if (expectBox_ >= 0)
                fail("the box was not shown");
            expectBox_ = -1;
            if (state.AktivniOkno != prisoner || !host.of(K::Randomize).empty())
                fail("a box started a new game");
            break;
        }
        }
    }

    void tick() {
        const int p = state.AktivniOkno;
        // Also guards the index into bars_ just below.
        if (p < 0 || p >= N) {
            fail("a tick fell due with no valid window");
            return;
        }
        // Cleared here as well as in play, since one wait can hold several ticks and the redraws
        // are examined per tick.
        host.calls.clear();
        // The model loses its bar first, and sawn_, escaped_ and inTick_ are set before host.tick,
        // because onMessage runs inside that call and reads them. From 2 bars to 1 no escape may
        // follow; from 1 to 0 it must.
        --bars_[p];
        const bool escape = bars_[p] == 0;
        sawn_ = p;
        escaped_ = false;
        inTick_ = true;
        host.tick(game);
        inTick_ = false;
        ++ticks_;
        // escaped_ is set by onMessage, so this compares the escape the model expects with the
        // message that was really shown.
        if (escape != escaped_) {
            fail(escape ? "the last bar went and nobody escaped" : "an escape with bars left");
            return;
        }
        if (escape) {
            // Refilled and moved on only now: during the message onMessage still needs the bars
            // and the pause state from before the escape.
            bars_.fill(6);
            pauseEvent(PauseEvent::Escape);
            // Redraws after the message: the new game's, its choice's, then the tick's choice.
            std::vector<int> after;
            bool seen = false;
            for (const Call& c : host.calls) {
                seen = seen || c.kind == K::MsgBox;
                if (seen && c.kind == K::Redraw)
                    after.push_back(c.state.aktivni);
            }
            // Redraws with active windows -1, 0, 1 pass; -1, 0, 0 fails, because the tick that
            // ended the old game still has to move the prisoner in the new one.
            if (after.size() != 3 || after[0] != -1 || after[1] < 0 || after[1] >= N ||
                after[2] == after[1])
                fail("after the escape the prisoner was not moved once more from the new "
                     "game's first window");
        } else if (state.AktivniOkno == p) {
            fail("the prisoner stayed at window " + std::to_string(p));
        }
        if (host.clock.due != host.clock.now + speed_)
            fail("after a tick the next one is not one interval away");
    }

    void waitPaused() {
        // Up to three intervals, so a clock that was wrongly left running would have time to tick.
        // The calls were cleared before the event, so any entry comes from this wait.
        host.advance(std::uniform_int_distribution<long long>(1, 3LL * speed_)(rng_), game);
        if (!host.calls.empty())
            fail("something happened while the clock stood");
    }

    // Shared by the new game and settings commands, to be called after the command with the active
    // window from before it. An escape also starts a new game, but tick checks that one by its
    // redraws.
    void newGameChecks(int before) {
        bars_.fill(6);
        if (host.of(K::Randomize).size() != 1)
            fail("a new game did not re-seed once");
        if (state.AktivniOkno == before)
            fail("a new game from a command started at the prisoner's window");
        if (host.clock.due != host.clock.now + speed_)
            fail("a new game's first tick is not one interval away");
    }

    void onMessage() {
        // The hook runs while the box is open, and the box itself is the latest recorded call.
        const Call& c = host.calls.back();
        tracker.Activated(ActivationTracker::Window::Other); // a box moves no activation
        if (c.number == static_cast<int>(MsgBoxStyle::Critical)) {
            escaped_ = true;
            ++escapes_;
            if (!inTick_)
                fail("an escape message outside a tick");
            if (c.text != texts::EscapeMessage || c.title != texts::Title)
                fail("the escape message's text or title");
            // The message appears between two games: the old one has no prisoner and no running
            // clock any more, and the new one has not filled the windows yet.
            if (state.AktivniOkno != -1)
                fail("an active window during the escape message");
            if (host.clock.Enabled() || host.clock.due >= 0)
                fail("the clock can tick during the escape message");
            if (state.Mrize(sawn_) != 0)
                fail("the sawn window holds bars during the escape message");
            // bars_ still holds the old game's counts here, so an early refill of the other
            // windows would show up.
            for (int i = 0; i < N; ++i)
                if (i != sawn_ && state.Mrize(i) != bars_[i])
                    fail("window " + std::to_string(i) + " changed during the escape");
            // The escape leaves the caption alone: it still reads what it read before.
            if (host.caption != reference::Shows(pause_).caption)
                fail("the escape changed the caption");
            // The redraw before the message already shows the emptied window, no prisoner.
            const Call* redraw = nullptr;
            // Keeps the last redraw. All recorded ones precede the message, since the game is
            // still waiting inside it.
            for (const Call& r : host.calls)
                if (r.kind == K::Redraw)
                    redraw = &r;
            if (!redraw || redraw->state.aktivni != -1 || redraw->state.bars[sawn_] != 0)
                fail("the escape did not redraw the emptied window before its message");
            return;
        }
        // With no box announced expectBox_ is -1, which makes an unannounced box fail here.
        if (c.number != expectBox_)
            fail("an unexpected message box, style " + std::to_string(c.number));
        const std::string_view title = expectBox_ == 64 ? texts::HelpTitle : texts::AboutTitle;
        if (c.title != title)
            fail("the box's title");
        // Tells play that the box came; a second box in the same event would then be unexpected.
        expectBox_ = -1;
        expectPause(pause_, "under the help or about box");
    }

    // Holds between events, not inside them: a window with 0 bars is legal only during an escape
    // message. The differences are gathered into one text, so a failure shows them together.
    void check(const char* after) {
        if (!failure_.empty())
            return;
        std::ostringstream out;
        for (int i = 0; i < N; ++i) {
            const int b = state.Mrize(i);
            if (b < 1 || b > 6)
                out << "slot " << i << " holds " << b << "; ";
            else if (b != bars_[i])
                out << "slot " << i << " holds " << b << ", expected " << bars_[i] << "; ";
        }
        if (state.Mrize(16) != 0)
            out << "slot 16 holds " << state.Mrize(16) << "; ";
        if (state.AktivniOkno < 0 || state.AktivniOkno >= N)
            out << "active window " << state.AktivniOkno << "; ";
        // The range is tested apart from the model, so a speed outside 1 to 5000 fails even if the
        // dialog and its reference agreed on it.
        if (state.Rychlost < 1 || state.Rychlost > 5000 || state.Rychlost != speed_)
            out << "speed " << state.Rychlost << ", expected " << speed_ << "; ";
        if (host.clock.Interval() != state.Rychlost)
            out << "interval " << host.clock.Interval() << " is not the speed; ";
        // The switch and the pending tick must agree both ways, or the game would look paused and
        // still run, or the reverse.
        if ((host.clock.due >= 0) != host.clock.Enabled())
            out << "the clock "
                << (host.clock.Enabled() ? "is on but cannot tick" : "is off but ticks") << "; ";
        if (!out.str().empty())
            fail(std::string("after ") + after + ": " + out.str());
        expectPause(pause_, (std::string("after ") + after).c_str());
    }

    std::uint64_t seed_;
    std::mt19937_64 rng_;
    std::array<int, 10> weights_{};
    std::array<int, N> bars_{};
    Pause pause_ = Pause::S0;
    // The speed the game must have after Form_Load; the check at program start compares the two.
    int speed_ = 500;
    int sawn_ = -1;
    int expectBox_ = -1;
    bool inTick_ = false, escaped_ = false, lateActivation_ = false;
    long long played_ = 0, escapes_ = 0, ticks_ = 0;
    std::array<long long, 10> counts_{};
    std::deque<std::string> recent_;
    std::string failure_;
};

// The reference starts empty with the bar at 1 and loads the stored speed the same way as the
// form: 500 gives the text 500 and the bar 500.
void RandomDialog::Load() {
    controls_ = recordingControls(s_.state);
    model_ = {};
    controls_->form.Form_Load();
    model_.load(s_.state.Rychlost);
}

void RandomDialog::ShowModal() {
    s_.expectPause(Pause::P, "while the speed dialog opens");
    auto& rng = s_.rng();
    // True once in oneIn draws on average.
    auto coin = [&](int oneIn) { return std::uniform_int_distribution<int>(1, oneIn)(rng) == 1; };
    using W = ActivationTracker::Window;
    const bool activation = !coin(4); // a platform may raise none at all
    if (activation) {
        // The model was already paused by the settings event, so this is a second deactivation in
        // a row, which must do no harm.
        s_.tracker.Activated(W::SpeedDialog);
        s_.pauseEvent(PauseEvent::Deactivate);
    }
    controls_->form.Form_Activate();

    // Mostly digits, sometimes anything the box takes.
    constexpr std::u16string_view keys = u"0123456789+- x\u0159\uFF11,.";
    const int length = std::uniform_int_distribution<int>(0, 4)(rng);
    std::u16string text;
    for (int i = 0; i < length; ++i) {
        // Four times in five only the first ten characters, the digits, can be drawn; otherwise
        // the whole set.
        const std::size_t top = coin(5) ? keys.size() - 1 : 9;
        text += keys[std::uniform_int_distribution<std::size_t>(0, top)(rng)];
    }
    // A paste changes the text once, typing changes it key by key, and the results can differ.
    // With the bar at 500, pasting 05 gives 5. Typing it gives 15: the 0 is clamped to 1 and
    // written back as 1, then the 5 is appended.
    if (coin(3)) {
        controls_->selectAll();
        controls_->paste(text);
        model_.replaceAll(text);
    } else {
        controls_->selectAll();
        for (std::size_t i = 0; i < text.size(); ++i) {
            controls_->type(text[i]);
            if (i == 0)
                model_.replaceAll(text.substr(0, 1));
            else
                model_.append(text[i]);
        }
    }
    if (coin(4)) {
        // Reaches past both ends on purpose: -10 must end at 1 and 5010 at 5000.
        const int to = std::uniform_int_distribution<int>(-10, 5010)(rng);
        controls_->drag(to);
        model_.drag(to);
    }
    if (controls_->Text() != model_.text || controls_->Value() != model_.bar)
        s_.fail("the speed dialog shows " + std::to_string(controls_->Value()) + " with " +
                std::to_string(controls_->Text().size()) + " units in the box, expected " +
                std::to_string(model_.bar) + " with " + std::to_string(model_.text.size()));
    s_.note("typed " + std::to_string(text.size()) + " keys");

    // All three ways of closing must store the bar's value; the close box is no cancel.
    switch (std::uniform_int_distribution<int>(0, 2)(rng)) {
    case 0:
        controls_->form.cmdOk_Click();
        break;
    case 1:
        controls_->type(13);
        break;
    default:
        controls_->closeBox();
        break;
    }
    // The bar counts, not the text: an empty box leaves the bar at 1, and 1 is stored.
    if (s_.state.Rychlost != model_.bar)
        s_.fail("the dialog stored " + std::to_string(s_.state.Rychlost) + ", the bar showed " +
                std::to_string(model_.bar));
    s_.setSpeed(model_.bar);
    s_.note("stored " + std::to_string(model_.bar));

    if (activation) {
        if (coin(2)) {
            // Offscreen and bare X: the hidden dialog hands activation back at once.
            s_.tracker.Hidden(W::SpeedDialog);
            s_.pauseEvent(PauseEvent::Activate);
        } else {
            // A window manager: a little after the command has finished.
            s_.tracker.Hidden(W::Other);
            s_.activationLate();
        }
    }
}

TEST(EventSequences, EveryRuleHoldsAfterEveryEvent) {
    const bool longMode = LongMode();
    // A normal run plays 30 x 10000 = 300000 events, a long one 200 x 20000 = 4000000. A replay
    // takes its length from the mode too, which is why a failure from a long run names that
    // setting: its event may lie beyond the shorter length.
    const long long perSeed = longMode ? 20000 : 10000;
    std::vector<std::uint64_t> seeds;
    if (auto replay = ReplaySeed())
        seeds.push_back(*replay);
    else
        for (std::uint64_t s = 1; s <= (longMode ? 200u : 30u); ++s)
            seeds.push_back(s);

    long long events = 0, escapes = 0, ticks = 0;
    std::array<long long, 10> counts{};
    // Each seed gets a new game and model, and a failing seed does not stop the others.
    for (std::uint64_t seed : seeds) {
        Sequence s(seed);
        const std::string failure = s.play(perSeed);
        events += s.played();
        escapes += s.escapes();
        ticks += s.ticks();
        for (std::size_t i = 0; i < counts.size(); ++i)
            counts[i] += s.counts()[i];
        if (!failure.empty())
            ADD_FAILURE() << failure << (longMode ? " ZDRHACEK_LONG=1" : "");
    }
    std::printf("%zu seeds, %lld events, %lld ticks, %lld escapes;", seeds.size(), events, ticks,
                escapes);
    for (std::size_t i = 0; i < counts.size(); ++i)
        std::printf(" %s %lld", Name(static_cast<Event>(i)), counts[i]);
    std::printf("\n");
    // The escape path is the one most worth walking; a run that never escaped proved little.
    if (!ReplaySeed()) {
        // Judged over the sum of the seeds and skipped for a replay, since a single seed may draw
        // a click weight that leaves few or no escapes.
        EXPECT_GT(escapes, 0);
    }
}

} // namespace
} // namespace zdrhacek::test
