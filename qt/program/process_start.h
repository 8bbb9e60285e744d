// What the game does for itself before anything else, and how a start that fails ends.
//
// A program started from a shell script, a desktop launcher or a service may
// find its standard descriptors closed, SIGPIPE delivered by default, or too
// few file descriptors left; these keep each of those from ending in a hang,
// a silent death or an abort.
#pragma once

#include <functional>

namespace zdrhacek::qt {

// Call first thing in main, before anything opens a file:
// - a closed standard input, output or error is opened on /dev/null, so that
//   the next file opened (the display connection, say) does not take its
//   number and receive what is written there;
// - SIGPIPE is ignored: a write to a connection whose other end is gone (a
//   display server that died) fails with EPIPE instead of killing the program
//   without a word, and the failure is reported where it is seen;
// - the file descriptors the game needs must be free below the process's
//   limit; if not, it prints one line saying so and returns false (exit 1).
bool prepareProcess();

// Whether this standard descriptor was closed when the program started (and
// so is /dev/null now): what was to be written there fails, it is not lost
// in silence.
bool closedAtStart(int fd);

// Runs `program` and returns its exit status. Should it throw (a clock, a
// descriptor or another resource that could not be made), prints one line,
// "zdrhacek: " and what failed, on stderr and returns 1.
int runReportingFailure(const std::function<int()>& program);

} // namespace zdrhacek::qt
