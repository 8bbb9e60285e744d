// The Qt speed dialog driven by real key events, offscreen.
//
// Closing and storing, keys that must do nothing, the 4-character box, focus and tab
// order, and the design's places and texts.
#include "logic/main_window/menu.h"
#include "logic/speed_dialog/design.h"
#include "qt/speed_dialog.h"
#include "support/fake_front_end.h"
#include "support/qt_speed_form.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

namespace zdrhacek::test {
namespace {

QIcon TestIcon() {
    QPixmap p(16, 16);
    p.fill(Qt::red);
    return QIcon(p);
}

QRect Design(const speed_design::Rect& r) {
    return {r.left, r.top, r.width, r.height};
}

// Runs `player` once the dialog's modal run has begun, and ends a run that the
// player failed to end, so that a fault fails the test instead of hanging it.
void DuringModalRun(QDialog& dialog, std::function<void()> player) {
    QTimer::singleShot(0, &dialog, [&dialog, player = std::move(player)] {
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog, 60000));
        player();
    });
    QTimer::singleShot(5000, &dialog, [&dialog] {
        ADD_FAILURE() << "the modal run did not end";
        dialog.hide();
    });
}

class SpeedDialogFormTest : public ::testing::Test {
protected:
    SpeedDialogFormTest() {
        state.Rychlost = 500;
        owner.setGeometry(100, 80, 481, 322);
        owner.show();
        dialog = new qt::SpeedDialogForm(icon, &owner);
        logic = attachLogic(*dialog, state);
    }

    // Loads and shows it as the active window, without a modal run.
    void ShowLoaded() {
        logic->Form_Load();
        dialog->show();
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog, 60000));
    }

    QLineEdit* box() const { return dialog->txtRychlost(); }
    QScrollBar* bar() const { return dialog->hscRychlost(); }

    GameState state;
    QIcon icon = TestIcon();
    QWidget owner;
    qt::SpeedDialogForm* dialog; // owned by `owner`
    std::unique_ptr<SpeedDialog> logic;
};

TEST_F(SpeedDialogFormTest, DesignValuesBeforeLoad) {
    EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("Nastavení"));
    EXPECT_EQ(dialog->windowIcon().cacheKey(), icon.cacheKey());
    EXPECT_EQ(dialog->size(), QSize(216, 113));
    // A dialog window with an owner: transient, so not in the task bar.
    EXPECT_EQ(dialog->parentWidget(), &owner);
    EXPECT_EQ(dialog->windowType(), Qt::Dialog);

    EXPECT_EQ(bar()->orientation(), Qt::Horizontal);
    EXPECT_EQ(bar()->minimum(), 1);
    EXPECT_EQ(bar()->maximum(), 5000);
    EXPECT_EQ(bar()->singleStep(), 1);
    EXPECT_EQ(bar()->pageStep(), 1);
    EXPECT_EQ(bar()->value(), 1);
    EXPECT_TRUE(box()->text().isEmpty());
    EXPECT_EQ(box()->maxLength(), 4);
    EXPECT_EQ(dialog->cmdOk()->text(), "OK");
    EXPECT_FALSE(dialog->cmdOk()->autoDefault());
    EXPECT_FALSE(dialog->cmdOk()->isDefault());
}

TEST_F(SpeedDialogFormTest, PlacesAndTextsOfTheControls) {
    const struct {
        QWidget* w;
        speed_design::Rect place;
    } places[] = {
        {dialog->lblRychlost(), speed_design::lblRychlost.place},
        {dialog->hscRychlost(), speed_design::hscRychlost},
        {dialog->txtRychlost(), speed_design::txtRychlost},
        {dialog->cmdOk(), speed_design::cmdOk},
        {dialog->lblMin(), speed_design::lblMin.place},
        {dialog->lblMax(), speed_design::lblMax.place},
    };
    // The numbers themselves, once, so that a wrong design table shows too.
    EXPECT_EQ(Design(speed_design::lblRychlost.place), QRect(8, 8, 137, 17));
    EXPECT_EQ(Design(speed_design::hscRychlost), QRect(8, 32, 161, 17));
    EXPECT_EQ(Design(speed_design::txtRychlost), QRect(176, 32, 33, 19));
    EXPECT_EQ(Design(speed_design::cmdOk), QRect(80, 80, 57, 25));
    EXPECT_EQ(Design(speed_design::lblMin.place), QRect(8, 48, 81, 17));
    EXPECT_EQ(Design(speed_design::lblMax.place), QRect(96, 48, 73, 17));

    ShowLoaded();
    EXPECT_EQ(dialog->size(), QSize(216, 113));
    for (const auto& p : places)
        EXPECT_EQ(p.w->geometry(), Design(p.place)) << p.w->metaObject()->className();
    // The frame is resizable, and the controls stay put.
    EXPECT_NE(dialog->minimumSize(), dialog->maximumSize());
    dialog->resize(400, 260);
    QApplication::processEvents();
    EXPECT_EQ(dialog->size(), QSize(400, 260));
    for (const auto& p : places)
        EXPECT_EQ(p.w->geometry(), Design(p.place)) << p.w->metaObject()->className();

    const struct {
        QLabel* label;
        const char* text;
        Qt::Alignment horizontal;
    } labels[] = {
        {dialog->lblRychlost(), "Rychlost pohybu Zdrháčka:", Qt::AlignLeft},
        {dialog->lblMin(), "1 = rychlý", Qt::AlignLeft},
        {dialog->lblMax(), "pomalý = 5000", Qt::AlignRight},
    };
    for (const auto& l : labels) {
        EXPECT_EQ(l.label->text(), QString::fromUtf8(l.text));
        EXPECT_EQ(l.label->alignment() & Qt::AlignHorizontal_Mask, l.horizontal) << l.text;
        // The caption fits its fixed width in the dialog's font.
        EXPECT_LE(l.label->fontMetrics().horizontalAdvance(l.label->text()), l.label->width())
            << l.text;
    }
    // The widest number fits the box's text area (QLineEdit keeps 2 px on each side of it).
    QStyleOptionFrame frame;
    frame.initFrom(box());
    frame.lineWidth = box()->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, box());
    const QRect textArea =
        box()->style()->subElementRect(QStyle::SE_LineEditContents, &frame, box());
    EXPECT_LE(box()->fontMetrics().horizontalAdvance("5000"), textArea.width() - 2 * 2);
    // The right edge of the "slow" label is the scroll bar's.
    EXPECT_EQ(dialog->lblMax()->geometry().right(), bar()->geometry().right());
}

// Assistive technology reads each control's name from the label tied to it.
TEST_F(SpeedDialogFormTest, LabelsNameTheScrollBarAndTheBox) {
    auto name = [](QWidget* w) {
        return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
    };
    EXPECT_EQ(name(bar()), QString::fromUtf8("1 = rychlý"));
    EXPECT_EQ(name(box()), QString::fromUtf8("Rychlost pohybu Zdrháčka:"));
    const auto labels = QAccessible::queryAccessibleInterface(bar())->relations(QAccessible::Label);
    EXPECT_EQ(labels.size(), 2); // both ends of the range
}

TEST_F(SpeedDialogFormTest, CentredOverItsOwner) {
    ShowLoaded();
    const QPoint d = dialog->frameGeometry().center();
    const QPoint o = owner.frameGeometry().center();
    EXPECT_LE(std::abs(d.x() - o.x()), 1);
    EXPECT_LE(std::abs(d.y() - o.y()), 1);
}

TEST_F(SpeedDialogFormTest, FocusStartsInTheBoxAndTabsBarBoxOk) {
    ShowLoaded();
    EXPECT_EQ(QApplication::focusWidget(), box());
    EXPECT_EQ(box()->text(), "500");
    const QWidget* order[] = {dialog->cmdOk(), bar(), box(), dialog->cmdOk()};
    for (const QWidget* next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next);
    }
    // Only the activation that comes with showing puts the focus into the box:
    // a return from another program leaves it where the player put it.
    bar()->setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), bar());
    QWidget elsewhere; // another program's window, say
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere, 60000));
    ASSERT_FALSE(dialog->isActiveWindow());
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog, 60000));
    EXPECT_EQ(QApplication::focusWidget(), bar());
}

// Type, go to another program and back, type again: the text typed so far
// stays, whatever activations the platform reports on the way back.
TEST_F(SpeedDialogFormTest, AReturnFromAnotherProgramKeepsTheTextTyped) {
    ShowLoaded();
    QTest::keyClicks(box(), "25");
    ASSERT_EQ(box()->text(), "25");
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere, 60000));
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog, 60000));
    QApplication::setActiveWindow(dialog); // an activation once more, as some platforms send
    QTest::keyClicks(box(), "00");
    EXPECT_EQ(box()->text(), "2500");
    EXPECT_EQ(bar()->value(), 2500);
}

// Without a window manager a shown window may never become active: the box has
// the focus all the same once the window is.
TEST_F(SpeedDialogFormTest, ShownWithoutActivationTheFocusWaitsInTheBox) {
    logic->Form_Load();
    dialog->setAttribute(Qt::WA_ShowWithoutActivating);
    dialog->show();
    EXPECT_EQ(dialog->focusWidget(), box());
}

TEST_F(SpeedDialogFormTest, TypingMovesTheBarAndTheBarRewritesTheBox) {
    ShowLoaded();
    const struct {
        const char* keys; // typed after selecting all
        const char* text;
        int value;
    } typed[] = {
        {"2", "2", 2},           {"25", "25", 25},       {"250", "250", 250},
        {"2500", "2500", 2500},  {"9999", "5000", 5000}, // clamped, rewritten
        {"-", "1", 1},                                   // no number, and the bar moved
        {"0", "0", 1},                                   // the bar was at 1 already: stays
        {"x", "x", 1},           {"7", "7", 7},          {"0", "1", 1}, // the bar moved from 7
        {"12345", "1234", 1234},                                        // the fifth key is refused
    };
    for (const auto& t : typed) {
        QTest::keyClick(box(), Qt::Key_A, Qt::ControlModifier); // select all
        QTest::keyClicks(box(), t.keys);
        EXPECT_EQ(box()->text(), t.text) << t.keys;
        EXPECT_EQ(bar()->value(), t.value) << t.keys;
    }
    // The caret stays at the end while a number is typed digit by digit.
    QTest::keyClick(box(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box(), Qt::Key_Delete);
    EXPECT_EQ(bar()->value(), 1);
    for (const char* step : {"3", "31", "314", "3141"}) {
        QTest::keyClick(box(), step[std::strlen(step) - 1]);
        EXPECT_EQ(box()->text(), step);
        EXPECT_EQ(bar()->value(), QString(step).toInt());
    }
    // Typing in the middle keeps the caret there: the write back of the same digits
    // leaves the box alone.
    QTest::keyClick(box(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box(), "25");
    QTest::keyClick(box(), Qt::Key_Left);
    QTest::keyClicks(box(), "10");
    EXPECT_EQ(box()->text(), "2105");
    EXPECT_EQ(bar()->value(), 2105);
    EXPECT_EQ(state.Rychlost, 500); // nothing stored while open
}

TEST_F(SpeedDialogFormTest, ClearedBoxStaysEmptyWhileTheBarMoves) {
    ShowLoaded();
    QTest::keyClick(box(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box(), Qt::Key_Backspace);
    EXPECT_EQ(box()->text(), "");
    EXPECT_EQ(bar()->value(), 1);
    bar()->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(bar(), Qt::Key_Right);
    QTest::keyClick(bar(), Qt::Key_Right);
    EXPECT_EQ(bar()->value(), 3);
    EXPECT_EQ(box()->text(), "");
    // With text in the box, the bar's keys rewrite it.
    QTest::keyClick(box(), Qt::Key_9);
    EXPECT_EQ(bar()->value(), 9);
    QTest::keyClick(bar(), Qt::Key_End);
    EXPECT_EQ(box()->text(), "5000");
    QTest::keyClick(bar(), Qt::Key_Left);
    EXPECT_EQ(box()->text(), "4999");
}

TEST_F(SpeedDialogFormTest, BarKeysStepByOneAndTheBoxFollows) {
    ShowLoaded();
    bar()->setFocus(Qt::TabFocusReason);
    const struct {
        Qt::Key key;
        int value;
    } keys[] = {
        {Qt::Key_Right, 501},    {Qt::Key_Left, 500},   {Qt::Key_Down, 501}, {Qt::Key_Up, 500},
        {Qt::Key_PageDown, 501}, {Qt::Key_PageUp, 500}, {Qt::Key_Home, 1},   {Qt::Key_Left, 1},
        {Qt::Key_End, 5000},     {Qt::Key_Right, 5000},
    };
    for (const auto& k : keys) {
        QTest::keyClick(bar(), k.key);
        EXPECT_EQ(bar()->value(), k.value) << int(k.key);
        EXPECT_EQ(box()->text(), QString::number(k.value)) << int(k.key);
    }
}

TEST_F(SpeedDialogFormTest, PasteIsCutToFourCharacters) {
    ShowLoaded();
    QGuiApplication::clipboard()->setText("123456789");
    QTest::keyClick(box(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box()->text(), "1234");
    EXPECT_EQ(bar()->value(), 1234);
    // Full: a further paste with nothing selected adds nothing.
    QTest::keyClick(box(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box()->text(), "1234");
}

TEST_F(SpeedDialogFormTest, EscapeAndEnterOnTheBarDoNothing) {
    ShowLoaded();
    QTest::keyClick(box(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box(), "700");
    QTest::keyClick(box(), Qt::Key_Escape);
    bar()->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(bar(), Qt::Key_Return);
    QTest::keyClick(bar(), Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(bar(), Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(logic->Unloaded());
    EXPECT_EQ(state.Rychlost, 500);
    EXPECT_EQ(bar()->value(), 700);
}

// Each way of closing stores the bar's value, once; the dialog is hidden afterwards.
TEST_F(SpeedDialogFormTest, EveryCloseStoresOnce) {
    const struct {
        const char* name;
        std::function<void(qt::SpeedDialogForm&)> close;
    } ways[] = {
        {"Enter in the box",
         [](qt::SpeedDialogForm& d) { QTest::keyClick(d.txtRychlost(), Qt::Key_Return); }},
        {"keypad Enter in the box",
         [](qt::SpeedDialogForm& d) {
             QTest::keyClick(d.txtRychlost(), Qt::Key_Enter, Qt::KeypadModifier);
         }},
        {"OK clicked",
         [](qt::SpeedDialogForm& d) { QTest::mouseClick(d.cmdOk(), Qt::LeftButton); }},
        {"Enter on OK",
         [](qt::SpeedDialogForm& d) {
             d.cmdOk()->setFocus(Qt::TabFocusReason);
             QTest::keyClick(d.cmdOk(), Qt::Key_Return);
         }},
        {"close()", [](qt::SpeedDialogForm& d) { d.close(); }},
        // The road of the title bar's close box and of the system's close command.
        {"the window system's close", [](qt::SpeedDialogForm& d) { d.windowHandle()->close(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        GameState s;
        s.Rychlost = 500;
        qt::SpeedDialogForm d(icon, &owner);
        const auto l = attachLogic(d, s);
        l->Form_Load();
        d.show();
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d, 60000));
        QTest::keyClick(d.txtRychlost(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(d.txtRychlost(), "42");
        ASSERT_EQ(d.hscRychlost()->value(), 42);
        way.close(d);
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(s.Rychlost, 42);
        // Nothing stores again: not a second close, nor a late change of the bar.
        s.Rychlost = 1111;
        d.hscRychlost()->setValue(43);
        d.close();
        EXPECT_EQ(s.Rychlost, 1111);
    }
}

TEST_F(SpeedDialogFormTest, ModalRunEndsWithEnterInTheBoxAndStores) {
    logic->Form_Load();
    DuringModalRun(*dialog, [this] {
        EXPECT_EQ(QApplication::focusWidget(), box());
        QTest::keyClick(box(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box(), "2500");
        QTest::keyClick(box(), Qt::Key_Return);
    });
    dialog->exec();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(state.Rychlost, 2500);
}

TEST_F(SpeedDialogFormTest, ModalRunSurvivesEscapeAndEnterOnTheBarAndEndsWithTheCloseBox) {
    logic->Form_Load();
    bool stillOpen = false;
    DuringModalRun(*dialog, [&] {
        QTest::keyClick(box(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box(), "700");
        QTest::keyClick(box(), Qt::Key_Escape);
        bar()->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(bar(), Qt::Key_Return);
        QTest::keyClick(bar(), Qt::Key_Escape);
        QApplication::processEvents();
        stillOpen = dialog->isVisible() && state.Rychlost == 500;
        dialog->close();
    });
    dialog->exec();
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(state.Rychlost, 700);
}

// The window as the core conducts it, over a fake main window: made with the
// speed, shown centred over the main window's frame, stored on its close,
// destroyed afterwards.
TEST(SpeedDialogMakerTest, TheCoreLoadsCentresStoresAndDestroysIt) {
    CoreRig r;
    r.state.Rychlost = 1234;
    QWidget owner;
    owner.setGeometry(100, 80, 481, 322);
    owner.show();
    qt::SpeedDialogMaker maker(&owner, TestIcon());
    maker.core = &r.core;
    r.frontEnd.window = &maker;
    const QRect frame = owner.frameGeometry();
    r.frontEnd.frame = {frame.x(), frame.y(), frame.width(), frame.height()};
    GameState& state = r.state;
    MainWindowCore& core = r.core;
    QPointer<qt::SpeedDialogForm> seen;
    bool centred = false;
    QTimer::singleShot(0, &owner, [&] {
        seen = maker.Dialog();
        ASSERT_TRUE(seen);
        ASSERT_TRUE(QTest::qWaitForWindowActive(seen, 60000));
        EXPECT_EQ(seen->parentWidget(), &owner);
        EXPECT_EQ(seen->txtRychlost()->text(), "1234");
        EXPECT_EQ(seen->hscRychlost()->value(), 1234);
        EXPECT_EQ(QApplication::focusWidget(), seen->txtRychlost());
        const QPoint d = seen->frameGeometry().center();
        const QPoint o = owner.frameGeometry().center();
        centred = std::abs(d.x() - o.x()) <= 2 && std::abs(d.y() - o.y()) <= 2;
        // The bar has no focus; the key still moves it.
        QTest::keyClick(seen->hscRychlost(), Qt::Key_Right);
        seen->close();
    });
    core.RunCommand(Command::Settings);
    EXPECT_TRUE(centred) << "centred over the main window within 2 px";
    EXPECT_EQ(state.Rychlost, 1235);
    EXPECT_FALSE(seen) << "destroyed";
    EXPECT_EQ(maker.Dialog(), nullptr);
    EXPECT_EQ(state.Rychlost, 1235);
}

} // namespace
} // namespace zdrhacek::test
