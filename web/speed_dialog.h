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
    MainWindowCore* core = nullptr;
    std::u16string Text() const override;
    void SetText(std::u16string_view text) override;
    void SetSelection(int from, int to) override;
    void SetFocus() override;
};

// The speed scroll bar: the value lives here, the page shows it and reports
// the player's moves through Move().
class PageScrollBar final : public ScrollBar {
public:
    MainWindowCore* core = nullptr;
    std::int16_t Value() const override { return value_; }
    void SetValue(std::int16_t value) override;
    std::int16_t Min() const override;
    std::int16_t Max() const override;
    // The player moved it (arrows, trough, thumb, keys), to `value` clamped to the range.
    void Move(int value);

private:
    std::int16_t value_ = speed_design::hscStart;
};

// The page's HTML dialog as the window the core conducts: shown where the
// core places it (in device pixels of the viewport, page::mainWindowFrame),
// kept whole inside the viewport.
class PageDialogWindow final : public SpeedDialogWindow, private Window {
public:
    explicit PageDialogWindow(MainWindowCore& core) : core_(core) {}
    SpeedDialogControls Make() override;
    WindowSize FrameSize() const override;
    void ShowModal(int left, int top) override;
    void Destroy() override;

    // The page's close box, or OK through the logic: the dialog closes once.
    void Close() override;
    PageScrollBar* Bar() { return made_ ? &hscRychlost_ : nullptr; }

private:
    MainWindowCore& core_;
    PageTextBox txtRychlost_;
    PageScrollBar hscRychlost_;
    bool made_ = false;
    bool closed_ = false;
};

} // namespace zdrhacek::web
