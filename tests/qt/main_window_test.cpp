// The Qt main window under the offscreen platform: pixels, clicks, menus, boxes, activation.
#include "logic/game/texts.h"
#include "qt/main_window.h"
#include "qt/speed_dialog.h"
#include "support/qt_helpers.h"

#include <QDialog>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>

#include <gtest/gtest.h>

namespace zdrhacek::test {
namespace {

// Stands in for the speed dialog: a real top-level dialog, shown modally, that
// reports its activation, hiding and close to the core as the real one does,
// with controls that hold a text and a value; the value is `stores` when it closes.
class ModalDialogStub : public SpeedDialogWindow, TextBox, ScrollBar, Window {
public:
    ModalDialogStub(QWidget* owner, MainWindowCore& core) : owner_(owner), core_(core) {}
    // Builds a new dialog on every load. The three controls returned are the stub itself: TextBox,
    // ScrollBar and Window are private bases, so only code inside the class can hand it out under
    // those types.
    SpeedDialogControls Make() override {
        dialog_ = std::make_unique<Reporting>(owner_, core_);
        ++loads;
        return {this, this, this};
    }
    // Reads the live dialog, so Make() must have run first and Destroy() must not have.
    WindowSize FrameSize() const override { return {dialog_->width(), dialog_->height()}; }
    // exec() blocks in an event loop of its own, so the closing step has to be queued before it.
    // About 20 ms into that loop the timer runs whileOpen, sets the value and closes the dialog,
    // which lets exec() return. The dialog is the timer's context object, so if it is destroyed
    // first the step is dropped.
    void ShowModal(int left, int top) override {
        QTimer::singleShot(20, dialog_.get(), [this] {
            if (whileOpen)
                whileOpen();
            // Must come before close(): closing calls SpeedDialogClosed() on the core at once, and
            // from then on Value() has to give the new speed, 321 unless a test changes `stores`.
            value_ = stores;
            dialog_->close();
        });
        dialog_->move(left, top);
        dialog_->exec();
    }
    void Destroy() override { dialog_.reset(); }
    QWidget* DialogWindow() const { return dialog_.get(); }

    int loads = 0;
    std::int16_t stores = 321;
    std::function<void()> whileOpen; // runs in the modal run, before the close

private:
    class Reporting final : public QDialog {
    public:
        Reporting(QWidget* owner, MainWindowCore& core) : QDialog(owner), core_(core) {}
        // Tells the core first and then lets QDialog handle the event as usual. Both reports hang
        // on Qt events, so a plain show(), activateWindow() or hide() from a test reaches the core
        // as well as a modal run does.
        bool event(QEvent* e) override {
            if (e->type() == QEvent::WindowActivate)
                core_.Activated(ActivationTracker::Window::SpeedDialog);
            else if (e->type() == QEvent::Hide)
                core_.Hidden(ActivationTracker::Window::SpeedDialog);
            return QDialog::event(e);
        }
        // The core hears of the close while the dialog is still visible. The Hide event, and with
        // it Hidden(), follows only once the base class has let the close go on.
        void closeEvent(QCloseEvent* e) override {
            core_.SpeedDialogClosed();
            QDialog::closeEvent(e);
        }
        MainWindowCore& core_;
    };
    std::u16string Text() const override { return text_; }
    void SetText(std::u16string_view t) override { text_ = t; }
    // The stub has no edit box, so there is nothing to select or to focus; the text is only
    // stored.
    void SetSelection(int, int) override {}
    void SetFocus() override {}
    std::int16_t Value() const override { return value_; }
    void SetValue(std::int16_t v) override { value_ = v; }
    // With Max() this gives the range 1 to 5000. Both the initial value_ of 1 and the default
    // `stores` of 321 lie inside it.
    std::int16_t Min() const override { return 1; }
    std::int16_t Max() const override { return 5000; }
    // Goes through QDialog::close(), so a close asked for by the core sends the same reports as
    // one by the timer.
    void Close() override { dialog_->close(); }

    QWidget* owner_;
    MainWindowCore& core_;
    // The dialog also has owner_ as its Qt parent. Deleting it through this pointer takes it out
    // of the parent's children, so the parent does not delete it again.
    std::unique_ptr<QDialog> dialog_;
    std::u16string text_;
    std::int16_t value_ = 1;
};

class MainWindow : public ::testing::Test {
protected:
    // The window gets a factory in place of the real dialog's. The factory gives the stub away to
    // its caller and keeps a plain pointer in `dialog`, through which the tests set whileOpen and
    // read loads.
    MainWindow()
        : window(state, [this](QWidget* owner, const QIcon&, MainWindowCore& core) {
              auto d = std::make_unique<ModalDialogStub>(owner, core);
              dialog = d.get();
              return d;
          }) {}

    void showActive() {
        window.show();
        reactivate();
    }
    // What a window manager does after a modal window closes; offscreen
    // nothing gives the activation back by itself.
    void reactivate() {
        // A failed ASSERT leaves only this helper: the calling test is marked as failed but runs
        // on.
        window.activateWindow();
        ASSERT_TRUE(becomesActive(&window));
    }
    // Renders the widget's current look into an image without running the event loop, so no clock
    // tick can come between this and an expectedScene() taken right after it.
    QImage grabScene() { return window.sceneWidget().grab().toImage(); }
    // Composes the scene afresh from the state, apart from the window. A comparison with
    // grabScene() therefore shows whether the window painted the current state, not whether
    // compose() itself draws well.
    QImage expectedScene() {
        return toQImage(scene::compose(drawPictures(), scene::slotViews(state)));
    }
    // Clicks sent to the window handle need window coordinates, and the menu bar pushes the scene
    // down inside the window.
    QPoint inWindow(int x, int y) { return window.sceneWidget().mapTo(&window, QPoint(x, y)); }
    // Asks the clock, not the menu caption. The two are checked apart because the clock can stop
    // without the caption changing, as it does under the escape message.
    bool running() { return window.game().Host().Clock().Enabled(); }
    QString pauseCaption() { return window.action(Command::Pause)->text(); }

    GameState state;
    // Declared before `window` on purpose. Members are initialised in this order, so a pointer set
    // by the factory during the window's construction is not overwritten with nullptr afterwards.
    ModalDialogStub* dialog = nullptr;
    qt::MainWindow window;
};

TEST_F(MainWindow, StartsWithTheFirstGameDrawnAndTheFrameAsDesigned) {
    // Checked before show(): the speed and the prisoner's place must be there without the window
    // ever having been visible.
    EXPECT_EQ(state.Rychlost, 500);
    ASSERT_GE(state.AktivniOkno, 0);
    window.show();
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Hlídej si svého Zdrháčka"));
    EXPECT_FALSE(window.windowIcon().isNull());
    EXPECT_EQ(window.sceneWidget().size(), QSize(481, 322));
    // QRect::bottom() is top + height - 1. With a menu bar of h pixels the scene covers rows h to
    // h + 321, and the window is h + 322 high.
    EXPECT_EQ(window.sceneWidget().geometry().bottom(), window.height() - 1)
        << "the scene fills the client area below the menu bar";
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    const Qt::WindowFlags f = window.windowFlags();
    EXPECT_TRUE(f & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(f & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(f & Qt::WindowMaximizeButtonHint);

    const QImage shown = grabScene();
    EXPECT_EQ(differingPixels(shown, expectedScene()), 0);
    // Every window full, the prisoner's slot his own picture 6.
    const PictureSet pictures = drawPictures();
    for (int i = 0; i < N; ++i) {
        // Slots are 65 by 65 pixels. Comparing them one at a time names the wrong slot on failure,
        // which the comparison of the whole scene above cannot do.
        const QImage slot = shown.copy(scene::SlotRects[i].x, scene::SlotRects[i].y, 65, 65);
        const Image& want = i == state.AktivniOkno ? pictures.prisoner[6] : pictures.windows[6];
        EXPECT_EQ(differingPixels(slot, toQImage(want)), 0) << "slot " << i;
    }
}

TEST_F(MainWindow, ARedrawRepaintsTheChangedSlot) {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 60000));
    // Takes a slot without the prisoner, so the change on screen comes from the click and not from
    // him.
    const int slot = state.AktivniOkno == 0 ? 1 : 0;
    // Set() changes the state behind the window's back; the click that follows makes it 3 and has
    // to bring the new picture to the screen.
    state.Mrize.Set(slot, 2);
    window.game().Okna_Click(static_cast<std::int16_t>(slot));
    EXPECT_EQ(differingPixels(grabScene(), expectedScene()), 0);
}

TEST_F(MainWindow, EachTickOfTheClockShowsItsMove) {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 60000));
    // Form_Load() has to follow, since it starts the game at the speed found in the state. At 5
    // the moves come quickly, and the 60000 ms below are only an upper limit for a slow machine.
    state.Rychlost = 5;
    window.game().Form_Load();
    for (int tick = 0; tick < 3; ++tick) {
        // The prisoner's place is read before each wait, so each round needs a move of its own.
        // The image is compared right after the wait, before another tick can be handled.
        const int before = state.AktivniOkno;
        ASSERT_TRUE(QTest::qWaitFor([&] { return state.AktivniOkno != before; }, 60000));
        EXPECT_EQ(differingPixels(grabScene(), expectedScene()), 0) << "tick " << tick;
    }
}

TEST_F(MainWindow, ClicksCountOnSlotEdgesAndNowhereElse) {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 60000));
    for (int i = 0; i < N; ++i)
        state.Mrize.Set(i, 1);
    // A copy of all N values, so that one comparison covers every slot after the stray clicks.
    auto bars = [&] {
        std::vector<int> b;
        for (int i = 0; i < N; ++i)
            b.push_back(state.Mrize(i));
        return b;
    };
    auto click = [&](int x, int y, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(&window.sceneWidget(), button, {}, QPoint(x, y));
    };
    for (auto [x, y] : {std::pair{200, 250},
                        {168, 232},
                        {312, 320},
                        {7, 72},
                        {73, 100},
                        {240, 8},
                        {40, 30},
                        {0, 0},
                        {480, 321}})
        click(x, y);
    // Only the left button counts: this click, too, must leave all the values at 1.
    click(8, 72, Qt::RightButton);
    EXPECT_EQ(bars(), std::vector<int>(N, 1)) << "the gate, the wall and the sky take no clicks";
    for (int i = 0; i < N; ++i) {
        const scene::Rect r = scene::SlotRects[i];
        // The two opposite corners are the first and the last pixel of a 65-pixel slot, offsets 0
        // and 64. Both must count, taking the value from 1 to 3; if one edge were off by a pixel,
        // it would stop at 2.
        click(r.x, r.y);
        click(r.x + 64, r.y + 64);
        EXPECT_EQ(state.Mrize(i), 3) << "slot " << i;
    }
}

TEST_F(MainWindow, ADoubleClickCountsOnce) {
    showActive();
    const int slot = 9;
    state.Mrize.Set(slot, 2);
    // The offset of 30 lands well inside the 65-pixel slot.
    const QPoint at = inWindow(scene::SlotRects[slot].x + 30, scene::SlotRects[slot].y + 30);
    // Press, release, double click, release: what a real X server delivers.
    QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, {}, at);
    // From 2 to 3: the second press of the pair adds nothing, otherwise this would be 4.
    EXPECT_EQ(state.Mrize(slot), 3);
    // The clock may tick meanwhile (the prisoner's saw); the click then counts
    // from whatever the slot has when it comes.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    const int before = state.Mrize(slot);
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, at);
    EXPECT_EQ(state.Mrize(slot), before + 1) << "a single click after the double-click time counts";
}

TEST_F(MainWindow, MenuCaptionsAndShortcuts) {
    const QList<QAction*> top = window.menuBar()->actions();
    ASSERT_EQ(top.size(), 2);
    EXPECT_EQ(top[0]->text(), QString::fromUtf8("&Hra"));
    EXPECT_EQ(top[1]->text(), QString::fromUtf8("Nápo&věda"));
    struct Item {
        int menu;
        const char* caption;
        const char* shortcut;
    } items[] = {{0, "&Nová hra", "Ctrl+N"}, {0, "Na&stavení...", "Ctrl+S"},
                 {0, "&Pauza", "Ctrl+P"},    {0, "&Konec", "Ctrl+K"},
                 {1, "&Nápověda", "F1"},     {1, "&O programu...", ""}};
    QList<QAction*> drop[2] = {top[0]->menu()->actions(), top[1]->menu()->actions()};
    EXPECT_EQ(drop[0].size(), 4);
    EXPECT_EQ(drop[1].size(), 2);
    // The next position to check in each menu. The items are listed in menu order, so the position
    // of every action is tested along with its caption.
    int seen[2] = {0, 0};
    for (const Item& it : items) {
        // value() gives nullptr for a position past the end, so a menu that is too short fails at
        // the ASSERT below instead of reading outside the list.
        QAction* a = drop[it.menu].value(seen[it.menu]++);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), QString::fromUtf8(it.caption));
        EXPECT_EQ(a->shortcut().toString(QKeySequence::PortableText), it.shortcut);
        EXPECT_FALSE(a->isCheckable());
        EXPECT_FALSE(a->isSeparator());
    }
}

TEST_F(MainWindow, ShortcutsWorkOnceTheWindowIsActive) {
    showActive();
    QTest::keyClick(&window, Qt::Key_P, Qt::ControlModifier);
    EXPECT_FALSE(running());
    // Toggling writes the captions without the "&" of the first "&Pauza". Other tests rely on
    // this: a caption that still has its "&" shows that the toggle was never used.
    EXPECT_EQ(pauseCaption(), "Spustit");
    QTest::keyClick(&window, Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(running());
    EXPECT_EQ(pauseCaption(), "Pauza");

    // A new game puts 6 in each slot. Setting 1 first makes the restart visible, as the slot might
    // otherwise hold 6 already.
    state.Mrize.Set(3, 1);
    QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(state.Mrize(3), 6) << "Ctrl+N starts a new game";

    QString helpTitle;
    // Has to be set up before the key press: the box runs modally inside the key click, which
    // returns only after the box has gone.
    whenModalOpens<QMessageBox>([&](QMessageBox* b) { helpTitle = b->windowTitle(); });
    QTest::keyClick(&window, Qt::Key_F1);
    EXPECT_EQ(helpTitle, QString::fromUtf8("Nápověda"));
    reactivate();

    state.Mrize.Set(3, 1);
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(dialog->loads, 1);
    EXPECT_EQ(state.Mrize(3), 6) << "the settings command starts a new game";
    // 321 is the stub's default `stores`, so the value has gone from the dialog at its close into
    // the game's state.
    EXPECT_EQ(state.Rychlost, 321);
    reactivate();

    // The end command only emits this signal. The spy counts it, and the test process goes on
    // running.
    QSignalSpy end(&window, &qt::MainWindow::endRequested);
    QTest::keyClick(&window, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(end.count(), 1);
}

// Closing the main window ends the program, also under a message box; while
// the speed dialog is open it does nothing (closing the dialog is the way on).
TEST_F(MainWindow, ACloseUnderTheSpeedDialogLeavesTheProgramRunning) {
    showActive();
    QSignalSpy end(&window, &qt::MainWindow::endRequested);
    bool tried = false;
    // Runs inside trigger() below, while the dialog is modal, so the references to the local
    // variables are still good.
    dialog->whileOpen = [&] {
        tried = true;
        window.close();
    };
    window.action(Command::Settings)->trigger();
    // Without this check the zero count below would also hold if the close had never been tried.
    ASSERT_TRUE(tried);
    EXPECT_EQ(end.count(), 0);
    EXPECT_TRUE(window.isVisible());

    // The same close under a message box does count: the message box gives no protection from it,
    // the speed dialog does.
    whenModalOpens<QMessageBox>([&](QMessageBox*) { window.close(); });
    window.action(Command::About)->trigger();
    EXPECT_EQ(end.count(), 1);
    window.close();
    EXPECT_EQ(end.count(), 1) << "after the end a close does nothing";
}

TEST_F(MainWindow, MessageBoxesShowTheirTextsTitlesAndIcons) {
    window.show();
    struct Case {
        Command command;
        std::string text;
        const char* title;
        QMessageBox::Icon icon;
    } cases[] = {
        {Command::Help, texts::HelpText(), "Nápověda", QMessageBox::Information},
        {Command::About, texts::AboutText(), "O programu...", QMessageBox::NoIcon},
    };
    for (const Case& c : cases) {
        for (bool pausedBefore : {false, true}) {
            SCOPED_TRACE(::testing::Message() << c.title << " paused " << pausedBefore);
            // Toggles only if the game is not yet in the wanted state. With pausedBefore true and
            // the game running, true != false holds and it is paused; with pausedBefore false and
            // the game running, nothing is done.
            if (pausedBefore != !running())
                window.game().mnuHraPauza_Click();
            // runningUnder starts as true so that a box that never opens cannot pass as a paused
            // game.
            bool seen = false, runningUnder = true;
            whenModalOpens<QMessageBox>([&](QMessageBox* b) {
                seen = true;
                runningUnder = running();
                // A fresh copy for each box, because replace() changes the string in place. The
                // texts have \r\n line ends where the box has plain \n.
                QString want = QString::fromUtf8(c.text.c_str());
                EXPECT_EQ(b->text(), want.replace("\r\n", "\n"));
                EXPECT_EQ(b->windowTitle(), QString::fromUtf8(c.title));
                EXPECT_EQ(b->icon(), c.icon);
                EXPECT_EQ(b->buttons().size(), 1);
                EXPECT_EQ(b->standardButtons(), QMessageBox::Ok);
            });
            window.action(c.command)->trigger();
            EXPECT_TRUE(seen);
            EXPECT_FALSE(runningUnder) << "the game stands still under the box";
            // Holds in both rounds: closing the box starts the game even if it was paused before
            // the command.
            EXPECT_TRUE(running());
            EXPECT_EQ(pauseCaption(), "Pauza");
        }
    }
}

TEST_F(MainWindow, TheEscapeMessageStandsOverTheEmptiedWindow) {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 60000));
    state.Rychlost = 5;
    window.game().Form_Load();
    // Kept because the state gives -1 for the prisoner's place once he has escaped, and the
    // emptied slot must still be found.
    const int w = state.AktivniOkno;
    // With 1 left at his slot the prisoner's sawing soon brings it to 0, and he escapes. The
    // callback then expects picture 0 there.
    state.Mrize.Set(w, 1);
    bool seen = false;
    whenModalOpens<QMessageBox>([&](QMessageBox* b) {
        seen = true;
        EXPECT_EQ(b->text(), QString::fromUtf8("Byl jsi sproštěn funkce, protože ti utekl "
                                               "Zdrháček."));
        EXPECT_EQ(b->windowTitle(), QString::fromUtf8("Hlídej si svého Zdrháčka"));
        EXPECT_EQ(b->icon(), QMessageBox::Critical);
        EXPECT_EQ(state.AktivniOkno, -1);
        const QImage slot = grabScene().copy(scene::SlotRects[w].x, scene::SlotRects[w].y, 65, 65);
        EXPECT_EQ(differingPixels(slot, toQImage(drawPictures().windows[0])), 0);
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen; }, 60000));
    // Dismissed: a new game runs, and the caption was never touched.
    EXPECT_TRUE(QTest::qWaitFor([&] { return state.AktivniOkno >= 0 && running(); }, 60000));
    EXPECT_EQ(state.Rychlost, 5);
    // The "&" is still there, so the clock was stopped and started again without the pause toggle.
    EXPECT_EQ(pauseCaption(), QString::fromUtf8("&Pauza"));
}

// Under an open box the main window takes no input, except the end command's
// shortcut: to the box or to the blocked main window, the first Ctrl+K ends
// the program (after which nothing runs).
TEST(MainWindowUnderABox, OnlyCtrlKReachesTheGame) {
    struct Case {
        const char* what;
        // Brings up the box. The help command opens it before returning, while the escape case
        // only starts a fast game and leaves the prisoner to get out by himself.
        std::function<void(qt::MainWindow&, GameState&)> open;
        QString text;
    } cases[] = {
        {"help", [](qt::MainWindow& w, GameState&) { w.action(Command::Help)->trigger(); },
         QString::fromUtf8(texts::HelpText().c_str()).replace("\r\n", "\n")},
        {"escape at 1 ms",
         [](qt::MainWindow& w, GameState& s) {
             s.Rychlost = 1;
             w.game().Form_Load();
         },
         QString::fromUtf8("Byl jsi sproštěn funkce, protože ti utekl Zdrháček.")},
    };
    for (const Case& c : cases)
        for (const bool toTheBox : {true, false}) {
            SCOPED_TRACE(std::string(c.what) +
                         (toTheBox ? ", to the box" : ", to the main window"));
            // Each round needs its own state and window, since after the end the game does not run
            // again.
            GameState state;
            qt::MainWindow window(state, qt::makeSpeedDialog);
            window.show();
            window.activateWindow();
            ASSERT_TRUE(becomesActive(&window));
            QSignalSpy end(&window, &qt::MainWindow::endRequested);
            const auto running = [&] { return window.game().Host().Clock().Enabled(); };
            bool seen = false;
            // The first callback acts on the open box, the second closes it afterwards. Closing
            // has to be a separate step because the shortcut is expected to leave the box open.
            whenModalOpens<QMessageBox>(
                [&](QMessageBox* b) {
                    seen = true;
                    EXPECT_EQ(b->text(), c.text);
                    std::vector<int> bars;
                    for (int i = 0; i < N; ++i)
                        bars.push_back(state.Mrize(i));
                    // Compared with itself and not with a fixed text, because the two cases can
                    // reach the box with different captions.
                    const QString caption = window.action(Command::Pause)->text();
                    // Pause and New game to the blocked main window and to the box: nothing.
                    for (QWindow* to : {window.windowHandle(), b->windowHandle()}) {
                        QTest::keyClick(to, Qt::Key_P, Qt::ControlModifier);
                        QTest::keyClick(to, Qt::Key_N, Qt::ControlModifier);
                    }
                    EXPECT_FALSE(running());
                    EXPECT_EQ(window.action(Command::Pause)->text(), caption);
                    for (int i = 0; i < N; ++i)
                        EXPECT_EQ(state.Mrize(i), bars[static_cast<std::size_t>(i)])
                            << "slot " << i;
                    EXPECT_EQ(end.count(), 0);
                    QTest::keyClick(toTheBox ? b->windowHandle() : window.windowHandle(), Qt::Key_K,
                                    Qt::ControlModifier);
                    EXPECT_EQ(end.count(), 1) << "the first Ctrl+K ends";
                    EXPECT_TRUE(b->isVisible()) << "the box is not answered by the shortcut";
                    EXPECT_EQ(b->buttons().size(), 1);
                },
                [&](QMessageBox* b) { b->close(); });
            c.open(window, state);
            // In the help case `seen` is already true here; in the escape case this wait is what
            // lets the clock run until the box appears.
            ASSERT_TRUE(QTest::qWaitFor([&] { return seen; }, 60000));
            EXPECT_TRUE(window.game().Host().Clock().Stopped()) << "after the end nothing ticks";
            // Still 1 after the box has closed: dismissing it does not ask for the end a second
            // time.
            EXPECT_EQ(end.count(), 1);
        }
}

// No box: Ctrl+K runs the end command, once.
TEST_F(MainWindow, CtrlKEndsOnce) {
    showActive();
    QSignalSpy end(&window, &qt::MainWindow::endRequested);
    QTest::keyClick(window.windowHandle(), Qt::Key_K, Qt::ControlModifier);
    // Comes after the end and must not emit the signal again.
    QTest::keyClick(window.windowHandle(), Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(end.count(), 1);
}

TEST_F(MainWindow, OnlyTheSpeedDialogMovesActivation) {
    showActive();
    // A message box and another top-level window raise nothing.
    QMessageBox box(QMessageBox::NoIcon, "x", "y", QMessageBox::Ok, &window);
    // show() and not exec(), so that the test goes on while the box is open.
    box.show();
    box.activateWindow();
    ASSERT_TRUE(becomesActive(&box));
    EXPECT_TRUE(running());
    box.hide();
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(becomesActive(&other));
    EXPECT_TRUE(running());
    reactivate();
    EXPECT_TRUE(running());
    // No activation so far has used the toggle, or the "&" would be gone.
    EXPECT_EQ(pauseCaption(), QString::fromUtf8("&Pauza"));

    // Our own speed dialog pauses through the toggle; its hiding resumes.
    dialog->Make();
    QWidget& speed = *dialog->DialogWindow();
    // Shown directly and not through ShowModal(), so no timer closes it and the core hears only of
    // activation and hiding.
    speed.show();
    speed.activateWindow();
    ASSERT_TRUE(becomesActive(&speed));

    EXPECT_FALSE(running());
    EXPECT_EQ(pauseCaption(), "Spustit");
    // hide() sends no close event, so here the resume comes from Hidden() alone.
    speed.hide();
    EXPECT_TRUE(running());
    EXPECT_EQ(pauseCaption(), "Pauza");
    // The window manager's reactivation afterwards changes nothing more.
    reactivate();
    EXPECT_TRUE(running());
}

TEST_F(MainWindow, SettingsCommandAlwaysStartsANewRunningGame) {
    showActive();
    for (bool pausedBefore : {false, true}) {
        // The first round ends with the game running, so this single toggle always pauses it.
        if (pausedBefore)
            window.game().mnuHraPauza_Click();
        state.Mrize.Set(0, 2);
        window.action(Command::Settings)->trigger();
        EXPECT_EQ(state.Mrize(0), 6);
        EXPECT_TRUE(running());
        EXPECT_EQ(pauseCaption(), "Pauza");
        EXPECT_EQ(window.game().Host().Clock().Interval(), 321);
    }
}

// The real speed dialog over the real main window, driven with real keys.
TEST(MainWindowWithSpeedDialog, TypingASpeedAndEnterStartsANewGameAtThatSpeed) {
    GameState state;
    qt::MainWindow window(state, qt::makeSpeedDialog);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(becomesActive(&window));
    window.game().mnuHraPauza_Click(); // paused before: ends running all the same
    state.Mrize.Set(2, 3);
    bool seen = false;
    // The first callback types the speed, the second presses Enter to close the dialog. Both run
    // inside the Ctrl+S key click below.
    whenModalOpens<QDialog>(
        [&](QDialog* d) {
            seen = true;
            EXPECT_EQ(d->windowTitle(), QString::fromUtf8("Nastavení"));
            EXPECT_FALSE(window.game().Host().Clock().Enabled());
            auto* box = d->findChild<QLineEdit*>();
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->text(), "500");
            // Typed characters replace a selection. Without it "2500" would be inserted into the
            // "500" that is already there.
            box->selectAll();
            QTest::keyClicks(box, "2500");
        },
        [](QDialog* d) { QTest::keyClick(d->findChild<QLineEdit*>(), Qt::Key_Return); });
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(seen);
    EXPECT_EQ(state.Rychlost, 2500);
    EXPECT_EQ(window.game().Host().Clock().Interval(), 2500);
    EXPECT_EQ(state.Mrize(2), 6) << "a new game";
    EXPECT_TRUE(window.game().Host().Clock().Enabled());
    EXPECT_EQ(window.action(Command::Pause)->text(), "Pauza");
    // The dialog is looked for among the window's children, so it must have been destroyed and not
    // just hidden.
    EXPECT_EQ(window.findChildren<QDialog*>().size(), 0) << "nothing of the dialog remains";
}

// The keys of the speed dialog's box, over the real main window and its real
// dialog. Run offscreen and, by a test of its own, under X, where Qt's line
// edit binds Ctrl+K to "delete to the end of the line".
class SpeedDialogKeys : public ::testing::Test {
protected:
    SpeedDialogKeys() {
        window.show();
        window.activateWindow();
        // EXPECT and not ASSERT: a fatal assertion returns from its function with a value, which a
        // constructor does not allow.
        EXPECT_TRUE(becomesActive(&window));
    }

    // Runs the settings command; `steps` runs while the dialog is open, with its box
    // holding "2500" and the caret after the "2". The dialog is closed afterwards.
    void withDialog(const std::function<void(QDialog*, QLineEdit*)>& steps) {
        bool seen = false;
        // The box must have the focus in an active dialog before `steps` runs, or the keys would
        // not be treated as typed by a user. The second callback closes the dialog only if the
        // steps have left it open.
        whenModalOpens<QDialog>(
            [&](QDialog* d) {
                seen = true;
                d->activateWindow();
                ASSERT_TRUE(becomesActive(d));
                auto* box = d->findChild<QLineEdit*>();
                ASSERT_NE(box, nullptr);
                ASSERT_TRUE(box->hasFocus());
                steps(d, box);
            },
            [](QDialog* d) {
                if (d->isVisible())
                    d->close();
            });
        window.action(Command::Settings)->trigger();
        // trigger() returns only after the dialog has closed, so `seen` is final here.
        EXPECT_TRUE(seen) << "no speed dialog opened";
    }
    // setText() moves the caret to the end and clears the undo history, so the caret is placed
    // after it. Behind the "2" both sides hold digits, so a key that deletes either way shows up
    // in the text.
    static void reset(QLineEdit* box) {
        box->setText("2500");
        box->setCursorPosition(1);
    }
    static void press(QLineEdit* box, const QKeySequence& keys) {
        // Sends the first key combination only, which is enough for shortcuts of a single chord
        // such as Ctrl+N.
        QTest::keyClick(box, keys[0].key(), keys[0].keyboardModifiers());
    }
    static QKeySequence keys(std::string_view portable) {
        // Passes the size along because a string_view need not end in a zero byte.
        return QKeySequence(QString::fromUtf8(portable.data(), qsizetype(portable.size())),
                            QKeySequence::PortableText);
    }

    GameState state;
    qt::MainWindow window{state, qt::makeSpeedDialog};
    QSignalSpy ends{&window, &qt::MainWindow::endRequested};
};

TEST_F(SpeedDialogKeys, NoShortcutKeyOfTheGameEditsTheBoxAndCtrlKEnds) {
    withDialog([&](QDialog* d, QLineEdit* box) {
        // Goes through the menu table itself, so a shortcut added there is tested without a change
        // here. The end command is left out because it would end the program before the others are
        // tried; it comes last, below.
        for (const MenuItem& item : kMenuTree) {
            if (item.shortcut.empty() || item.command == Command::End)
                continue;
            SCOPED_TRACE(std::string(item.shortcut));
            reset(box);
            press(box, keys(item.shortcut));
            EXPECT_EQ(box->text(), "2500");
            EXPECT_EQ(box->cursorPosition(), 1);
            EXPECT_TRUE(d->isVisible()) << "the dialog closed";
            EXPECT_EQ(ends.count(), 0);
            // Catches a Pause or New game that got through to the game, even where the box is
            // unchanged.
            EXPECT_FALSE(window.game().Host().Clock().Enabled()) << "the game runs again";
        }
        // Each of them as a bare key press that no shortcut takes (as when the
        // window system has activated no window of the program).
        for (const MenuItem& item : kMenuTree) {
            if (item.shortcut.empty() || item.command == Command::End)
                continue;
            SCOPED_TRACE(std::string(item.shortcut) + " as a bare key press");
            reset(box);
            const QKeySequence k = keys(item.shortcut);
            // As from the window system: a spontaneous press skips the shortcuts.
            QKeyEvent bare(QEvent::KeyPress, k[0].key(), k[0].keyboardModifiers());
            QSpontaneKeyEvent::setSpontaneous(&bare);
            qApp->notify(box, &bare); // sendEvent would make it not spontaneous
            EXPECT_EQ(box->text(), "2500");
            EXPECT_EQ(box->cursorPosition(), 1);
        }
        EXPECT_EQ(ends.count(), 0);
        // 2500, three times Left, Ctrl+K as a bare key press: the program ends.
        box->setText("2500");
        // From the end of "2500" this puts the caret behind the "2". If the line edit handled
        // Ctrl+K by deleting to the end, "2" would be left; the text must stay "2500".
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(box, Qt::Key_Left);
        QKeyEvent bare(QEvent::KeyPress, Qt::Key_K, Qt::ControlModifier);
        QSpontaneKeyEvent::setSpontaneous(&bare);
        qApp->notify(box, &bare);
        EXPECT_EQ(ends.count(), 1) << "Ctrl+K in the box did not end the program";
        EXPECT_EQ(box->text(), "2500");
    });
    // Closing the dialog after the end does not emit the signal again.
    EXPECT_EQ(ends.count(), 1);
    // The box held "2500" when the program ended, yet the state keeps the starting speed of 500.
    EXPECT_EQ(state.Rychlost, 500) << "the end stored the dialog's speed";
}

TEST_F(SpeedDialogKeys, TheBoxKeepsItsOrdinaryEditingKeys) {
    struct Case {
        const char* what;
        std::function<void(QLineEdit*)> keys; // from "2500" with the caret after the "2"
        const char* text;
    };
    // Makes a step of one key press. The key and modifiers are captured by value because the step
    // runs long after this call has returned.
    const auto key = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        return [k, m](QLineEdit* box) { QTest::keyClick(box, k, m); };
    };
    const Case cases[] = {
        {"Backspace", key(Qt::Key_Backspace), "500"},
        {"Delete", key(Qt::Key_Delete), "200"},
        {"Home, then Delete",
         [](QLineEdit* box) {
             QTest::keyClick(box, Qt::Key_Home);
             QTest::keyClick(box, Qt::Key_Delete);
         },
         "500"},
        {"End, then Backspace",
         [](QLineEdit* box) {
             QTest::keyClick(box, Qt::Key_End);
             QTest::keyClick(box, Qt::Key_Backspace);
         },
         "250"},
        {"Right, then Delete",
         [](QLineEdit* box) {
             QTest::keyClick(box, Qt::Key_Right);
             QTest::keyClick(box, Qt::Key_Delete);
         },
         "250"},
        {"Shift+End selects, a digit replaces",
         [](QLineEdit* box) {
             // Selects "500" behind the caret, which the 7 then replaces: "27".
             QTest::keyClick(box, Qt::Key_End, Qt::ShiftModifier);
             QTest::keyClicks(box, "7");
         },
         "27"},
        {"Ctrl+A selects all, a digit replaces",
         [](QLineEdit* box) {
             QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClicks(box, "9");
         },
         "9"},
        {"Ctrl+C, then Ctrl+V over the selection",
         [](QLineEdit* box) {
             // Copies "25", then selects the "00" and pastes over it, which gives "2525".
             box->setSelection(0, 2);
             QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
             box->setSelection(2, 2);
             QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
         },
         "2525"},
        {"Ctrl+X cuts",
         [](QLineEdit* box) {
             // Selects two characters from position 1, the "50", so cutting leaves "20".
             box->setSelection(1, 2);
             QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
         },
         "20"},
        {"Ctrl+Z undoes",
         [](QLineEdit* box) {
             // Delete turns "2500" into "200". The undo goes back just that one step, as reset()
             // has cleared the history of the earlier cases.
             QTest::keyClick(box, Qt::Key_Delete);
             QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
         },
         "2500"},
    };
    // All cases share one open dialog; reset() gives each the same text and caret, whatever the
    // case before it left.
    withDialog([&](QDialog*, QLineEdit* box) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            reset(box);
            c.keys(box);
            EXPECT_EQ(box->text().toStdString(), c.text);
        }
    });
    // None of the ordinary editing keys may be taken for the end command.
    EXPECT_EQ(ends.count(), 0);
}

} // namespace
} // namespace zdrhacek::test
