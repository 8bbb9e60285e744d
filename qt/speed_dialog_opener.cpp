// Load, modal run and hide of the Qt speed dialog.
#include "qt/speed_dialog_opener.h"

#include "qt/speed_dialog.h"

namespace zdrhacek {

// Holds one dialog at a time in a QPointer, which turns null once the dialog is destroyed, so a
// null test decides whether to create, reuse or skip.
QtSpeedDialogOpener::QtSpeedDialogOpener(GameState& state, QWidget* owner, QIcon icon)
    : state_(state), owner_(owner), icon_(std::move(icon)) {}

QtSpeedDialogOpener::~QtSpeedDialogOpener() {
    delete dialog_.data();
}

void QtSpeedDialogOpener::Load() {
    if (dialog_)
        return;
    dialog_ = new QtSpeedDialog(state_, icon_, owner_);
    if (onMade)
        onMade(*dialog_);
    dialog_->Logic().Form_Load();
}

void QtSpeedDialogOpener::ShowModal() {
    // A closed dialog still exists, and Load would return early and keep it.
    if (dialog_ && dialog_->Logic().Unloaded())
        Hide();
    Load();
    dialog_->exec();
}

void QtSpeedDialogOpener::Abandon() {
    if (dialog_)
        dialog_->Logic().Discard();
}

void QtSpeedDialogOpener::Hide() {
    if (!dialog_)
        return;
    dialog_->hide();
    dialog_->Logic().Form_Unload();
    // This also nulls dialog_, so the next Load builds a new one.
    delete dialog_.data();
}

} // namespace zdrhacek
