// The Qt main window: hosts the game logic and turns Qt events into its handlers.
#pragma once

#include "logic/game/game.h"
#include "logic/game/random.h"
#include "logic/main_window/activation.h"
#include "logic/main_window/menu.h"
#include "logic/pictures/pictures.h"
#include "qt/blocked_close.h"
#include "qt/game_clock.h"
#include "qt/scene_widget.h"
#include "qt/speed_dialog_opener.h"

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

class QtMainWindow : public QMainWindow, private GameHost {
    Q_OBJECT
public:
    // Builds the window and its scene and runs the load handler (the first
    // game), so the window is never shown with empty slots. The game clock is
    // made by `clocks`, given the window's tick handler.
    QtMainWindow(GameState& state, SpeedDialogFactory dialogs,
                 const ClockFactory& clocks = platformClock);
    ~QtMainWindow() override;

    // Shows the window centred on the screen, where the window system lets a
    // program place itself.
    void showCentred();

    Game& game() { return game_; }
    MenuCommands& menus() { return *menus_; }
    SceneWidget& sceneWidget() { return *scene_; }
    QAction* action(Command command) const;
    const QIcon& icon() const { return icon_; }

signals:
    // The end command: the program ends at once (main connects this to exit).
    void endRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // GameHost
    GameClock& Clock() override { return *clock_; }
    void Prekreslit() override;
    void MsgBox(std::string_view text, MsgBoxStyle style, std::string_view title) override;
    void SetPauseCaption(std::string_view caption) override;
    double Random() override;
    void Reseed() override;
    void End() override;

    void buildMenus();
    // The commands that work while a modal window (a message box, the speed
    // dialog) is open, as shortcuts of that window.
    void addShortcutsForModal(QWidget& modal);
    void tick(); // the clock's tick: the game's Presun_Timer

    GameState& state_;
    PictureSet pictures_;
    QIcon icon_;
    std::unique_ptr<GameClock> clock_;
    bool holdRedraw_ = false; // within a tick, until it is done or a box opens
    bool redrawHeld_ = false;
    Game game_;
    ActivationTracker activation_;
    std::unique_ptr<QtDialogOpener> dialogOpener_;
    std::unique_ptr<MenuCommands> menus_;
    SceneWidget* scene_ = nullptr;
    std::array<QAction*, kMenuTree.size()> actions_{};
    RandomSource random_;
    BlockedCloseFilter closeUnderBox_;
    std::unique_ptr<QMessageBox> box_; // made at the first message, kept for the next
};

} // namespace zdrhacek::qt
