// zdrhacek: the game on Qt 6 Widgets.
#include "qt/game_application.h"

int main(int argc, char** argv) {
    zdrhacek::qt::GameApplication game(argc, argv);
    return game.run();
}
