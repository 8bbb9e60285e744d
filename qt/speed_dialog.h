// The speed dialog as a Qt window: the design's controls at fixed places, adapted to
// SpeedDialog; and the window the core makes, shows and destroys.
#pragma once

#include "logic/main_window/core.h"
#include "logic/speed_dialog/speed_dialog.h"

#include <QDialog>
#include <QIcon>
#include <QPointer>

#include <functional>
#include <memory>

class QIcon;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace zdrhacek::qt {

// QLineEdit as the text box.
class LineEditBox final : public TextBox {
public:
    explicit LineEditBox(QLineEdit& box) : box_(box) {}
    std::u16string Text() const override;
    void SetText(std::u16string_view text) override;
    void SetSelection(int from, int to) override;
    void SetFocus() override;

private:
    QLineEdit& box_;
};

// QScrollBar as the scroll bar: Qt emits valueChanged only for a real change.
class ScrollBarControl final : public ScrollBar {
public:
    explicit ScrollBarControl(QScrollBar& bar) : bar_(bar) {}
    std::int16_t Value() const override;
    void SetValue(std::int16_t value) override;
    std::int16_t Min() const override;
    std::int16_t Max() const override;

private:
    QScrollBar& bar_;
};

// The dialog's window. It is created with the design values; the core then
// loads it and shows it where it says (SpeedDialogMaker). Its controls' events
// go to the logic attached to it, and its showing, its activations and every
// close (OK, Enter in the box, the close box, the system's close) are
// reported through `activated` and `closed`. Escape does nothing and Enter
// presses nothing except in the box and on OK.
class SpeedDialogForm final : public QDialog, private Window {
    Q_OBJECT
public:
    // `owner` is the main window: the dialog stays out of the task bar.
    SpeedDialogForm(const QIcon& icon, QWidget* owner);

    SpeedDialogControls Controls() { return {&txtAdapter_, &hscAdapter_, this}; }
    // Where the controls' events go, asked at each event (the logic is made
    // over the controls, after them); nullptr: nowhere.
    std::function<SpeedDialog*()> logic;
    void Attach(SpeedDialog& l) {
        logic = [&l] { return &l; };
    }
    std::function<void()> activated, closed;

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
    void reportActivated() {
        if (activated)
            activated();
    }

    // Created in tab order, which is also their focus order.
    QLabel* lblRychlost_;
    QScrollBar* hscRychlost_;
    QLineEdit* txtRychlost_;
    QPushButton* cmdOk_;
    QLabel* lblMin_;
    QLabel* lblMax_;

    LineEditBox txtAdapter_;
    ScrollBarControl hscAdapter_;
    SpeedDialog* logic_() const { return logic ? logic() : nullptr; }
};

// The speed dialog's window as the core conducts it (SpeedDialogWindow): each
// Make creates a fresh form over `owner` (the main window) with the program's
// `icon`, Destroy deletes it, so nothing of it outlives its modal run. Its
// events go to `core`, which the main window sets.
class SpeedDialogMaker final : public SpeedDialogWindow {
public:
    SpeedDialogMaker(QWidget* owner, QIcon icon) : owner_(owner), icon_(std::move(icon)) {}
    ~SpeedDialogMaker() override;
    SpeedDialogMaker(const SpeedDialogMaker&) = delete;
    SpeedDialogMaker& operator=(const SpeedDialogMaker&) = delete;

    SpeedDialogControls Make() override;
    WindowSize FrameSize() const override;
    void ShowModal(int left, int top) override;
    void Destroy() override;

    // The made form, or nullptr.
    SpeedDialogForm* Dialog() const { return dialog_.data(); }

    MainWindowCore* core = nullptr;

private:
    QWidget* owner_;
    QIcon icon_;
    // The owner deletes its children, so the dialog may go before the maker does.
    QPointer<SpeedDialogForm> dialog_;
};

// The game's speed dialog for the main window (a SpeedDialogFactory).
std::unique_ptr<SpeedDialogWindow> makeSpeedDialog(QWidget* owner, const QIcon& icon,
                                                   MainWindowCore& core);

} // namespace zdrhacek::qt
