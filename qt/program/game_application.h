// The game as a program: the application, Qt's Czech texts, the game state and the main window.
//
// The game's `main` is this and nothing else; soak runs and benchmarks build the
// same program through it, with a clock of their choosing.
#pragma once

#include "logic/game/state.h"
#include "qt/clock.h"
#include "qt/main_window.h"
#include "qt/program/destroyed_windows.h"
#include "qt/program/lost_display.h"
#include "qt/program/platform_start.h"

#include <QApplication>
#include <QTranslator>

#include <memory>

namespace zdrhacek::qt {

class GameApplication {
public:
    // Creates the application (it keeps references to argc and argv) and the
    // main window with its first game, not yet shown.
    GameApplication(int& argc, char** argv, ClockFactory clocks = platformClock);

    GameState& state() { return state_; }
    MainWindow& window() { return *window_; }

    // Shows the main window centred.
    void show();
    // Runs the event loop until the game ends; the program's exit status.
    int exec();
    // show() and exec().
    int run();

private:
    // Made before the application: without a display, one line and status 1
    // instead of Qt's abort.
    PlatformStartGuard platformStart_;
    QApplication app_;
    // Once the X server is gone: Qt's line about it, and nothing else.
    LostDisplayMessages lostDisplay_;
    QTranslator qtTexts_;
    GameState state_;
    std::unique_ptr<MainWindow> window_; // made once Qt's texts are installed
    // Another X client destroying one of the game's windows.
    std::unique_ptr<DestroyedWindowFilter> destroyedWindows_;
};

} // namespace zdrhacek::qt
