// The speed dialog as a Qt window: the design's controls at fixed places, adapted to SpeedDialog.
#pragma once

#include "logic/speed_dialog/speed_dialog.h"

#include <QDialog>

class QIcon;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace zdrhacek {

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

} // namespace zdrhacek
