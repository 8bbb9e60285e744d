// The game's command line on Qt: --version, --help and refusals, answered
// before the application (and so any display) exists.
#pragma once

#include "logic/command_line/command_line.h"

#include <optional>

namespace zdrhacek::qt {

// The language and encoding of the program's terminal messages, from the
// environment and the locale (which this sets for LC_CTYPE).
command_line::Terminal terminal();

// Answers --version and --help and refuses what neither the game nor Qt
// takes (logic/command_line/command_line.h). The exit status when the program
// is to end here: 0 after the version or the help, 1 when they could not be
// written (one line on stderr says why), 2 after a refusal; none when the game
// is to start.
std::optional<int> answerCommandLine(int argc, const char* const* argv);

} // namespace zdrhacek::qt
