// Which of the program's own windows is active, and the main window's activation handlers.
//
// The game's activation events fire only when activation moves between the
// main window and the speed dialog. A front end reports to the core what its
// platform says (a window became active; a modal dialog was hidden) and this tracker
// turns it into Form_Activate / Form_Deactivate. Message boxes, menus and
// other applications are reported as Other, or not at all, and raise nothing.
#pragma once

#include "logic/game/game.h"

namespace zdrhacek {

class ActivationTracker {
public:
    enum class Window { Main, SpeedDialog, Other };

    explicit ActivationTracker(Game& game) : game_(game) {}

    // A top-level window of the program became the active window.
    void Activated(Window w);
    // A modal window was hidden: activation returns to its owner, the main
    // window, whether or not the platform says so (without a window manager
    // nothing reactivates the owner).
    void Hidden(Window w);

    Window Current() const { return current_; }

private:
    Game& game_;
    Window current_ = Window::Main;
};

} // namespace zdrhacek
