// zdrhacek: the game on Qt 6 Widgets.
#include "qt/command_line.h"
#include "qt/game_application.h"
#include "qt/platform_end.h"
#include "qt/process_start.h"

int main(int argc, char** argv) {
    if (!zdrhacek::qt::prepareProcess())
        return 1;
    // --version, --help and refused arguments end here, before any display is needed.
    if (const auto status = zdrhacek::qt::answerCommandLine(argc, argv))
        return *status;
    return zdrhacek::qt::runReportingFailure([&] {
        zdrhacek::qt::GameApplication game(argc, argv);
        const int status = game.run();
        if (zdrhacek::qt::skipsPlatformTeardown())
            zdrhacek::qt::endWithoutTeardown(status); // Qt's Wayland teardown can hang
        return status;
    });
}
