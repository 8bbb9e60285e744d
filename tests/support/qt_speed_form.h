// The Qt speed dialog's window alone, with dialog logic of its own wired to
// it as the core wires its own: for tests of the window without a main window.
#pragma once

#include "qt/speed_dialog.h"

#include <memory>

namespace zdrhacek::test {

inline std::unique_ptr<SpeedDialog> attachLogic(qt::SpeedDialogForm& form, GameState& state) {
    const SpeedDialogControls c = form.Controls();
    auto logic = std::make_unique<SpeedDialog>(state, *c.txtRychlost, *c.hscRychlost, *c.form);
    SpeedDialog* l = logic.get();
    form.Attach(*l);
    form.activated = [l] { l->Form_Activate(); };
    form.closed = [l] { l->Form_Unload(); };
    return logic;
}

} // namespace zdrhacek::test
