// libzdrhacek-bench-arms.so: counts a program's clock from outside its code.
//
// Loaded with LD_PRELOAD into the game, it stands between the program and the
// C library's timerfd_settime, the call with which the game's clock arms its
// timer at every restart of the count (and disarms it when the clock stops).
// Each call is passed on unchanged and written down: the time it was made
// (CLOCK_MONOTONIC ns) and whether it armed or disarmed, into the file named by
// ZDRHACEK_BENCH_ARMS, which the benchmark made and sized. The records live in
// a shared mapping of that file, so they are there however the program ends.
//
// File layout: a 64-bit count, then that many records of two 64-bit numbers
// (time, 1 for an arm or 0 for a disarm). Records beyond the file's size are
// counted but not kept.
#include "bench/arm_records.h"

#include <atomic>
#include <cstdlib>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

namespace {

using SetTime = int (*)(int, int, const itimerspec*, itimerspec*);

zdrhacek::bench::ArmFile* records = nullptr;
std::size_t capacity = 0;

void openRecords() {
    const char* path = std::getenv("ZDRHACEK_BENCH_ARMS");
    if (!path)
        return;
    const int fd = open(path, O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st {};
    if (fstat(fd, &st) == 0 && static_cast<std::size_t>(st.st_size) > sizeof(std::uint64_t)) {
        void* p = mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ | PROT_WRITE,
                       MAP_SHARED, fd, 0);
        if (p != MAP_FAILED) {
            records = static_cast<zdrhacek::bench::ArmFile*>(p);
            capacity = zdrhacek::bench::armCapacity(static_cast<std::size_t>(st.st_size));
        }
    }
    close(fd);
}

} // namespace

extern "C" int timerfd_settime(int fd, int flags, const itimerspec* value, itimerspec* old) {
    static const SetTime next = reinterpret_cast<SetTime>(dlsym(RTLD_NEXT, "timerfd_settime"));
    static const bool opened = (openRecords(), true);
    (void)opened;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const int result = next(fd, flags, value, old);
    if (records) {
        const std::uint64_t i =
            std::atomic_ref<std::uint64_t>(records->count).fetch_add(1, std::memory_order_relaxed);
        if (i < capacity) {
            const bool arms =
                value && (value->it_value.tv_sec != 0 || value->it_value.tv_nsec != 0);
            records->record[i] = {static_cast<std::uint64_t>(now.tv_sec) * 1'000'000'000ULL +
                                      static_cast<std::uint64_t>(now.tv_nsec),
                                  arms ? 1U : 0U};
        }
    }
    return result;
}
