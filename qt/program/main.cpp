// zdrhacek: the game on Qt 6 Widgets.
#include "qt/program/command_line.h"
#include "qt/program/game_application.h"
#include "qt/program/platform_end.h"
#include "qt/program/process_start.h"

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
