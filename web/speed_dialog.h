// The web page's speed dialog: the three controls over the page's HTML
// dialog, and its opener for the settings command.
#pragma once

#include "logic/main_window/core.h"
#include "logic/speed_dialog/design.h"
#include "logic/speed_dialog/speed_dialog.h"

#include <cstdint>
#include <memory>

namespace zdrhacek::web {

// The speed box: an <input maxlength=4> of the page.
class PageTextBox final : public TextBox {
public:
    SpeedDialog* form = nullptr;
    std::u16string Text() const override;
    void SetText(std::u16string_view text) override;
    void SetSelection(int from, int to) override;
    void SetFocus() override;
};

// The speed scroll bar: the value lives here, the page shows it and reports
// the player's moves through Move().
class PageScrollBar final : public ScrollBar {
public:
    SpeedDialog* form = nullptr;
    std::int16_t Value() const override { return value_; }
    void SetValue(std::int16_t value) override;
    std::int16_t Min() const override;
    std::int16_t Max() const override;
    // The player moved it (arrows, trough, thumb, keys), to `value` clamped to the range.
    void Move(int value);

private:
    std::int16_t value_ = speed_design::hscStart;
};

class PageDialogWindow final : public Window {
public:
    SpeedDialog* form = nullptr;
    MainWindowCore* core = nullptr;
    void Close() override;
    bool closed = false;
};

// One loaded speed dialog: its three controls and its behaviour.
struct PageSpeedDialog {
    explicit PageSpeedDialog(GameState& state);
    PageTextBox txtRychlost;
    PageScrollBar hscRychlost;
    PageDialogWindow window;
    SpeedDialog form;
};

// The page has no activation events of its own windows: opening the dialog is
// the main window's deactivation, closing it the activation.
class PageDialogOpener final : public SpeedDialogOpener {
public:
    PageDialogOpener(GameState& state, MainWindowCore& core) : state_(state), core_(core) {}
    void Load() override;
    void ShowModal() override;
    void Hide() override;
    void Abandon() override;
    PageSpeedDialog* Dialog() const { return dialog_.get(); }

private:
    GameState& state_;
    MainWindowCore& core_;
    std::unique_ptr<PageSpeedDialog> dialog_;
};

} // namespace zdrhacek::web
