// zdrhacek: the game on Qt 6 Widgets.
#include "qt/game_application.h"
#include "qt/process_start.h"

int main(int argc, char** argv) {
    if (!zdrhacek::qt::prepareProcess())
        return 1;
    return zdrhacek::qt::runReportingFailure([&] {
        zdrhacek::qt::GameApplication game(argc, argv);
        return game.run();
    });
}
