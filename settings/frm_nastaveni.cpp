// The speed dialog's handlers, step by step in the order the dialog defines.
#include "settings/frm_nastaveni.h"

#include "settings/prevod.h"

namespace zdrhacek {

void frmNastaveni::Form_Load() {
    if (unloaded_)
        return;
    // The write raises txtRychlost_Change, which moves the bar from its design value.
    txtRychlost_.SetText(CisloNaText(state_.Rychlost));
}

void frmNastaveni::Form_Activate() {
    if (unloaded_)
        return;
    txtRychlost_.SetFocus();
}

void frmNastaveni::txtRychlost_Change() {
    if (unloaded_)
        return;
    const auto v = PrevestNaCislo(txtRychlost_.Text());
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

void frmNastaveni::hscRychlost_Change() {
    if (unloaded_)
        return;
    // An empty box stays empty, so that clearing it to type a new number does not
    // fill it with the minimum at once.
    if (!txtRychlost_.Text().empty())
        txtRychlost_.SetText(CisloNaText(hscRychlost_.Value()));
}

bool frmNastaveni::txtRychlost_KeyPress(char16_t KeyAscii) {
    if (unloaded_ || KeyAscii != 13)
        return false;
    cmdOk_Click();
    return true;
}

void frmNastaveni::cmdOk_Click() {
    if (unloaded_)
        return;
    form_.Close();
}

void frmNastaveni::Form_Unload() {
    if (unloaded_)
        return;
    unloaded_ = true;
    state_.Rychlost = hscRychlost_.Value();
}

} // namespace zdrhacek
