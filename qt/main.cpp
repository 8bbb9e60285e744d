// zdrhacek: the game on Qt 6 Widgets.
#include "qt/command_line.h"
#include "qt/game_application.h"
#include "qt/platform_end.h"

int main(int argc, char** argv) {
    // --version, --help and refused arguments end here, before any display is needed.
    if (const auto status = zdrhacek::qt::answerCommandLine(argc, argv))
        return *status;
    zdrhacek::qt::GameApplication game(argc, argv);
    const int status = game.run();
    if (zdrhacek::qt::skipsPlatformTeardown())
        zdrhacek::qt::endWithoutTeardown(status); // Qt's Wayland teardown can hang
    return status;
}
