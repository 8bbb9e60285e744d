// Fake speed-dialog controls for the toolkit-free tests: a text box and a scroll bar,
// each raising its change notification synchronously.
//
// The text box has a caret, a selection and the 4-unit limit: a program write
// is cut to the limit, leaves the caret at the start (the dialog places it) and
// raises a change only when the text changes (or always, with sameTextRaises:
// the contract allows both).
// The scroll bar raises its change only when its value really changes. A
// value outside the bar's range breaks the contract: by default that fails the
// test at once; with OutOfRange::Clamped it is clamped, as Qt's bar does, and
// counted, so that a test sees both the outcome and the misuse.
#pragma once

#include "logic/speed_dialog/design.h"
#include "logic/speed_dialog/speed_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

namespace zdrhacek::test {

class FakeSpeedDialog : public TextBox, public ScrollBar, public Window {
public:
    enum class OutOfRange { Fails, Clamped };

    explicit FakeSpeedDialog(GameState& state, bool sameTextRaises = false,
                             OutOfRange outOfRange = OutOfRange::Fails)
        : form(state, *this, *this, *this), sameTextRaises_(sameTextRaises),
          outOfRange_(outOfRange) {}

    SpeedDialog form;
    // The dialog logic its events go to: its own `form`, or (set) the one that
    // a core made over these controls.
    SpeedDialog* target = nullptr;
    SpeedDialog& logic() { return target ? *target : form; }
    // What a close of the window does besides: a core's window reports it.
    std::function<void()> onClose;

    // TextBox
    std::u16string Text() const override { return text; }
    void SetText(std::u16string_view t) override {
        ++programWrites;
        if (t.size() > speed_design::txtMaxLength)
            ++writesCut;
        std::u16string cut(t.substr(0, speed_design::txtMaxLength));
        if (cut == text && !sameTextRaises_)
            return;
        text = std::move(cut);
        // A program write leaves the caret at the start, as a Windows edit does:
        // where it ends up is the dialog's own rule.
        caret = 0;
        selection = 0;
        raiseTextChange();
    }
    void SetSelection(int from, int to) override {
        select(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
    }
    void SetFocus() override { focus = "txtRychlost"; }

    // ScrollBar
    std::int16_t Value() const override { return value; }
    void SetValue(std::int16_t v) override {
        if (v < min || v > max) {
            ++valuesOutOfRange;
            if (outOfRange_ == OutOfRange::Fails)
                ADD_FAILURE() << "SetValue(" << v << ") outside the bar's range " << min << ".."
                              << max;
        }
        const std::int16_t to = std::clamp(v, min, max);
        if (to == value)
            return;
        value = to;
        raiseBarChange();
    }
    std::int16_t Min() const override { return min; }
    std::int16_t Max() const override { return max; }

    // Window: closes like the close box does.
    void Close() override { closeBox(); }

    // What the platform does on the player's input.
    void selectAll() { select(0, text.size()); }
    void caretToEnd() { select(text.size(), 0); }
    void select(std::size_t from, std::size_t length) {
        caret = std::min(from, text.size());
        selection = std::min(length, text.size() - caret);
    }
    // A character key: the dialog sees it first; Enter closes it and goes no further.
    void type(char16_t c) {
        if (logic().txtRychlost_KeyPress(c))
            return;
        if (c == 13)
            return; // a single-line box takes no line break
        insert(std::u16string(1, c), false);
    }
    void type(std::u16string_view keys) {
        for (char16_t c : keys)
            type(c);
    }
    // Pasting over the selection: cut to the room that is left.
    void paste(std::u16string_view t) { insert(std::u16string(t), true); }
    void backspace() {
        if (selection == 0 && caret > 0) {
            --caret;
            selection = 1;
        }
        insert(u"", false);
    }
    // The player moves the bar (arrows, trough, dragging): kept within range.
    void drag(int v) {
        const auto to = static_cast<std::int16_t>(std::clamp<int>(v, min, max));
        if (to == value)
            return;
        value = to;
        raiseBarChange();
    }
    void closeBox() {
        closed = true;
        if (onClose)
            onClose();
        else
            logic().Form_Unload();
    }
    bool focusInBox() const { return focus == "txtRychlost"; }

    std::u16string text;                  // empty when created
    std::size_t caret = 0, selection = 0; // the selection runs from the caret
    std::int16_t value = speed_design::hscStart;
    std::int16_t min = speed_design::hscMin, max = speed_design::hscMax;
    std::string focus = "hscRychlost"; // first in tab order
    bool closed = false;

    // The deepest nesting each change handler reached (1: never nested).
    int textDepthMax = 0, barDepthMax = 0;
    int textChanges = 0, barChanges = 0;
    // Requests the real controls would have had to correct, and all program writes.
    int programWrites = 0, writesCut = 0, valuesOutOfRange = 0;

private:
    void insert(std::u16string what, bool cutToFit) {
        const std::size_t room = speed_design::txtMaxLength - (text.size() - selection);
        if (what.size() > room) {
            if (!cutToFit)
                return; // the key is refused
            what.resize(room);
        }
        std::u16string next = text;
        next.replace(caret, selection, what);
        caret += what.size();
        selection = 0;
        if (next == text)
            return;
        text = std::move(next);
        raiseTextChange();
    }
    void raiseTextChange() {
        ++textChanges;
        textDepthMax = std::max(textDepthMax, ++textDepth_);
        logic().txtRychlost_Change();
        --textDepth_;
    }
    void raiseBarChange() {
        ++barChanges;
        barDepthMax = std::max(barDepthMax, ++barDepth_);
        logic().hscRychlost_Change();
        --barDepth_;
    }

    bool sameTextRaises_;
    OutOfRange outOfRange_;
    int textDepth_ = 0, barDepth_ = 0;
};

// The controls as the reliability runs use them: every misuse recorded, none fatal.
inline std::unique_ptr<FakeSpeedDialog> recordingControls(GameState& state) {
    return std::make_unique<FakeSpeedDialog>(state, false, FakeSpeedDialog::OutOfRange::Clamped);
}

} // namespace zdrhacek::test
