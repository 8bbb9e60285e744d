// The speed dialog's handlers, step by step in the order the dialog defines.
#include "logic/speed_dialog/speed_dialog.h"

#include "logic/speed_dialog/conversion.h"

namespace zdrhacek {

void SpeedDialog::Form_Load() {
    if (unloaded_)
        return;
    // The write raises txtRychlost_Change, which moves the bar from its design value.
    writeBox(numberToText(state_.Rychlost));
}

void SpeedDialog::Form_Activate() {
    if (unloaded_ || activated_)
        return;
    activated_ = true;
    txtRychlost_.SetFocus();
    txtRychlost_.SetSelection(0, static_cast<int>(txtRychlost_.Text().size()));
}

void SpeedDialog::txtRychlost_Change() {
    if (unloaded_)
        return;
    const auto v = textToNumber(txtRychlost_.Text());
    // The bounds are the bar's own, read now.
    const std::int16_t min = hscRychlost_.Min();
    const std::int16_t max = hscRychlost_.Max();
    if (!v || *v < min)
        hscRychlost_.SetValue(min);
    else if (*v > max)
        hscRychlost_.SetValue(max);
    else
        hscRychlost_.SetValue(*v);
}

void SpeedDialog::hscRychlost_Change() {
    if (unloaded_)
        return;
    // An empty box stays empty, so that clearing it to type a new number does not
    // fill it with the minimum at once.
    if (!txtRychlost_.Text().empty())
        writeBox(numberToText(hscRychlost_.Value()));
}

bool SpeedDialog::txtRychlost_KeyPress(char16_t KeyAscii) {
    if (unloaded_ || KeyAscii != 13)
        return false;
    cmdOk_Click();
    return true;
}

void SpeedDialog::cmdOk_Click() {
    if (unloaded_)
        return;
    form_.Close();
}

void SpeedDialog::Form_Unload() {
    if (unloaded_)
        return;
    unloaded_ = true;
    state_.Rychlost = hscRychlost_.Value();
}

void SpeedDialog::writeBox(std::u16string_view text) {
    if (txtRychlost_.Text() == text)
        return;
    // The box raises txtRychlost_Change inside SetText, which may write it again:
    // the caret goes after whatever text the box holds once the chain has ended.
    txtRychlost_.SetText(text);
    const int end = static_cast<int>(txtRychlost_.Text().size());
    txtRychlost_.SetSelection(end, end);
}

} // namespace zdrhacek
