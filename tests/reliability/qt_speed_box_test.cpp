// The real Qt speed dialog under seeded random input (keys, pastes, the bar), checked after
// every input against the same reference as the fakes: the fakes' Qt-likeness, tested.
#include "qt/speed_dialog.h"
#include "reliability/reference.h"
#include "reliability/run_mode.h"
#include "support/qt_speed_form.h"
#include "support/show_utf16.h"
#include "support/speed_dialog_closing.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <sstream>

namespace zdrhacek::test {
namespace {

// The alphabet of the exhaustive test, and Enter left out: it would close the dialog.
constexpr std::u16string_view kAlphabet = u"0123456789+- xe\u0159\uFF11,.\u00A0";

// Copies UTF-16 units one for one, so text and length compare directly with the reference, which
// counts units as well.
std::u16string U16(const QString& s) {
    return {s.utf16(), s.utf16() + s.size()};
}
// The size is passed along because a view need not end in a null character.
QString Q(std::u16string_view s) {
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

// One key as the keyboard sends it: its text, and its key code where it has one.
void Type(QWidget* w, char16_t c) {
    // Characters without a branch below, such as the full-width digit, keep the unknown code and
    // reach the box through their text alone. For 7 the code is Qt::Key_0 + 7.
    Qt::Key key = Qt::Key_unknown;
    if (c >= u'0' && c <= u'9')
        key = static_cast<Qt::Key>(Qt::Key_0 + (c - u'0'));
    else if (c >= u'a' && c <= u'z')
        key = static_cast<Qt::Key>(Qt::Key_A + (c - u'a'));
    else if (c == u' ')
        key = Qt::Key_Space;
    else if (c == u'+')
        key = Qt::Key_Plus;
    else if (c == u'-')
        key = Qt::Key_Minus;
    else if (c == u',')
        key = Qt::Key_Comma;
    else if (c == u'.')
        key = Qt::Key_Period;
    QTest::sendKeyEvent(QTest::Click, w, key, QString(QChar(c)), Qt::NoModifier);
}

// One dialog from opening to closing, driven by real Qt events, with the reference given the same
// input at each step.
class Session {
public:
    // QPixmap needs a running QGuiApplication, so a Session can be built only once the application
    // object exists.
    explicit Session(std::uint64_t seed) : seed_(seed), rng_(seed) {
        QPixmap p(16, 16);
        p.fill(Qt::red);
        icon_ = QIcon(p);
    }

    // Returns the first difference from the reference, or "".
    std::string run(int inputs) {
        // Both ends of the range, their inner neighbours and one value between.
        constexpr int speeds[] = {1, 500, 5000, 4999, 2};
        const int speed = speeds[pick(std::size(speeds))];
        state_.Rychlost = static_cast<std::int16_t>(speed);
        // The owner is the dialog's parent and deletes it on leaving run, on the early returns
        // too. logic is declared later and so is destroyed before them.
        QWidget owner;
        owner.resize(481, 322);
        owner.show();
        auto* d = new qt::SpeedDialogForm(icon_, &owner);
        const auto logic = attachLogic(*d, state_);
        // Loaded before the window is shown, and the reference with the same speed, so the first
        // comparison already covers the load step.
        logic->Form_Load();
        model_.load(speed);
        d->show();
        d->activateWindow();
        QLineEdit* box = d->txtRychlost();
        QScrollBar* bar = d->hscRychlost();
        box->setFocus();
        if (auto e = differs(box, bar, "after loading " + std::to_string(speed)); !e.empty())
            return e;

        for (int i = 0; i < inputs; ++i) {
            std::string what;
            switch (pick(6)) {
            case 0: { // select all, type 0 to 4 keys
                const std::u16string t = text(4);
                what = "select all, type " + Show(t);
                QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
                for (std::size_t k = 0; k < t.size(); ++k) {
                    Type(box, t[k]);
                    // The first key replaces the selection and the rest go to the end. With no
                    // keys the selected text stays, and the reference is rightly left alone.
                    if (k == 0)
                        model_.replaceAll(t.substr(0, 1));
                    else
                        model_.append(t[k]);
                }
                break;
            }
            case 1: { // the caret to the end, type 1 or 2 keys
                const std::u16string t = text(2, 1);
                what = "at the end, type " + Show(t);
                // End also drops a selection left by an earlier input; otherwise the key would
                // replace the text. Typing 12 after 500 makes 5001, which is clamped and written
                // back as 5000; the 2 is then refused by the full box.
                QTest::keyClick(box, Qt::Key_End);
                for (char16_t c : t) {
                    Type(box, c);
                    model_.append(c);
                }
                break;
            }
            case 2: { // select all, paste up to 6 characters (the box takes 4)
                const std::u16string t = text(6);
                what = "select all, paste " + Show(t);
                QGuiApplication::clipboard()->setText(Q(t));
                QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
                // The reference cuts the text itself: 123456 becomes 1234 in the box and on the
                // bar. An empty text empties the box and sends the bar to 1.
                model_.replaceAll(t);
                break;
            }
            case 3: // select all, delete
                what = "select all, backspace";
                QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(box, Qt::Key_Backspace);
                // The box stays empty although the bar moves to 1, because the bar writes only
                // into a box that holds text.
                model_.replaceAll(u"");
                break;
            case 4: { // the bar's keys
                constexpr Qt::Key keys[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End};
                constexpr const char* names[] = {"Left", "Right", "Home", "End"};
                const std::size_t which = pick(std::size(keys));
                const Qt::Key k = keys[which];
                what = std::string("bar key ") + names[which];
                bar->setFocus();
                QTest::keyClick(bar, k);
                // The reference clamps, so Left at 1 gives 0, is brought back to 1 and changes
                // nothing; Right at 5000 likewise.
                model_.drag(k == Qt::Key_Left    ? model_.bar - 1
                            : k == Qt::Key_Right ? model_.bar + 1
                            : k == Qt::Key_Home  ? 1
                                                 : 5000);
                // The next input may type into the box, so the focus goes back to it.
                box->setFocus();
                break;
            }
            default: { // the bar dragged anywhere
                const int v = std::uniform_int_distribution<int>(1, 5000)(rng_);
                what = "drag to " + std::to_string(v);
                bar->setValue(v);
                model_.drag(v);
                break;
            }
            }
            if (auto e = differs(box, bar, what); !e.empty())
                return e;
        }

        // The way of closing is drawn as well; whichever it is, the logic must be unloaded and the
        // bar's value stored.
        closeSpeedDialog(*d, pick(3));
        if (!logic->Unloaded() || state_.Rychlost != model_.bar)
            return context() + "closing stored " + std::to_string(state_.Rychlost) +
                   ", the bar showed " + std::to_string(model_.bar);
        return "";
    }

private:
    // Gives 0 to n - 1. n must be at least 1, since 0 would wrap round to the largest size.
    std::size_t pick(std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_);
    }
    // Mostly digits, so that numbers in range come up often.
    std::u16string text(int most, int least = 0) {
        // Half the draws take a digit and half take any of the 20 characters, ten of which are
        // digits, so about three in four are digits.
        std::u16string t;
        const int n = std::uniform_int_distribution<int>(least, most)(rng_);
        for (int i = 0; i < n; ++i)
            t += kAlphabet[pick(2) ? pick(10) : pick(kAlphabet.size())];
        return t;
    }
    // Records the input as well as comparing, so it is to be called once per input, after both the
    // dialog and the reference have had it.
    std::string differs(QLineEdit* box, QScrollBar* bar, const std::string& what) {
        recent_.push_back(what);
        if (recent_.size() > 8)
            recent_.pop_front();
        const std::u16string text = U16(box->text());
        if (text == model_.text && bar->value() == model_.bar && text.size() <= 4)
            return "";
        return context() + "box " + Show(text) + " bar " + std::to_string(bar->value()) +
               ", expected " + Show(model_.text) + " bar " + std::to_string(model_.bar);
    }
    std::string context() const {
        std::string out = "seed " + std::to_string(seed_) + ", last inputs:";
        for (const std::string& r : recent_)
            out += " " + r + ";";
        return out + "\n  ";
    }

    std::uint64_t seed_;
    std::mt19937_64 rng_;
    QIcon icon_;
    GameState state_;
    reference::SpeedBox model_;
    std::deque<std::string> recent_;
};

TEST(QtSpeedBox, RandomInputFollowsTheRules) {
    std::vector<std::uint64_t> seeds;
    if (auto replay = ReplaySeed())
        seeds.push_back(*replay);
    else
        for (std::uint64_t s = 1; s <= (LongMode() ? 200u : 12u); ++s)
            seeds.push_back(s);
    // 300 inputs per seed: 12 seeds make 3600 in a normal run, 200 make 60000 in a long one. Each
    // seed opens its own dialog, and a failure does not stop the rest.
    for (std::uint64_t seed : seeds) {
        const std::string e = Session(seed).run(300);
        if (!e.empty())
            ADD_FAILURE() << e << "\n  replay with ZDRHACEK_SEED=" << seed;
    }
}

} // namespace
} // namespace zdrhacek::test
