// The web page's speed dialog: its controls over the page's HTML dialog, the
// design the page builds it from, and the window the core conducts.
#include "web/speed_dialog.h"

#include "logic/speed_dialog/caption_fit.h"
#include "web/page_bridge.h"

#include <algorithm>
#include <string>

namespace zdrhacek::web {

namespace {

void appendJsonString(std::u16string& out, std::u16string_view s) {
    out += u'"';
    for (char16_t c : s) {
        if (c == u'"' || c == u'\\')
            out += u'\\';
        out += c;
    }
    out += u'"';
}

void appendNumber(std::u16string& out, int n) {
    for (char c : std::to_string(n))
        out += static_cast<char16_t>(c);
}

void appendRect(std::u16string& out, const speed_design::Rect& r) {
    out += u'[';
    for (int v : {r.left, r.top, r.width, r.height}) {
        appendNumber(out, v);
        out += u',';
    }
    out.back() = u']';
}

void appendLabel(std::u16string& out, const char16_t* name, const speed_design::Label& l,
                 speed_design::Named names) {
    out += u'"';
    out += name;
    out += u"\":{\"place\":";
    appendRect(out, l.place);
    out += u",\"text\":";
    appendJsonString(out, l.text);
    out += l.align == speed_design::Align::Right ? u",\"align\":\"right\"" : u",\"align\":\"left\"";
    // The control it names for assistive technology.
    out += names == speed_design::Named::ScrollBar ? u",\"names\":\"hscRychlost\"},"
                                                   : u",\"names\":\"txtRychlost\"},";
}

// The page's text widths in its dialog font, in CSS pixels.
class PageTextMeasure final : public TextMeasure {
public:
    int TextWidth(std::u16string_view text, double size) const override {
        return page::textWidth(text.data(), static_cast<int>(text.size()), size);
    }
};

// The dialog's design values, as the page builds it from them, with the font
// size at which every caption fits (the box keeps 1 px of border and 2 px of
// padding each side, the button 2 px of border).
std::u16string designJson() {
    using namespace speed_design;
    const double fontSize =
        FitCaptionFont(PageTextMeasure{}, {12, 0.5, 8}, {0, 2 * 1 + 2 * 2, 2 * 2});
    std::u16string j = u"{\"fontSize\":";
    for (char c : std::to_string(fontSize))
        j += static_cast<char16_t>(c);
    j += u",\"title\":";
    appendJsonString(j, Title);
    j += u",\"width\":";
    appendNumber(j, ClientWidth);
    j += u",\"height\":";
    appendNumber(j, ClientHeight);
    j += u',';
    appendLabel(j, u"lblRychlost", lblRychlost, lblRychlostNames);
    appendLabel(j, u"lblMin", lblMin, lblMinNames);
    appendLabel(j, u"lblMax", lblMax, lblMaxNames);
    j += u"\"hscRychlost\":{\"place\":";
    appendRect(j, hscRychlost);
    j += u",\"min\":";
    appendNumber(j, hscMin);
    j += u",\"max\":";
    appendNumber(j, hscMax);
    j += u",\"smallChange\":";
    appendNumber(j, hscSmallChange);
    j += u",\"largeChange\":";
    appendNumber(j, hscLargeChange);
    j += u",\"value\":";
    appendNumber(j, hscStart);
    j += u"},\"txtRychlost\":{\"place\":";
    appendRect(j, txtRychlost);
    j += u",\"maxLength\":";
    appendNumber(j, txtMaxLength);
    j += u"},\"cmdOk\":{\"place\":";
    appendRect(j, cmdOk);
    j += u",\"text\":";
    appendJsonString(j, cmdOkText);
    j += u"}}";
    return j;
}

} // namespace

// --- speed dialog controls

std::u16string PageTextBox::Text() const {
    char16_t buffer[64];
    const int n = page::readSpeedText(buffer, 64);
    return std::u16string(buffer, static_cast<std::size_t>(n));
}

void PageTextBox::SetText(std::u16string_view text) {
    const std::u16string_view cut = text.substr(0, speed_design::txtMaxLength);
    page::writeSpeedText(cut.data(), static_cast<int>(cut.size()));
    if (SpeedDialog* form = core ? core->Dialog() : nullptr)
        form->txtRychlost_Change();
}

void PageTextBox::SetSelection(int from, int to) {
    page::selectSpeedText(from, to);
}

void PageTextBox::SetFocus() {
    page::focusSpeedText();
}

std::int16_t PageScrollBar::Min() const {
    return speed_design::hscMin;
}

std::int16_t PageScrollBar::Max() const {
    return speed_design::hscMax;
}

void PageScrollBar::SetValue(std::int16_t value) {
    if (value == value_)
        return;
    value_ = value;
    page::showScrollValue(value_);
    if (SpeedDialog* form = core ? core->Dialog() : nullptr)
        form->hscRychlost_Change();
}

void PageScrollBar::Move(int value) {
    SetValue(static_cast<std::int16_t>(std::clamp<int>(value, Min(), Max())));
}

void PageDialogWindow::Close() {
    if (!made_ || closed_)
        return;
    closed_ = true;
    core_.SpeedDialogClosed();
    page::closeSpeedDialog();
}

SpeedDialogControls PageDialogWindow::Make() {
    txtRychlost_ = PageTextBox{};
    hscRychlost_ = PageScrollBar{};
    txtRychlost_.core = &core_;
    hscRychlost_.core = &core_;
    made_ = true;
    closed_ = false;
    page::createSpeedDialog(designJson().c_str());
    return {&txtRychlost_, &hscRychlost_, this};
}

WindowSize PageDialogWindow::FrameSize() const {
    int size[2] = {0, 0};
    page::speedDialogSize(size);
    return {size[0], size[1]};
}

void PageDialogWindow::ShowModal(int left, int top) {
    // The page has no activation events of its own windows: once shown, the
    // page reports the dialog's showing as its activation (dialog_activated).
    page::runSpeedDialog(left, top); // returns when it has closed
}

void PageDialogWindow::Destroy() {
    if (!made_)
        return;
    if (!closed_)
        page::closeSpeedDialog();
    page::destroySpeedDialog();
    made_ = false;
}

} // namespace zdrhacek::web
