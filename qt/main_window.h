// The Qt main window: the frame, the menu bar, the message boxes and the
// activation of the program's windows, as the front end of the core.
#pragma once

#include "logic/game/random.h"
#include "logic/main_window/core.h"
#include "logic/pictures/embedded.h"
#include "logic/pictures/pictures.h"
#include "qt/blocked_close.h"
#include "qt/clock.h"
#include "qt/scene.h"
#include "qt/speed_dialog.h"

#include <QAction>
#include <QIcon>
#include <QMainWindow>
#include <QMessageBox>

#include <array>
#include <memory>

namespace zdrhacek::qt {

// Opens the speed dialog for the settings command; made by the caller, who
// knows the dialog's class, so that this window does not depend on it.
using SpeedDialogFactory =
    std::function<std::unique_ptr<QtDialogOpener>(QWidget* owner, const QIcon& icon)>;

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

    // Shows the window centred on the screen, where the window system lets a
    // program place itself.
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
    double Random() override;
    void Reseed() override;
    void End() override;
    void Invalidate(const scene::Rect& deviceRect) override { scene_->invalidate(deviceRect); }
    void FocusSlot(int slot) override { scene_->focusSlot(slot); }
    void DescriptionsChanged(const scene::SlotSet& changed) override {
        scene_->descriptionsChanged(changed);
    }
    bool AnnounceSoon() override { return scene_->announceSoon(); }
    void AnnounceIn(std::int64_t ms) override { scene_->announceIn(ms); }
    SpeedDialogOpener& DialogOpener() override { return *dialogOpener_; }

    void buildMenus();
    // The commands that work while a modal window (a message box, the speed
    // dialog) is open, as shortcuts of that window.
    void addShortcutsForModal(QWidget& modal);

    GameState& state_;
    PictureSet pictures_;
    QIcon icon_;
    std::unique_ptr<GameClock> clock_;
    MainWindowCore core_;
    std::unique_ptr<QtDialogOpener> dialogOpener_;
    SceneWidget* scene_ = nullptr;
    std::array<QAction*, kMenuTree.size()> actions_{};
    RandomSource random_;
    BlockedCloseFilter closeUnderBox_;
    std::unique_ptr<QMessageBox> box_; // made at the first message, kept for the next
};

} // namespace zdrhacek::qt
