// Standard descriptors, SIGPIPE, free descriptors, and the one line for a start that fails.
#include "qt/program/process_start.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <exception>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace zdrhacek::qt {

namespace {

// The descriptors the game holds once it runs under X (the display connection,
// three event-loop wake-ups, the clock) and those its libraries open for a
// moment at start-up (plugins, font configuration): 7 free ones were the least
// it started with and no complaint. The rest is room for an input method and
// the accessibility bus.
constexpr int DescriptorsNeeded = 16;

bool closed[3] = {}; // stdin, stdout, stderr as the program found them

bool isOpen(int fd) {
    return fcntl(fd, F_GETFD) != -1 || errno != EBADF;
}

} // namespace

bool prepareProcess() {
    // In order: open() takes the lowest free number, so each lands on its own.
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd)
        if (!isOpen(fd)) {
            closed[fd] = true;
            open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        }
    std::signal(SIGPIPE, SIG_IGN);

    // A new descriptor takes the lowest free number below the limit: count the
    // free ones, as far as the game needs.
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return true;
    int free = 0;
    for (rlim_t fd = 0; fd < limit.rlim_cur && free < DescriptorsNeeded; ++fd)
        free += !isOpen(static_cast<int>(fd));
    if (free >= DescriptorsNeeded)
        return true;
    std::fprintf(stderr,
                 "zdrhacek: too few file descriptors: %d free below the limit of %llu "
                 "(ulimit -n), the game needs %d\n",
                 free, static_cast<unsigned long long>(limit.rlim_cur), DescriptorsNeeded);
    return false;
}

bool closedAtStart(int fd) {
    return fd >= STDIN_FILENO && fd <= STDERR_FILENO && closed[fd];
}

int runReportingFailure(const std::function<int()>& program) {
    try {
        return program();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zdrhacek: %s\n", e.what());
    } catch (...) {
        std::fputs("zdrhacek: failed for an unknown reason\n", stderr);
    }
    std::fflush(stderr);
    return 1;
}

} // namespace zdrhacek::qt
