// Helpers shared by the benchmark programs: time, CPU, memory, statistics and figure lines.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <time.h>

namespace zdrhacek::bench {

using Clock = std::chrono::steady_clock;

inline double toMs(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// CLOCK_MONOTONIC in nanoseconds: comparable across processes, so a parent can
// hand its start time to a child.
inline long long monotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1'000'000'000LL + t.tv_nsec;
}

// User and system time of the whole process (every thread), in ms.
inline double cpuMs() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return (r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1e3 +
           (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e3;
}

// CPU time of another process the driver started, whose pid is in the
// environment variable `var`, in ms, from the scheduler's own account
// (nanoseconds, where the process times have 10 ms steps); -1 when there is none.
inline double processCpuMs(const char* var) {
    const char* pid = std::getenv(var);
    if (!pid)
        return -1;
    std::ifstream in(std::string("/proc/") + pid + "/schedstat");
    long long ns = -1;
    return in >> ns ? static_cast<double>(ns) / 1e6 : -1;
}

// The X server's (ZDRHACEK_BENCH_XSERVER) and the window manager's (ZDRHACEK_BENCH_WM).
inline double xServerCpuMs() {
    return processCpuMs("ZDRHACEK_BENCH_XSERVER");
}
inline double windowManagerCpuMs() {
    return processCpuMs("ZDRHACEK_BENCH_WM");
}

// How often the process's threads have gone to sleep and been woken so far:
// the kernel's count of voluntary context switches, summed over every thread.
inline long long wakeUps() {
    long long n = 0;
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
                n += std::atoll(line.c_str() + 24);
    }
    return n;
}

// Peak resident memory so far (VmHWM), in MB.
inline double peakRssMb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return static_cast<double>(r.ru_maxrss) / 1024.0;
}

// The value below which a fraction p of the samples lie (nearest rank).
inline double percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const auto rank = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(rank, v.size() - 1)];
}

inline double median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// How long a clock runs before its ticks count: 100 ms, less for very short runs.
inline Clock::duration warmUp(double seconds) {
    return std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(std::min(0.1, seconds / 4)));
}

// One result line of a measuring program, read back by the driver.
inline void figure(const char* name, double value) {
    std::printf("%s: %.6g\n", name, value);
}

// A figure this run could not produce, and why (a starved run, say): the
// driver reports it so instead of failing on a missing figure.
inline void notMeasured(const char* name, const char* why) {
    std::printf("%s: not measured (%s)\n", name, why);
}

// What a run of a clock measured: one entry per tick after the warm-up.
class TickRecord {
public:
    // A tick that came at `at`, due at `due`.
    void tick(Clock::time_point at, Clock::time_point due) {
        if (ticks_.empty()) {
            cpuAtFirst_ = cpuMs();
            xCpuAtFirst_ = xServerCpuMs();
            wmCpuAtFirst_ = windowManagerCpuMs();
            wakeUpsAtFirst_ = wakeUps();
        }
        ticks_.push_back(at);
        lateMs_.push_back(toMs(at - due));
        if (afterEscape_)
            afterEscapeLateMs_.push_back(lateMs_.back());
        afterEscape_ = false;
    }
    // An escape's message box was shown (before the next tick).
    void escape() {
        if (!ticks_.empty()) {
            ++escapes_;
            afterEscape_ = true;
        }
    }
    // How long after the tick's start the count restarted.
    void restart(double us) {
        if (!ticks_.empty())
            restartUs_.push_back(us);
    }
    void paint(double us) {
        if (!ticks_.empty())
            paintUs_.push_back(us);
    }
    std::size_t ticks() const { return ticks_.size(); }
    std::size_t escapes() const { return escapes_; }
    double span() const { return ticks_.size() < 2 ? 0 : toMs(ticks_.back() - ticks_.front()); }

    // Prints the figures of this run at interval `ms`.
    void print(int ms) const {
        const double spanMs = span();
        const double cpu = cpuMs() - cpuAtFirst_;
        const double xNow = xServerCpuMs();
        const double xCpu = xNow >= 0 && xCpuAtFirst_ >= 0 ? xNow - xCpuAtFirst_ : -1;
        const double wmNow = windowManagerCpuMs();
        const double wmCpu = wmNow >= 0 && wmCpuAtFirst_ >= 0 ? wmNow - wmCpuAtFirst_ : 0;
        const double perSecond = spanMs > 0 ? 1000 / spanMs : 0;
        const double perTick = ticks_.size() > 1 ? 1000.0 / (ticks_.size() - 1) : 0;
        // A run starved of CPU may see one tick or none in its time: the
        // figures over the ticks' span are then not measured.
        const auto spanned = [&](const char* name, double value) {
            if (spanMs > 0)
                figure(name, value);
            else
                notMeasured(name, "fewer than two ticks in the measured time");
        };
        figure("ticks", static_cast<double>(ticks_.size()));
        // Achieved ticks per second over the ideal 1000 / interval.
        spanned("ticks_of_ideal", spanMs > 0 ? (ticks_.size() - 1) * ms / spanMs : 0);
        figure("late_median_ms", percentile(lateMs_, 0.5));
        figure("late_p99_ms", percentile(lateMs_, 0.99));
        spanned("cpu_ms_per_s", cpu * perSecond);
        spanned("cpu_us_per_tick", cpu * perTick);
        const double woken = static_cast<double>(wakeUps() - wakeUpsAtFirst_);
        spanned("wakeups_per_s", woken * perSecond);
        spanned("wakeups_per_tick", woken * perTick / 1000);
        figure("peak_rss_mb", peakRssMb());
        if (xCpu >= 0) {
            // The X server's work for this program, the window manager's
            // where there is one, and all of it together.
            spanned("x_cpu_ms_per_s", xCpu * perSecond);
            spanned("x_cpu_us_per_tick", xCpu * perTick);
            if (wmCpuAtFirst_ >= 0)
                spanned("wm_cpu_ms_per_s", wmCpu * perSecond);
            spanned("total_cpu_ms_per_s", (cpu + xCpu + wmCpu) * perSecond);
            spanned("total_cpu_us_per_tick", (cpu + xCpu + wmCpu) * perTick);
        }
        if (escapes_ > 0) {
            spanned("escapes_per_s", escapes_ * perSecond);
            // How late the new game's first tick came, against its due time.
            figure("after_escape_late_ms", percentile(afterEscapeLateMs_, 0.5));
        }
        if (!restartUs_.empty())
            figure("restart_us", percentile(restartUs_, 0.5));
        spanned("paints_per_s", spanMs > 0 ? paintUs_.size() / spanMs * 1000 : 0);
        figure("paint_us", percentile(paintUs_, 0.5));
        std::fflush(stdout);
    }

private:
    std::vector<Clock::time_point> ticks_;
    std::vector<double> lateMs_;
    std::vector<double> paintUs_;
    std::vector<double> restartUs_;
    std::vector<double> afterEscapeLateMs_;
    bool afterEscape_ = false;
    std::size_t escapes_ = 0;
    double cpuAtFirst_ = 0, xCpuAtFirst_ = -1, wmCpuAtFirst_ = -1;
    long long wakeUpsAtFirst_ = 0;
};

} // namespace zdrhacek::bench
