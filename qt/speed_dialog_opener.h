// Opens the Qt speed dialog for the settings command: load, modal run, hide.
#pragma once

#include "logic/game/state.h"
#include "qt/speed_dialog.h"
#include "logic/main_window/menu.h"

#include <QIcon>
#include <QPointer>

#include <functional>

class QWidget;

namespace zdrhacek {

// What the Qt main window needs of its speed dialog: the settings command's
// opener, and the dialog's window while it exists, so that activation moving
// to and from it (and only it) reaches Form_Activate / Form_Deactivate.
class QtDialogOpener : public SpeedDialogOpener {
public:
    virtual QWidget* DialogWindow() const = 0;
    // Called with each dialog window as soon as it is made, before its load
    // step: the main window gives it the shortcut keys that work over it.
    std::function<void(QWidget& dialog)> onMade;
};

// The settings command's way to the speed dialog in the Qt front end. Each Load
// creates a fresh dialog over `owner` (the main window) with the program's `icon`;
// Hide destroys it, so nothing of it outlives its modal run.
class QtSpeedDialogOpener final : public QtDialogOpener {
public:
    QtSpeedDialogOpener(GameState& state, QWidget* owner, QIcon icon);
    ~QtSpeedDialogOpener() override;
    QtSpeedDialogOpener(const QtSpeedDialogOpener&) = delete;
    QtSpeedDialogOpener& operator=(const QtSpeedDialogOpener&) = delete;

    // Creates the dialog and runs its load step; a dialog already loaded stays as it is.
    void Load() override;
    // Runs it modally (exec); returns after it has closed and stored the speed.
    // A dialog that is not loaded, or has closed already, is loaded afresh first.
    void ShowModal() override;
    // Hides and destroys it. A dialog that was never closed counts as closed now,
    // and stores like every close.
    void Hide() override;
    // The program ends: the dialog, if loaded, stores nothing.
    void Abandon() override;

    // The loaded dialog, or nullptr.
    QtSpeedDialog* Dialog() const { return dialog_.data(); }
    QWidget* DialogWindow() const override { return dialog_.data(); }

private:
    GameState& state_;
    QWidget* owner_;
    QIcon icon_;
    // The owner deletes its children, so the dialog may go before the opener does.
    QPointer<QtSpeedDialog> dialog_;
};

} // namespace zdrhacek
