// The Qt main window: the frame, the menu bar, the message boxes and the
// activation of the program's windows, as the front end of the core.
#pragma once

#include "logic/main_window/core.h"
#include "logic/pictures/embedded.h"
#include "logic/pictures/pictures.h"
#include "qt/blocked_close.h"
#include "qt/clock.h"
#include "qt/scene.h"

#include <QAction>
#include <QIcon>
#include <QMainWindow>
#include <QMessageBox>

#include <array>
#include <functional>
#include <memory>
#include <utility>

namespace zdrhacek::qt {

// Makes the speed dialog's window for the settings command, its events going
// to `core`; made by the caller, who knows the dialog's class, so that this
// window does not depend on it.
using SpeedDialogFactory = std::function<std::unique_ptr<SpeedDialogWindow>(
    QWidget* owner, const QIcon& icon, MainWindowCore& core)>;

class MainWindow : public QMainWindow, private FrontEnd {
    Q_OBJECT
public:
    // Builds the window and its scene and runs the load handler (the first
    // game), so the window is never shown with empty slots. The game clock is
    // made by `clocks`, given the window's tick handler.
    MainWindow(GameState& state, SpeedDialogFactory dialogs,
               const ClockFactory& clocks = platformClock,
               PictureSet pictures = embeddedPictures());
    ~MainWindow() override;

    // Shows the window centred in the screen's work area (its top left inside
    // the area where it is larger), where the window system lets a program
    // place itself.
    void showCentred();

    MainWindowCore& core() { return core_; }
    Game& game() { return core_.GameLogic(); }
    MenuCommands& menus() { return core_.Menus(); }
    SceneWidget& sceneWidget() { return *scene_; }
    QAction* action(Command command) const;
    const QIcon& icon() const { return icon_; }

signals:
    // The end command: the program ends at once (main connects this to exit).
    void endRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // FrontEnd
    GameClock& Clock() override { return *clock_; }
    void MsgBox(std::string_view text, MsgBoxStyle style, std::string_view title) override;
    void SetPauseCaption(std::string_view caption) override;
    void End() override;
    void Invalidate(const scene::Rect& deviceRect) override { scene_->invalidate(deviceRect); }
    void FocusSlot(int slot) override { scene_->focusSlot(slot); }
    void DescriptionsChanged(const scene::SlotSet& changed) override {
        scene_->descriptionsChanged(changed);
    }
    bool AnnounceSoon() override { return scene_->announceSoon(); }
    void AnnounceIn(std::int64_t ms) override { scene_->announceIn(ms); }
    std::int64_t FrameClockUs() override { return scene_->frameClockUs(); }
    void FrameIn(std::int64_t us) override { scene_->frameIn(us); }
    scene::Rect MainWindowFrame() const override;
    SpeedDialogWindow& DialogWindow() override { return *dialogWindow_; }

    void buildMenus();
    // Sizes the window to the scene at the whole factor whose window, with
    // `frame` (what the window system adds, in logical pixels) and the menu
    // bar around the scene, fits the screen's work area.
    void fitToScreen(QSize frame);
    // Every key of the program's windows reaches the core here first, so that
    // the game's shortcut keys are bound once, whichever window has the
    // keyboard (one that a modal window blocks, too); true: the key is the game's.
    bool gameShortcut(QObject* watched, QEvent* event);

    GameState& state_;
    PictureSet pictures_;
    QIcon icon_;
    std::unique_ptr<GameClock> clock_;
    MainWindowCore core_;
    std::unique_ptr<SpeedDialogWindow> dialogWindow_;
    SceneWidget* scene_ = nullptr;
    std::array<QAction*, kMenuTree.size()> actions_{};
    BlockedCloseFilter closeUnderBox_;
    std::unique_ptr<QMessageBox> box_; // made at the first message, kept for the next
    // The last shortcut key run from its override event, which its key press follows.
    std::pair<int, quint64> shortcutRun_{0, 0};
};

} // namespace zdrhacek::qt
