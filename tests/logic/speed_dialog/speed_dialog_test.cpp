// The speed dialog's behaviour, walked through the player's sequences with fake controls.
#include "support/fake_controls.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zdrhacek::test {
namespace {

enum Act {
    Open,     // load the dialog, then activate it (as the opener and the platform do)
    Select,   // arg empty: select all; else two digits: from, length
    Type,     // type each unit of arg
    Paste,    // paste arg over the selection
    Back,     // backspace
    Drag,     // the player moves the bar to the number in arg
    Enter,    // Enter in the text box
    Ok,       // the OK button
    CloseBox, // the window's close box
};

struct Step {
    Act act;
    std::u16string arg;
    // Afterwards:
    std::u16string text;
    int value;  // the scroll bar's value
    int stored; // Rychlost
};

struct Scenario {
    const char* name;
    int rychlost; // Rychlost before the first step
    std::vector<Step> steps;
};

int Number(const std::u16string& digits) {
    int n = 0;
    for (char16_t c : digits)
        n = n * 10 + (c - u'0');
    return n;
}

std::string Narrow(const std::u16string& s) {
    std::string out;
    for (char16_t c : s)
        out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

const Scenario kScenarios[] = {
    {"first opening shows 500, the close box stores it",
     500,
     {{Open, u"", u"500", 500, 500}, {CloseBox, u"", u"500", 500, 500}}},
    {"a stored speed shows at the next opening",
     500,
     {{Open, u"", u"500", 500, 500},
      {Select, u"", u"500", 500, 500},
      {Type, u"1234", u"1234", 1234, 500},
      {Ok, u"", u"1234", 1234, 1234},
      {Open, u"", u"1234", 1234, 1234}}},
    {"typing 2500 over a selection moves the bar with each digit; Enter stores",
     500,
     {{Open, u"", u"500", 500, 500},
      {Select, u"", u"500", 500, 500},
      {Type, u"2", u"2", 2, 500},
      {Type, u"5", u"25", 25, 500},
      {Type, u"0", u"250", 250, 500},
      {Type, u"0", u"2500", 2500, 500},
      {Enter, u"", u"2500", 2500, 2500}}},
    {"0 becomes 1 when the bar moves, and stays 0 when it already is 1",
     500,
     {{Open, u"", u"500", 500, 500},
      {Select, u"", u"500", 500, 500},
      {Type, u"0", u"1", 1, 500},
      {Select, u"", u"1", 1, 500},
      {Type, u"0", u"0", 1, 500},
      {Ok, u"", u"0", 1, 1}}},
    {"a lone minus sign takes the minimum",
     500,
     {{Open, u"", u"500", 500, 500},
      {Select, u"", u"500", 500, 500},
      {Type, u"-", u"1", 1, 500},
      {Select, u"", u"1", 1, 500},
      {Type, u"-", u"-", 1, 500},
      {Type, u"5", u"-5", 1, 500},
      {CloseBox, u"", u"-5", 1, 1}}},
    {"above 5000 becomes 5000 when the bar moves, and stays when it is at 5000",
     500,
     {{Open, u"", u"500", 500, 500},
      {Select, u"", u"500", 500, 500},
      {Type, u"999", u"999", 999, 500},
      {Type, u"9", u"5000", 5000, 500},
      {Select, u"01", u"5000", 5000, 500},
      {Type, u"9", u"9000", 5000, 500},
      {Ok, u"", u"9000", 5000, 5000}}},
    {"a cleared box stays empty while the bar moves; OK stores the bar",
     500,
     {{Open, u"", u"500", 500, 500},
      {Select, u"", u"500", 500, 500},
      {Back, u"", u"", 1, 500},
      {Drag, u"2000", u"", 2000, 500},
      {Drag, u"2001", u"", 2001, 500},
      {Ok, u"", u"", 2001, 2001}}},
    {"a letter over 3000 takes the minimum",
     3000,
     {{Open, u"", u"3000", 3000, 3000},
      {Select, u"", u"3000", 3000, 3000},
      {Type, u"x", u"1", 1, 3000},
      {Select, u"", u"1", 1, 3000},
      {Type, u"\u017E", u"\u017E", 1, 3000}, // a Czech letter, the bar already at 1
      {Ok, u"", u"\u017E", 1, 1}}},
    {"the box holds at most four units, typed or pasted",
     500,
     {{Open, u"", u"500", 500, 500},
      {Select, u"30", u"500", 500, 500}, // the caret after the text, nothing selected
      {Type, u"1", u"5000", 5000, 500},  // 5001, clamped
      {Type, u"2", u"5000", 5000, 500},  // refused: full and nothing selected
      {Select, u"", u"5000", 5000, 500},
      {Paste, u"123456", u"1234", 1234, 500},
      {Paste, u"7", u"1234", 1234, 500},
      {Select, u"22", u"1234", 1234, 500},
      {Type, u"9", u"129", 129, 500}, // a key over a selection is taken
      // Cut inside a surrogate pair: the lone half is no number.
      {Paste, u"\xD83D\xDE00\xD83D\xDE00", u"1", 1, 500},
      {Ok, u"", u"1", 1, 1}}},
    {"opening selects the speed shown, so a number typed at once replaces it",
     500,
     {{Open, u"", u"500", 500, 500},
      {Type, u"1000", u"1000", 1000, 500},
      {Enter, u"", u"1000", 1000, 1000}}},
    {"after the dialog writes the box the caret stands at its end",
     500,
     {{Open, u"", u"500", 500, 500},
      {Type, u"0", u"1", 1, 500}, // 0 is below the bar's minimum: the box shows 1
      {Type, u"5", u"15", 15, 500},
      {Ok, u"", u"15", 15, 15}}},
    {"the bar moved by the player rewrites a non-empty box",
     500,
     {{Open, u"", u"500", 500, 500},
      {Drag, u"501", u"501", 501, 500},
      {Drag, u"9999", u"5000", 5000, 500},
      {CloseBox, u"", u"5000", 5000, 5000}}},
    {"before any game the speed 0 shows as 0 on a bar at 1, and closing stores 1",
     0,
     {{Open, u"", u"0", 1, 0}, {Ok, u"", u"0", 1, 1}}},
};

class Scenarios : public ::testing::TestWithParam<bool> {};

// The outcome is the same whether or not the box raises a change for a write of the
// text it already holds: the contract leaves that open.
TEST_P(Scenarios, BoxBarAndStoredSpeedAfterEachStep) {
    for (const Scenario& sc : kScenarios) {
        SCOPED_TRACE(sc.name);
        GameState state;
        state.Rychlost = static_cast<std::int16_t>(sc.rychlost);
        std::unique_ptr<FakeSpeedDialog> d;
        for (std::size_t i = 0; i < sc.steps.size(); ++i) {
            const Step& s = sc.steps[i];
            SCOPED_TRACE("step " + std::to_string(i) + " arg \"" + Narrow(s.arg) + "\"");
            switch (s.act) {
            case Open:
                d = std::make_unique<FakeSpeedDialog>(state, GetParam());
                d->form.Form_Load();
                d->form.Form_Activate();
                break;
            case Select:
                if (s.arg.empty())
                    d->selectAll();
                else
                    d->select(s.arg[0] - u'0', s.arg[1] - u'0');
                break;
            case Type:
                d->type(s.arg);
                break;
            case Paste:
                d->paste(s.arg);
                break;
            case Back:
                d->backspace();
                break;
            case Drag:
                d->drag(Number(s.arg));
                break;
            case Enter:
                d->type(char16_t{13});
                break;
            case Ok:
                d->form.cmdOk_Click();
                break;
            case CloseBox:
                d->closeBox();
                break;
            }
            ASSERT_TRUE(d);
            EXPECT_EQ(Narrow(d->text), Narrow(s.text));
            EXPECT_EQ(d->text, s.text);
            EXPECT_EQ(d->value, s.value);
            EXPECT_EQ(state.Rychlost, s.stored);
            const bool closes = s.act == Enter || s.act == Ok || s.act == CloseBox;
            EXPECT_EQ(d->closed, closes);
            // Each change handler ran nested at most once more.
            EXPECT_LE(d->textDepthMax, 2);
            EXPECT_LE(d->barDepthMax, 2);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(SameTextWrite, Scenarios, ::testing::Values(false, true),
                         [](const auto& info) {
                             return info.param ? std::string("Raises") : std::string("Skipped");
                         });

TEST(SpeedDialog, LoadRunsTheChainOnceAndActivationFocusesTheBox) {
    GameState state;
    state.Rychlost = 500;
    FakeSpeedDialog d(state);
    d.form.Form_Load();
    // Load writes "500" (one text change), the bar moves to 500 (one bar change),
    // which writes "500" back: the same text, so nothing more.
    EXPECT_EQ(d.textChanges, 1);
    EXPECT_EQ(d.barChanges, 1);
    EXPECT_EQ(d.focus, "hscRychlost");
    d.form.Form_Activate();
    EXPECT_EQ(d.focus, "txtRychlost");
    EXPECT_EQ(d.selection, 3u) << "the whole text selected, so that typing replaces it";
}

// Only the activation that comes with showing the dialog places the focus and
// selects: one that follows a return from another application (or any other
// the platform reports) leaves what the player typed, and the caret, alone.
TEST(SpeedDialog, OnlyTheFirstActivationSelectsTheText) {
    GameState state;
    state.Rychlost = 10;
    FakeSpeedDialog d(state);
    d.form.Form_Load();
    d.form.Form_Activate();
    d.type(u"25");
    d.focus = "elsewhere";
    d.form.Form_Activate();
    EXPECT_EQ(d.focus, "elsewhere");
    d.type(u"00");
    EXPECT_EQ(d.text, u"2500");
    EXPECT_EQ(d.value, 2500);
    d.form.cmdOk_Click();
    EXPECT_EQ(state.Rychlost, 2500);
}

TEST(SpeedDialog, ClampsToTheBarsOwnBoundsReadAtTheTime) {
    GameState state;
    state.Rychlost = 15;
    FakeSpeedDialog d(state);
    d.min = 10;
    d.max = 20;
    d.value = 10;
    d.form.Form_Load();
    EXPECT_EQ(d.value, 15);
    const struct {
        std::u16string typed, text;
        int value;
    } cases[] = {{u"5", u"10", 10}, {u"25", u"20", 20}, {u"x", u"10", 10}, {u"17", u"17", 17}};
    for (const auto& c : cases) {
        d.selectAll();
        d.type(c.typed);
        EXPECT_EQ(d.text, c.text) << Narrow(c.typed);
        EXPECT_EQ(d.value, c.value) << Narrow(c.typed);
    }
}

TEST(SpeedDialog, StoresOnceEvenWhenClosedTwiceAndIgnoresLateEvents) {
    GameState state;
    state.Rychlost = 500;
    FakeSpeedDialog d(state);
    d.form.Form_Load();
    d.type(char16_t{13});
    ASSERT_TRUE(d.form.Unloaded());
    EXPECT_EQ(state.Rychlost, 500);
    // A platform that delivers a second close, or a stray change while tearing the
    // dialog down, changes nothing: the dialog is gone.
    d.value = 42;
    d.form.Form_Unload();
    d.form.txtRychlost_Change();
    d.form.hscRychlost_Change();
    EXPECT_EQ(state.Rychlost, 500);
    EXPECT_EQ(d.text, u"500");
    EXPECT_FALSE(d.form.txtRychlost_KeyPress(13));
}

TEST(SpeedDialog, OnlyEnterIsUsedUp) {
    GameState state;
    state.Rychlost = 500;
    FakeSpeedDialog d(state);
    d.form.Form_Load();
    for (char16_t key : {u'a', u'5', u' ', u'-', char16_t{10}, char16_t{27}, char16_t{8}})
        EXPECT_FALSE(d.form.txtRychlost_KeyPress(key)) << int(key);
    EXPECT_FALSE(d.closed);
    EXPECT_TRUE(d.form.txtRychlost_KeyPress(13));
    EXPECT_TRUE(d.closed);
}

} // namespace
} // namespace zdrhacek::test
