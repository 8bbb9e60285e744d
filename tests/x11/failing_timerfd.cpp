// Preloaded into the game by a test: timerfd_create fails as it does when no
// file descriptor is left, so that the test sees how the game's start ends.
#include <cerrno>

extern "C" int timerfd_create(int, int) {
    errno = EMFILE;
    return -1;
}
