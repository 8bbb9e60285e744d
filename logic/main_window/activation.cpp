// Activation between the main window and the speed dialog.
#include "logic/main_window/activation.h"

namespace zdrhacek {

void ActivationTracker::Activated(Window w) {
    if (w == Window::Other)
        return;
    if (w == current_)
        return;
    current_ = w;
    if (w == Window::SpeedDialog)
        game_.Form_Deactivate();
    else
        game_.Form_Activate();
}

void ActivationTracker::Hidden(Window w) {
    if (w == Window::SpeedDialog && current_ == Window::SpeedDialog)
        Activated(Window::Main);
}

} // namespace zdrhacek
