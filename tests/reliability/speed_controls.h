// The speed dialog over fake controls that behave as Qt's do: a line edit with a 4-unit
// limit and a scroll bar that clamps, each raising its change notification synchronously.
//
// Unlike a contract-keeping fake, these accept whatever the dialog asks and do what the real
// controls would, and they record every request that the real controls would have had to
// correct (a value out of range, a text cut to fit), so a test sees both the outcome and
// the misuse.
#pragma once

#include "logic/speed_dialog/design.h"
#include "logic/speed_dialog/speed_dialog.h"

#include <algorithm>
#include <string>

namespace zdrhacek::test {

class SpeedControls : public TextBox, public ScrollBar, public Window {
public:
    explicit SpeedControls(GameState& state) : form(state, *this, *this, *this) {}

    SpeedDialog form;

    // TextBox: a program write is cut to the limit, and raises a change only when it
    // changes the text; the caret goes to the end, as QLineEdit::setText does.
    std::u16string Text() const override { return text_; }
    void SetText(std::u16string_view t) override {
        ++programWrites;
        if (t.size() > MaxLength)
            ++writesCut;
        std::u16string next(t.substr(0, MaxLength));
        caret_ = next.size();
        selected_ = 0;
        if (next == text_)
            return;
        text_ = std::move(next);
        raiseText();
    }
    void SetSelection(int from, int to) override {
        caret_ = static_cast<std::size_t>(from);
        selected_ = static_cast<std::size_t>(to - from);
    }
    void SetFocus() override { focusInBox = true; }

    // ScrollBar: out-of-range values are clamped; no change when the value stays.
    std::int16_t Value() const override { return value_; }
    void SetValue(std::int16_t v) override {
        if (v < Min() || v > Max())
            ++valuesOutOfRange;
        const std::int16_t to = std::clamp(v, Min(), Max());
        if (to == value_)
            return;
        value_ = to;
        raiseBar();
    }
    std::int16_t Min() const override { return speed_design::hscMin; }
    std::int16_t Max() const override { return speed_design::hscMax; }

    // Window: closing runs the unload step, as the close box does.
    void Close() override {
        closed = true;
        form.Form_Unload();
    }

    // The player.
    void selectAll() {
        caret_ = 0;
        selected_ = text_.size();
    }
    void caretToEnd() {
        caret_ = text_.size();
        selected_ = 0;
    }
    // A character key: the dialog sees it first; Enter closes it and goes no further.
    void type(char16_t key) {
        if (form.txtRychlost_KeyPress(key) || key == 13)
            return;
        edit(std::u16string(1, key), false);
    }
    // Pasting over the selection: cut to the room that is left.
    void paste(std::u16string_view t) { edit(std::u16string(t), true); }
    // Arrows, trough or dragging: always within range.
    void drag(int v) {
        const auto to = static_cast<std::int16_t>(std::clamp<int>(v, Min(), Max()));
        if (to == value_)
            return;
        value_ = to;
        raiseBar();
    }
    void closeBox() { Close(); }

    static constexpr std::size_t MaxLength = speed_design::txtMaxLength;

    bool closed = false;
    bool focusInBox = false;
    int programWrites = 0, writesCut = 0, valuesOutOfRange = 0;
    int textDepthMax = 0, barDepthMax = 0; // deepest nesting of each change handler

private:
    void edit(std::u16string what, bool cutToFit) {
        const std::size_t room = MaxLength - (text_.size() - selected_);
        if (what.size() > room) {
            if (!cutToFit)
                return; // a key into a full box with nothing selected is refused
            what.resize(room);
        }
        std::u16string next = text_;
        next.replace(caret_, selected_, what);
        caret_ += what.size();
        selected_ = 0;
        if (next == text_)
            return;
        text_ = std::move(next);
        raiseText();
    }
    void raiseText() {
        textDepthMax = std::max(textDepthMax, ++textDepth_);
        form.txtRychlost_Change();
        --textDepth_;
    }
    void raiseBar() {
        barDepthMax = std::max(barDepthMax, ++barDepth_);
        form.hscRychlost_Change();
        --barDepth_;
    }

    std::u16string text_; // empty when created
    std::size_t caret_ = 0, selected_ = 0;
    std::int16_t value_ = speed_design::hscStart;
    int textDepth_ = 0, barDepth_ = 0;
};

} // namespace zdrhacek::test
