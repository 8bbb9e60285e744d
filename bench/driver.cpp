// zdrhacek-bench: runs every benchmark side by side with its bare-Qt baseline and prints the table.
//
// Each measurement is a fresh process, started here; the game's and the
// baseline's runs alternate so that drift on a busy machine touches both
// alike. Every figure is the median over the runs, its least and greatest
// beside it; a goal is judged on medians. Xvfb figures run on a
// private Xvfb. Exits non-zero when a program fails or a figure is missing;
// a figure that its run said it could not produce is shown as not measured.
#include "bench/arm_records.h"
#include "bench/common.h"
#include "support/child.h"
#include "support/x_session.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

extern char** environ;

namespace zb = zdrhacek::bench;

namespace {

using Figures = std::map<std::string, double>;

struct Settings {
    // Many short runs: a burst of load from elsewhere spoils one run, not the median.
    int clockRuns = 5;
    double clockSeconds = 0.5; // per run at 1, 2 and 10 ms
    double slowSeconds = 1.0;  // per run at 100 ms
    double escapeSeconds = 1.0; // per run with escapes at 10 ms, where they are rarer
    // The player with escapes rests after this many ticks (at 1 ms, at 10 ms).
    int rest1 = 100, rest10 = 10;
    double idleSeconds = 4.0;   // per run at 500 ms: 8 ticks
    int idleRuns = 3;
    int startupRuns = 31;      // a start-up varies by a quarter from one to the next here
    int coldRuns = 7;
    int paintRuns = 3;
    int paintCount = 200;
    int pictureRuns = 9; // some cores of this machine draw half as fast again as others
    std::vector<int> intervals{1, 10, 500};
    std::string only;     // one group: pictures, startup, paint or clock
    std::string platform; // offscreen or xvfb
    bool wants(const char* group) const { return only.empty() || only == group; }
    bool on(const char* name) const { return platform.empty() || platform == name; }
};

struct Programs {
    std::string game = ZDRHACEK_BENCH_GAME;
    std::string bare = ZDRHACEK_BENCH_BARE;
    std::string clocks = ZDRHACEK_BENCH_CLOCKS;
    std::string pictures = ZDRHACEK_BENCH_PICTURES;
    std::string arms = ZDRHACEK_BENCH_ARMS; // the LD_PRELOAD library that counts the clock
};

// Where the runs write their files (the arm records, the lists of mapped files).
std::string workDir;

bool failed = false;

// Figures that a program could not produce in its run, with its reason
// ("not measured (...)"), by the name the table reads them under.
std::map<std::string, std::string> notMeasured;

// Figures keep a figure that a run could not produce under this mark, with the reason.
const std::string notMeasuredMark = "not measured: ";
void markNotMeasured(Figures& f, const std::string& name, const std::string& why) {
    f[notMeasuredMark + why + ": " + name] = 0;
}

// Runs a program, waits at most `timeout`, and reads its "name: value" lines
// ("name: not measured (why)" for a figure it could not produce).
Figures run(const std::vector<std::string>& argv, std::vector<std::string> env,
            double timeoutSeconds = 20) {
    // The child's start is measured from here: the last thing before the spawn.
    env.push_back("ZDRHACEK_BENCH_T0=" + std::to_string(zb::monotonicNs()));
    const zdrhacek::support::Finished f = zdrhacek::support::runToEnd(
        argv, env, std::chrono::milliseconds(static_cast<long long>(timeoutSeconds * 1000)));
    Figures figures;
    std::istringstream lines(f.out);
    for (std::string line; std::getline(lines, line);) {
        const auto colon = line.find(": ");
        if (colon == std::string::npos)
            continue;
        const std::string value = line.substr(colon + 2);
        if (value.rfind("not measured", 0) == 0)
            markNotMeasured(figures, line.substr(0, colon), value.substr(13));
        else
            figures[line.substr(0, colon)] = std::atof(value.c_str());
    }
    if (!f.succeeded()) {
        std::string cmd;
        for (const auto& a : argv)
            cmd += a + " ";
        std::cerr << "zdrhacek-bench: " << cmd
                  << (!f.started   ? "did not start"
                      : f.timedOut ? "timed out"
                                   : "failed")
                  << "\n"
                  << f.err;
        failed = true;
        figures.clear();
    }
    return figures;
}

// One figure over its runs.
struct Spread {
    double min, median, max;
};

// A figure as the table reads it: its spread, or why a run could not produce it.
struct Figure {
    Figure(std::nullopt_t) {}
    Figure(std::optional<Spread> v, std::string why = {}) : value(v), whyNot(std::move(why)) {}
    explicit operator bool() const { return value.has_value(); }
    const Spread* operator->() const { return &*value; }
    const Spread& operator*() const { return *value; }
    std::optional<Spread> value;
    std::string whyNot;
};

// Samples of every figure, by name, over the runs.
class Samples {
public:
    void add(const std::string& prefix, const Figures& f) {
        for (const auto& [k, v] : f) {
            if (k.rfind(notMeasuredMark, 0) == 0) {
                const auto end = k.find("): ");
                notMeasured[prefix + k.substr(end + 3)] =
                    k.substr(notMeasuredMark.size(), end + 1 - notMeasuredMark.size());
                continue;
            }
            values_[prefix + k].push_back(v);
        }
    }
    // Why the figure is missing, where its program said; empty otherwise.
    static std::string whyMissing(const std::string& name) {
        const auto it = notMeasured.find(name);
        return it == notMeasured.end() ? std::string() : it->second;
    }
    Figure operator()(const std::string& name) const {
        auto it = values_.find(name);
        if (it == values_.end() || it->second.empty())
            return {std::nullopt, whyMissing(name)};
        const auto [lo, hi] = std::minmax_element(it->second.begin(), it->second.end());
        return Figure(Spread{*lo, zb::median(it->second), *hi});
    }

private:
    std::map<std::string, std::vector<double>> values_;
};

// Four significant digits: enough to tell 0.9946 from a goal of 0.995.
std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, std::fabs(v) >= 10000 ? "%.0f" : "%.4g", v);
    return buf;
}

std::string spread(const Spread& s) {
    return number(s.median) + " (" + number(s.min) + ".." + number(s.max) + ")";
}

// What a figure is held to: its median at least or at most a value, or the
// ratio of its median to its baseline's at least or at most one.
struct Goal {
    enum Kind { None, AtLeast, AtMost, RatioAtLeast, RatioAtMost } kind = None;
    double target = 0;
};
constexpr Goal noGoal{};
Goal atMost(double v) {
    return {Goal::AtMost, v};
}
Goal ratioAtLeast(double v) {
    return {Goal::RatioAtLeast, v};
}
Goal ratioAtMost(double v) {
    return {Goal::RatioAtMost, v};
}

// One table line: our figure's median (min..max), its baseline's measured in
// the same run, the ratio of the medians, and the goal.
// A figure that a run said it could not produce (a starved run, say) is
// reported with the reason and fails nothing; one simply missing fails.
void line(const std::string& name, const Figure& ours, const Figure& baseline,
          Goal goal = noGoal) {
    if (!ours && !ours.whyNot.empty()) {
        std::cout << name << ": not measured " << ours.whyNot << "\n" << std::flush;
        return;
    }
    if (!ours) {
        std::cout << name << ": missing\n";
        failed = true;
        return;
    }
    std::cout << name << ": " << spread(*ours);
    std::optional<double> ratio;
    if (baseline) {
        std::cout << "  baseline " << spread(*baseline);
        if (baseline->median != 0) {
            ratio = ours->median / baseline->median;
            std::cout << "  ratio " << number(*ratio);
        }
    }
    if (goal.kind != Goal::None) {
        const double t = goal.target;
        bool met = false;
        switch (goal.kind) {
        case Goal::AtLeast:
            met = ours->median >= t;
            break;
        case Goal::AtMost:
            met = ours->median <= t;
            break;
        case Goal::RatioAtLeast:
            met = ratio && *ratio >= t;
            break;
        case Goal::RatioAtMost:
            met = ratio && *ratio <= t;
            break;
        case Goal::None:
            break;
        }
        const bool atLeast = goal.kind == Goal::AtLeast || goal.kind == Goal::RatioAtLeast;
        const bool isRatio = goal.kind == Goal::RatioAtLeast || goal.kind == Goal::RatioAtMost;
        std::cout << "  goal " << (atLeast ? ">= " : "<= ") << number(t) << (isRatio ? "x" : "")
                  << (met ? " met" : " missed");
    }
    std::cout << "\n" << std::flush;
}

struct Platform {
    std::string name; // offscreen or xvfb
    std::vector<std::string> env;
};

std::vector<std::string> baseEnvironment(const std::string& runtimeDir) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string s = *e;
        if (s.rfind("ZDRHACEK_BENCH", 0) == 0 || s.rfind("QT_QPA_PLATFORM=", 0) == 0 ||
            s.rfind("DISPLAY=", 0) == 0 || s.rfind("WAYLAND_DISPLAY=", 0) == 0 ||
            s.rfind("XDG_RUNTIME_DIR=", 0) == 0)
            continue;
        env.push_back(s);
    }
    env.push_back("XDG_RUNTIME_DIR=" + runtimeDir);
    return env;
}

std::vector<std::string> with(std::vector<std::string> env, const std::string& var) {
    env.push_back(var);
    return env;
}

// Runs the game with its clock counted from outside (bench/arm_counter.cpp)
// and adds the ticks read from its timer calls as outside_* figures.
Figures runCounted(const std::vector<std::string>& argv, std::vector<std::string> env,
                   const std::string& armsLibrary, int ms, double seconds) {
    const std::string file = workDir + "/arms";
    constexpr std::size_t bytes = sizeof(std::uint64_t) + (1U << 16) * sizeof(zb::ArmRecord);
    const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0 || ftruncate(fd, bytes) != 0) {
        std::cerr << "zdrhacek-bench: cannot make " << file << "\n";
        failed = true;
        return {};
    }
    env.push_back("LD_PRELOAD=" + armsLibrary);
    env.push_back("ZDRHACEK_BENCH_ARMS=" + file);
    // In a sanitizer build the sanitizer's runtime would refuse to come after
    // a preloaded library.
    const char* asan = std::getenv("ASAN_OPTIONS");
    std::erase_if(env, [](const std::string& e) { return e.rfind("ASAN_OPTIONS=", 0) == 0; });
    env.push_back(std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") +
                  "verify_asan_link_order=0");
    Figures f = run(argv, env);
    std::vector<char> data(bytes);
    const bool read = pread(fd, data.data(), bytes, 0) == static_cast<ssize_t>(bytes);
    close(fd);
    unlink(file.c_str());
    std::uint64_t count = 0;
    std::memcpy(&count, data.data(), sizeof count);
    count = std::min<std::uint64_t>(count, zb::armCapacity(bytes));
    if (!read || count < 2) {
        if (!f.empty()) {
            std::cerr << "zdrhacek-bench: no timer calls recorded for " << argv[0] << "\n";
            failed = true;
        }
        return f;
    }
    std::vector<zb::ArmRecord> calls(count);
    std::memcpy(calls.data(), data.data() + sizeof(std::uint64_t), count * sizeof(zb::ArmRecord));
    // A run with escapes measures for as long as it takes to see one.
    const auto measured = f.find("measured_s");
    const zb::OutsideTicks t =
        zb::outsideTicks(calls, ms, measured != f.end() ? measured->second : seconds);
    f["outside_ticks_of_ideal"] = t.ticksOfIdeal;
    f["outside_ticks_per_s"] = t.ticksOfIdeal * 1000 / ms;
    f["outside_other_tick_ms"] = t.otherMs;
    if (t.escapes > 0) {
        f["outside_escapes"] = static_cast<double>(t.escapes);
        f["outside_after_escape_ms"] = t.afterEscapeMs;
        f["outside_escape_tick_ms"] = t.escapeTickMs;
    } else if (f.count("escapes_per_s")) {
        // The game saw an escape that its timer calls do not show as one:
        // on a starved machine one tick's calls can lie far apart.
        for (const char* name : {"outside_escapes", "outside_after_escape_ms", "outside_escape_tick_ms"})
            markNotMeasured(f, name, "(the timer calls show no escape in the measured span)");
    }
    return f;
}

// Drops the page cache of every file listed (one a line) in `list`, for a cold
// start: pages that running processes have mapped stay.
void dropFromCache(const std::string& list) {
    std::ifstream in(list);
    for (std::string path; std::getline(in, path);) {
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        close(fd);
    }
}

std::string clockMode(int ms, double seconds, const char* extra = "") {
    std::ostringstream s;
    s << "ZDRHACEK_BENCH=clock:" << ms << ":" << seconds << extra;
    return s.str();
}

void measurePlatform(const Platform& p, const Settings& s, const Programs& prog) {
    Samples x;
    const std::string P = p.name;
    const bool xServer = std::any_of(p.env.begin(), p.env.end(), [](const std::string& e) {
        return e.rfind("ZDRHACEK_BENCH_XSERVER=", 0) == 0;
    });

    if (s.wants("startup")) {
        // Warm: the files the programs read stay cached from the run before.
        // Cold: before each start every file either program mapped in its
        // warm starts (program, libraries, fonts, translations) leaves the
        // page cache, unless another running process has it mapped.
        const std::string files = workDir + "/mapped-files";
        const auto startup = with(with(p.env, "ZDRHACEK_BENCH=startup"),
                                  "ZDRHACEK_BENCH_FILES=" + files);
        for (int r = 0; r < s.startupRuns; ++r) {
            x.add("bare.", run({prog.bare}, startup));
            x.add("game.", run({prog.game}, startup));
        }
        for (int r = 0; r < s.coldRuns; ++r) {
            dropFromCache(files);
            x.add("bare.cold.", run({prog.bare}, startup));
            dropFromCache(files);
            x.add("game.cold.", run({prog.game}, startup));
        }
        unlink(files.c_str());
        const std::string su = "startup." + P + ".";
        line(su + "first_frame_ms", x("game.first_frame_ms"), x("bare.first_frame_ms"),
             ratioAtMost(1.05));
        line(su + "cold.first_frame_ms", x("game.cold.first_frame_ms"),
             x("bare.cold.first_frame_ms"), ratioAtMost(1.05));
        line(su + "first_paint_ms", x("game.first_paint_ms"), x("bare.first_paint_ms"));
        line(su + "peak_rss_mb", x("game.peak_rss_mb"), x("bare.peak_rss_mb"),
             ratioAtMost(1.05));
        // Steadier than the wall time, which the machine's other work shakes.
        line(su + "cpu_ms", x("game.cpu_ms"), x("bare.cpu_ms"));
    }

    if (s.wants("paint")) {
        const std::string paintMode = "ZDRHACEK_BENCH=paint:" + std::to_string(s.paintCount);
        for (int r = 0; r < s.paintRuns; ++r) {
            x.add("bare.", run({prog.bare}, with(p.env, paintMode)));
            x.add("game.", run({prog.game}, with(p.env, paintMode)));
        }
        line("paint." + P + ".full_scene_us", x("game.full_paint_us"), x("bare.full_paint_us"));
    }
    if (!s.wants("clock"))
        return;

    // The bare window on the game's paint path: Qt's X11 backend without
    // MIT-SHM, as the game sets it for itself, repainting in each tick the
    // same two slots the game's tick repaints.
    const auto barePainting = [&](int ms, double seconds) {
        return with(with(p.env, clockMode(ms, seconds, ":1")), "QT_XCB_NO_MITSHM=1");
    };
    for (int ms : s.intervals) {
        const bool idle = ms >= 100;
        const double seconds = idle ? s.idleSeconds : s.clockSeconds;
        const std::string I = std::to_string(ms) + "ms";
        const std::string mode = clockMode(ms, seconds);
        // With escapes: the player rests after every `rest` ticks until the
        // prisoner escapes (several escapes a second at 1 ms).
        const int rest = ms == 1 ? s.rest1 : s.rest10;
        const double escapeSeconds = ms == 1 ? seconds : s.escapeSeconds;
        const std::string escapeMode =
            clockMode(ms, escapeSeconds, (":" + std::to_string(rest)).c_str());
        const bool alone = ms == 1;
        const int runs = idle ? s.idleRuns : s.clockRuns;
        for (int r = 0; r < runs; ++r) {
            if (idle) {
                x.add("game." + I + ".",
                      runCounted({prog.game}, with(p.env, mode), prog.arms, ms, seconds));
                x.add("barepaint." + I + ".", run({prog.bare}, barePainting(ms, seconds)));
                continue;
            }
            // The floors between the game's runs: the plain sleeping loop and
            // the sleep-then-spin loop with the game clock's own margin.
            for (const char* floor : {"sleep", "spin"})
                x.add(std::string(floor) + "." + I + ".",
                      run({prog.clocks, floor, std::to_string(ms), std::to_string(seconds)},
                          p.env));
            x.add("game." + I + ".",
                  runCounted({prog.game}, with(p.env, mode), prog.arms, ms, seconds));
            x.add("escapes." + I + ".", runCounted({prog.game}, with(p.env, escapeMode),
                                                   prog.arms, ms, escapeSeconds));
            x.add("bare." + I + ".", run({prog.bare}, with(p.env, mode)));
            x.add("gameqt." + I + ".", run({prog.game, "qtclock"}, with(p.env, mode)));
            if (alone) {
                x.add("barepaint." + I + ".", run({prog.bare}, barePainting(ms, seconds)));
                x.add("timerfd." + I + ".", run({prog.clocks, "timerfd"}, with(p.env, mode)));
                x.add("qtclock." + I + ".", run({prog.clocks, "qtclock"}, with(p.env, mode)));
            }
        }
        const std::string c = "clock." + P + "." + I + ".";
        const auto game = [&](const char* f) { return x("game." + I + "." + f); };
        const auto esc = [&](const char* f) { return x("escapes." + I + "." + f); };
        const auto bare = [&](const char* f) { return x("bare." + I + "." + f); };
        const auto painted = [&](const char* f) { return x("barepaint." + I + "." + f); };
        // The whole work of a tick: the game's and, under X, the server's.
        const char* cpu = xServer ? "total_cpu_ms_per_s" : "cpu_ms_per_s";
        if (idle) {
            // At 500 ms: the game against the bare window repainting the same
            // slots; no busy waiting, one wake-up a tick.
            line(c + "outside.ticks_of_ideal", game("outside_ticks_of_ideal"),
                 game("ticks_of_ideal"));
            line(c + "wakeups_per_tick", game("wakeups_per_tick"), painted("wakeups_per_tick"),
                 atMost(1));
            line(c + "wakeups_per_s", game("wakeups_per_s"), painted("wakeups_per_s"));
            line(c + cpu, game(cpu), painted(cpu), ratioAtMost(1.1));
            if (xServer)
                line(c + "cpu_ms_per_s", game("cpu_ms_per_s"), painted("cpu_ms_per_s"));
            continue;
        }
        const std::string spinFloor = "spin." + I + ".ticks_of_ideal";
        const double goal = ms == 1 ? 0.98 : 0.995;
        // Counted from outside, against the sleep-then-spin floor; with and
        // without escapes. The goal is judged on the run with escapes.
        line(c + "escapes.outside.ticks_of_ideal", esc("outside_ticks_of_ideal"), x(spinFloor),
             ratioAtLeast(goal));
        line(c + "outside.ticks_of_ideal", game("outside_ticks_of_ideal"), x(spinFloor),
             ratioAtLeast(goal));
        // The probe's own count, beside the count from outside.
        line(c + "ticks_of_ideal", game("ticks_of_ideal"), x(spinFloor));
        line(c + "escapes.ticks_of_ideal", esc("ticks_of_ideal"), x(spinFloor));
        line(c + "ticks_of_ideal_against_plain_sleep", game("outside_ticks_of_ideal"),
             x("sleep." + I + ".ticks_of_ideal"));
        line(c + "spin_floor_over_plain_sleep", x(spinFloor), x("sleep." + I + ".ticks_of_ideal"));
        for (const char* floor : {"sleep", "spin"})
            line(c + floor + "_floor.late_median_ms",
                 x(std::string(floor) + "." + I + ".late_median_ms"), std::nullopt);
        // Escapes: how many, and what the new game's first tick takes, from
        // the last restart of the escape's tick to the next tick (outside),
        // against any other tick's; inside, how late it comes.
        line(c + "escapes.escapes_per_s", esc("escapes_per_s"), std::nullopt);
        line(c + "escapes.after_escape_ms", esc("outside_after_escape_ms"),
             esc("outside_other_tick_ms"), ratioAtMost(1.1));
        line(c + "escapes.escape_tick_ms", esc("outside_escape_tick_ms"),
             esc("outside_other_tick_ms"));
        line(c + "escapes.after_escape_late_ms", esc("after_escape_late_ms"),
             esc("late_median_ms"));
        // The escape's tick step by step, inside: until the box is shown,
        // until the event loop dismisses it, hiding it, and the new game.
        for (const char* f : {"escape_to_box_shown_ms", "escape_box_open_ms", "escape_box_hide_ms",
                              "escape_after_box_ms"})
            line(c + "escapes." + f, esc(f), std::nullopt);
        line(c + "ticks_of_ideal_against_bare_qtimer", game("ticks_of_ideal"),
             bare("ticks_of_ideal"));
        for (const char* f : {"late_median_ms", "late_p99_ms", "cpu_ms_per_s"})
            line(c + f, game(f), bare(f));
        line(c + "restart_us", game("restart_us"), std::nullopt);
        for (const char* f : {"ticks_of_ideal", "late_median_ms"})
            line(c + "game_on_qtclock." + f, x("gameqt." + I + "." + f), bare(f));
        if (!alone)
            continue;
        for (const char* alt : {"timerfd", "qtclock"}) {
            const std::string a = std::string(alt) + "." + I + ".";
            const std::string name = c + alt + "_alone.";
            for (const char* f :
                 {"ticks_of_ideal", "late_median_ms", "cpu_ms_per_s", "cpu_us_per_tick"})
                line(name + f, x(a + f), bare(f));
        }
        // The CPU of the whole paint path, against a bare window painting
        // the same two slots per tick; under X with the server's share. The
        // goal for the game as played is absolute: the escapes' run.
        if (xServer)
            line(c + "escapes.total_cpu_ms_per_s", esc("total_cpu_ms_per_s"),
                 painted("total_cpu_ms_per_s"), atMost(80));
        else
            line(c + "escapes.cpu_ms_per_s", esc("cpu_ms_per_s"), painted("cpu_ms_per_s"));
        // In play, with the message box made (the bare window shows none).
        line(c + "escapes.peak_rss_mb", esc("peak_rss_mb"), painted("peak_rss_mb"));
        const std::string q = "paint." + P + ".1ms.";
        line(q + "paints_per_s", game("paints_per_s"), painted("paints_per_s"));
        line(q + "tick_paint_us", game("paint_us"), painted("paint_us"));
        // Per tick: the game's clock ticks more often than the bare QTimer,
        // so its CPU per second is for more work.
        line(q + "cpu_ms_per_s", game("cpu_ms_per_s"), painted("cpu_ms_per_s"));
        line(q + "cpu_us_per_tick", game("cpu_us_per_tick"), painted("cpu_us_per_tick"));
        if (xServer) {
            for (const char* f : {"x_cpu_ms_per_s", "x_cpu_us_per_tick", "total_cpu_ms_per_s"})
                line(q + f, game(f), painted(f));
            line(q + "total_cpu_us_per_tick", game("total_cpu_us_per_tick"),
                 painted("total_cpu_us_per_tick"), ratioAtMost(1.1));
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    Settings s;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0) {
            s.clockRuns = 1;
            s.clockSeconds = 0.1;
            s.slowSeconds = 0.25;
            s.escapeSeconds = 0.6;
            s.rest1 = 10;
            s.rest10 = 3;
            s.idleSeconds = 1.1;
            s.idleRuns = 1;
            s.startupRuns = 1;
            s.coldRuns = 1;
            s.paintRuns = 1;
            s.paintCount = 20;
            s.pictureRuns = 1;
        } else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) {
            s.only = argv[++i];
        } else if (std::strcmp(argv[i], "--platform") == 0 && i + 1 < argc) {
            s.platform = argv[++i];
        } else if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            s.clockRuns = s.paintRuns = s.pictureRuns = std::max(1, std::atoi(argv[++i]));
            s.startupRuns = std::max(1, 6 * s.clockRuns + 1);
            s.coldRuns = std::max(1, s.clockRuns + 2);
            s.idleRuns = std::max(1, s.clockRuns - 2);
        } else {
            std::cerr << "usage: zdrhacek-bench [--quick] [--runs N] [--only pictures|startup|"
                         "paint|clock] [--platform offscreen|xvfb]\n";
            return 2;
        }
    }
    const Programs prog;
    char dirTemplate[] = "/tmp/zdrhacek-bench-XXXXXX";
    const char* runtimeDir = mkdtemp(dirTemplate);
    if (!runtimeDir) {
        std::cerr << "zdrhacek-bench: cannot make a runtime folder\n";
        return 1;
    }
    const auto env = baseEnvironment(runtimeDir);
    workDir = runtimeDir;

    if (s.wants("pictures")) {
        Samples pics;
        // Each first call in a process of its own, the baseline's (a plain
        // copy of the same bytes into the same images) between them.
        for (int r = 0; r < s.pictureRuns; ++r) {
            pics.add("copy.", run({prog.pictures, "copy"}, env));
            pics.add("", run({prog.pictures}, env));
        }
        line("pictures.first_call_ms", pics("first_ms"), pics("copy.first_ms"), ratioAtMost(2));
        line("pictures.later_call_ms", pics("median_ms"), pics("copy.median_ms"));
        line("pictures.drawing.first_call_ms", pics("draw_first_ms"), std::nullopt);
        line("pictures.drawing.later_call_ms", pics("draw_median_ms"), std::nullopt);
    }

    if (s.on("offscreen"))
        measurePlatform({"offscreen", with(env, "QT_QPA_PLATFORM=offscreen")}, s, prog);
    if (s.on("xvfb") && (s.wants("startup") || s.wants("paint") || s.wants("clock"))) {
        try {
            zdrhacek::x11::XSession x;
            auto xenv = with(with(env, "QT_QPA_PLATFORM=xcb"), "DISPLAY=" + x.display());
            xenv.push_back("ZDRHACEK_BENCH_XSERVER=" + std::to_string(x.serverPid()));
            measurePlatform({"xvfb", xenv}, s, prog);
        } catch (const std::exception& e) {
            std::cerr << "zdrhacek-bench: no Xvfb figures: " << e.what() << "\n";
            failed = true;
        }
    }
    rmdir(runtimeDir);
    return failed ? 1 : 0;
}
