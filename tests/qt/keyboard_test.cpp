// Keyboard play, the focus cue and the accessible scene of the Qt scene widget, offscreen.
#include "logic/main_window/accessible_scene.h"
#include "logic/main_window/keyboard_cursor.h"
#include "qt/accessible.h"
#include "qt/scene.h"
#include "support/qt_helpers.h"
#include "support/qt_still_window.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace zdrhacek::test {
namespace {

using qt::SceneWidget;

class SceneKeys : public ::testing::Test {
protected:
    SceneKeys() : scene(still.scene()) {
        std::vector<int> bars;
        for (int i = 0; i < N; ++i)
            bars.push_back(i % 7);
        still.show(bars, 4);
        views = scene.views();
        still.window.show();
        still.window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&still.window, 60000));
        scene.setFocus();
    }

    // The slots that gained a bar since the last look: the clicks.
    void noteClicks() {
        const scene::SlotViews now = scene.views();
        for (int i = 0; i < N; ++i)
            if (now[i].bars > views[i].bars)
                clicks.push_back(i);
        views = now;
    }
    QImage expected(int cueSlot = -1) {
        Image img = scene::compose(pictures, views);
        if (cueSlot >= 0)
            scene::drawCue(img, cueSlot);
        return toQImage(img);
    }
    QImage grabbed() { return scene.grab().toImage().convertToFormat(QImage::Format_RGB32); }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(&scene, k, m);
        noteClicks();
    }
    void click(QPoint at) {
        QTest::mouseClick(&scene, Qt::LeftButton, Qt::NoModifier, at);
        noteClicks();
    }

    const PictureSet pictures = drawPictures();
    StillWindow still;
    scene::SlotViews views{};
    std::vector<int> clicks;
    SceneWidget& scene;
};

TEST_F(SceneKeys, ArrowsMoveASpaceOrEnterClicksAndTheCueFollows) {
    EXPECT_EQ(grabbed(), expected()) << "the scene changed before any key";
    key(Qt::Key_Space); // the first key: a click at slot 0, and the cue appears
    EXPECT_EQ(clicks, std::vector<int>{0});
    EXPECT_EQ(grabbed(), expected(0));

    key(Qt::Key_Down);
    key(Qt::Key_Down);
    key(Qt::Key_Right);
    key(Qt::Key_Right); // over the gate's gap: slot 14
    EXPECT_EQ(scene.cursor().Slot(), 14);
    EXPECT_EQ(grabbed(), expected(14));
    key(Qt::Key_Return);
    key(Qt::Key_Home);
    key(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(clicks, (std::vector<int>{0, 14, 12}));

    // Keys with Ctrl or Alt are the menus': the cursor stays and nothing is clicked.
    key(Qt::Key_Right, Qt::ControlModifier);
    key(Qt::Key_Space, Qt::AltModifier);
    EXPECT_EQ(scene.cursor().Slot(), 12);
    EXPECT_EQ(clicks.size(), 3u);

    // Shift changes nothing on the wall: Shift+Right moves as Right does.
    key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(scene.cursor().Slot(), 13);
}

// One physical press of Space is one click, however long it is held: the
// keyboard's repeats put nothing back, while held arrows go on moving.
TEST_F(SceneKeys, AHeldSpacePutsBackOneBar) {
    auto held = [this](Qt::Key k, const QString& text, bool repeat) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text, repeat);
        QApplication::sendEvent(&scene, &press);
        noteClicks();
    };
    held(Qt::Key_Space, " ", false);
    for (int i = 0; i < 4; ++i)
        held(Qt::Key_Space, " ", true);
    EXPECT_EQ(clicks, std::vector<int>{0});
    held(Qt::Key_Right, "", false);
    held(Qt::Key_Right, "", true);
    EXPECT_EQ(scene.cursor().Slot(), 2);
}

TEST_F(SceneKeys, AMousePressHidesTheCueAndMovesTheCursorThere) {
    key(Qt::Key_Right);
    ASSERT_EQ(grabbed(), expected(1));
    const scene::Rect r = scene::SlotRects[9];
    click(QPoint(r.x + 5, r.y + 5));
    EXPECT_EQ(grabbed(), expected());
    EXPECT_EQ(clicks, std::vector<int>{9});
    key(Qt::Key_Left);
    EXPECT_EQ(scene.cursor().Slot(), 8);
    EXPECT_EQ(grabbed(), expected(8));
    // A press on the wall hides it too, and leaves the cursor where it was.
    click(QPoint(2, 2));
    EXPECT_EQ(grabbed(), expected());
    EXPECT_EQ(scene.cursor().Slot(), 8);
}

TEST_F(SceneKeys, SixteenNamedButtonsThatDescribeAndPressTheirSlots) {
    QAccessibleInterface* wall = QAccessible::queryAccessibleInterface(&scene);
    ASSERT_NE(dynamic_cast<qt::SceneAccessible*>(wall), nullptr);
    EXPECT_EQ(wall->text(QAccessible::Name), QString::fromUtf8("Vězeňská zeď"));
    ASSERT_EQ(wall->childCount(), N);
    for (int i = 0; i < N; ++i) {
        QAccessibleInterface* slot = wall->child(i);
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->role(), QAccessible::Button);
        EXPECT_EQ(slot->text(QAccessible::Name), QString("Okno %1").arg(i + 1));
        EXPECT_EQ(slot->text(QAccessible::Description).toStdString(),
                  accessible::SlotDescription(views[i]));
        EXPECT_EQ(slot->parent(), wall);
        EXPECT_EQ(wall->indexOfChild(slot), i);
        const QRect r = slot->rect();
        EXPECT_EQ(wall->childAt(r.center().x(), r.center().y()), slot);
    }
    EXPECT_EQ(wall->child(4)->text(QAccessible::Description),
              QString::fromUtf8("4 mříže, Zdrháček"));

    wall->child(10)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    noteClicks();
    EXPECT_EQ(clicks, std::vector<int>{10});

    // The focused child follows the cursor.
    EXPECT_EQ(wall->focusChild(), wall->child(0));
    key(Qt::Key_End);
    EXPECT_EQ(wall->focusChild(), wall->child(5));
    EXPECT_TRUE(wall->child(5)->state().focused);
    EXPECT_FALSE(wall->child(0)->state().focused);

    // The description follows the slot's picture.
    still.state.Mrize.Set(10, 1);
    still.window.game().Host().Prekreslit();
    EXPECT_EQ(wall->child(10)->text(QAccessible::Description), QString::fromUtf8("1 mříž"));
}

} // namespace
} // namespace zdrhacek::test
