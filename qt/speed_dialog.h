// The speed dialog as a Qt window: the design's controls at fixed places, adapted to
// SpeedDialog; and its opener for the settings command: load, modal run, hide.
#pragma once

#include "logic/game/state.h"
#include "logic/main_window/front_end.h"
#include "logic/speed_dialog/speed_dialog.h"

#include <QDialog>
#include <QIcon>
#include <QPointer>

#include <functional>

class QIcon;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace zdrhacek::qt {

// QLineEdit as the text box.
class QtTextBox final : public TextBox {
public:
    explicit QtTextBox(QLineEdit& box) : box_(box) {}
    std::u16string Text() const override;
    void SetText(std::u16string_view text) override;
    void SetSelection(int from, int to) override;
    void SetFocus() override;

private:
    QLineEdit& box_;
};

// QScrollBar as the scroll bar: Qt emits valueChanged only for a real change.
class QtScrollBar final : public ScrollBar {
public:
    explicit QtScrollBar(QScrollBar& bar) : bar_(bar) {}
    std::int16_t Value() const override;
    void SetValue(std::int16_t value) override;
    std::int16_t Min() const override;
    std::int16_t Max() const override;

private:
    QScrollBar& bar_;
};

// The dialog window. It is created with the design values; whoever
// loads it then runs Logic().Form_Load() before showing it. Every close (OK, Enter in
// the box, the close box, the system's close) runs Form_Unload, which stores the
// speed; Escape does nothing and Enter presses nothing except in the box and on OK.
class QtSpeedDialog final : public QDialog, private Window {
    Q_OBJECT
public:
    // `owner` is the main window: the dialog is centred over it and stays out of the task bar.
    QtSpeedDialog(GameState& state, const QIcon& icon, QWidget* owner);

    SpeedDialog& Logic() { return form_; }

    QLabel* lblRychlost() const { return lblRychlost_; }
    QScrollBar* hscRychlost() const { return hscRychlost_; }
    QLineEdit* txtRychlost() const { return txtRychlost_; }
    QPushButton* cmdOk() const { return cmdOk_; }
    QLabel* lblMin() const { return lblMin_; }
    QLabel* lblMax() const { return lblMax_; }

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Close() override;

    // Created in tab order, which is also their focus order.
    QLabel* lblRychlost_;
    QScrollBar* hscRychlost_;
    QLineEdit* txtRychlost_;
    QPushButton* cmdOk_;
    QLabel* lblMin_;
    QLabel* lblMax_;

    QtTextBox txtAdapter_;
    QtScrollBar hscAdapter_;
    SpeedDialog form_;
};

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

} // namespace zdrhacek::qt
