// zdrhacek-bench: runs every benchmark side by side with its bare-Qt baseline and prints the table.
//
// Each measurement is a fresh process, started here; the game's and the
// baseline's runs alternate so that drift on a busy machine touches both
// alike. Every figure is the median over the runs, its least and greatest
// beside it; a goal is judged on medians. Xvfb figures run on a
// private Xvfb, the xvfb-wm ones on another with openbox. Exits non-zero when
// a program fails or a figure is missing; a figure that its run said it could
// not produce is shown as not measured.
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
    double clockSeconds = 0.5;  // per run at 1, 2 and 10 ms
    double slowSeconds = 1.0;   // per run at 100 ms
    double escapeSeconds = 1.0; // per run with escapes at 10 ms, where they are rarer
    // The player with escapes rests after this many ticks (at 1 ms, at 10 ms).
    int rest1 = 100, rest10 = 10;
    double idleSeconds = 4.0; // per run at 500 ms: 8 ticks
    int idleRuns = 3;
    int startupRuns = 31; // a start-up varies by a quarter from one to the next here
    int coldRuns = 7;
    int paintRuns = 3;
    int paintCount = 200;
    int pictureRuns = 9; // some cores of this machine draw half as fast again as others
    std::vector<int> intervals{1, 10, 500};
    // Measured only for the table of cost against work (the game without escapes).
    std::vector<int> costIntervals{2, 5, 50};
    double costSeconds = 1.0; // per run at those intervals
    int costRuns = 3;
    // The fixed margins of the sleep-then-spin floors, µs; 0 is the pure sleeping loop.
    std::vector<int> floorMargins{0, 10, 20, 50};
    std::string only;     // one group: pictures, startup, paint or clock
    std::string platform; // offscreen, xvfb or xvfb-wm (Xvfb with openbox)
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
void line(const std::string& name, const Figure& ours, const Figure& baseline, Goal goal = noGoal) {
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
    std::string name; // offscreen, xvfb or xvfb-wm
    std::vector<std::string> env;
    // Under a window manager only the game as played at 1 ms is measured
    // (escapes, their boxes, the margins): the rest does not involve it.
    bool escapesOnly = false;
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
        for (const char* name :
             {"outside_escapes", "outside_after_escape_ms", "outside_escape_tick_ms"})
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
        const auto startup =
            with(with(p.env, "ZDRHACEK_BENCH=startup"), "ZDRHACEK_BENCH_FILES=" + files);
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
        line(su + "peak_rss_mb", x("game.peak_rss_mb"), x("bare.peak_rss_mb"), ratioAtMost(1.05));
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
    // The bare program doing the game's visible work as played: a box every
    // `every` ticks, the slots repainted at the screen's rate.
    const auto barePlaying = [&](int ms, double seconds, double every) {
        const std::string play = "ZDRHACEK_BENCH=play:" + std::to_string(ms) + ":" +
                                 std::to_string(seconds) + ":" +
                                 std::to_string(std::max(1L, std::lround(every)));
        return with(with(p.env, play), "QT_XCB_NO_MITSHM=1");
    };
    // How many ticks came per escape in a run of the game (0: none).
    const auto ticksPerEscape = [](const Figures& f, int ms) {
        const auto t = f.find("ticks_of_ideal"), e = f.find("escapes_per_s");
        return t == f.end() || e == f.end() || e->second <= 0 ? 0.0
                                                              : t->second * 1000 / ms / e->second;
    };
    const auto margin = [](int us) { return "margin:" + std::to_string(us); };
    const auto floorName = [](int us) {
        return (us == 0 ? std::string("sleep_") : std::string("spin_")) + std::to_string(us) + "us";
    };
    for (int ms : s.intervals) {
        const bool idle = ms >= 100;
        if (p.escapesOnly && ms != 1)
            continue;
        const double seconds = idle ? s.idleSeconds : s.clockSeconds;
        const std::string I = std::to_string(ms) + "ms";
        const std::string mode = clockMode(ms, seconds);
        // With escapes: the player rests after every `rest` ticks until the
        // prisoner escapes (several escapes a second at 1 ms). Unplayed:
        // nobody plays, and the prisoner escapes as often as he can.
        const int rest = ms == 1 ? s.rest1 : s.rest10;
        const double escapeSeconds = ms == 1 ? seconds : s.escapeSeconds;
        const std::string escapeMode =
            clockMode(ms, escapeSeconds, (":" + std::to_string(rest)).c_str());
        const std::string unplayedMode = clockMode(ms, escapeSeconds, ":-1");
        const bool alone = ms == 1;
        const int runs = idle ? s.idleRuns : s.clockRuns;
        const auto counted = [&](const std::string& prefix, std::vector<std::string> argv,
                                 const std::string& m, double secs) {
            Figures f = runCounted(argv, with(p.env, m), prog.arms, ms, secs);
            x.add(prefix + "." + I + ".", f);
            return f;
        };
        for (int r = 0; r < runs; ++r) {
            if (idle) {
                counted("game", {prog.game}, mode, seconds);
                x.add("barepaint." + I + ".", run({prog.bare}, barePainting(ms, seconds)));
                continue;
            }
            // The floors between the game's runs: sleep-then-spin loops at
            // fixed margins, none of the game's code.
            for (int us : s.floorMargins)
                x.add("floor_" + floorName(us) + "." + I + ".",
                      run({prog.clocks, "spin", std::to_string(ms), std::to_string(seconds),
                           std::to_string(us)},
                          p.env));
            if (!p.escapesOnly)
                counted("game", {prog.game}, mode, seconds);
            const Figures played = counted("escapes", {prog.game}, escapeMode, escapeSeconds);
            if (alone) {
                const Figures unplayed =
                    counted("unplayed", {prog.game}, unplayedMode, escapeSeconds);
                // The same game with the fixed margins it learns to do without.
                for (int us : {50, 0})
                    counted("escapes_margin" + std::to_string(us), {prog.game, margin(us)},
                            escapeMode, escapeSeconds);
                if (!p.escapesOnly)
                    for (int us : {50, 0})
                        counted("game_margin" + std::to_string(us), {prog.game, margin(us)}, mode,
                                seconds);
                // The bare program at the rates the game just escaped at.
                const double everyPlayed = ticksPerEscape(played, ms);
                const double everyUnplayed = ticksPerEscape(unplayed, ms);
                x.add("bareplay." + I + ".",
                      run({prog.bare},
                          barePlaying(ms, escapeSeconds, everyPlayed > 0 ? everyPlayed : 200)));
                x.add("bareunplayed." + I + ".",
                      run({prog.bare},
                          barePlaying(ms, escapeSeconds, everyUnplayed > 0 ? everyUnplayed : 50)));
            }
            if (p.escapesOnly)
                continue;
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
        // The whole work of a tick: the game's and, under X, the server's
        // (and the window manager's where there is one).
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
            line(c + "margin_us", game("margin_us"), std::nullopt);
            continue;
        }
        // The best of the fixed-margin floors, by its median, and each of them.
        std::string best;
        for (int us : s.floorMargins) {
            const std::string f = "floor_" + floorName(us) + "." + I + ".";
            const auto t = x(f + "ticks_of_ideal");
            if (t && (best.empty() || t->median > x(best + "ticks_of_ideal")->median))
                best = f;
        }
        for (int us : s.floorMargins) {
            const std::string f = "floor_" + floorName(us) + "." + I + ".";
            line(c + "floor." + floorName(us) + ".ticks_of_ideal", x(f + "ticks_of_ideal"),
                 std::nullopt);
            line(c + "floor." + floorName(us) + ".cpu_ms_per_s", x(f + "cpu_ms_per_s"),
                 std::nullopt);
        }
        if (best.empty()) {
            line(c + "floor.best.ticks_of_ideal", std::nullopt, std::nullopt);
            continue;
        }
        const std::string bestFloor = best + "ticks_of_ideal";
        std::cout << c << "floor.best: " << best.substr(6, best.find('.') - 6) << "\n";
        line(c + "floor.best.ticks_of_ideal", x(bestFloor),
             x(std::string("floor_sleep_0us.") + I + ".ticks_of_ideal"));
        const double goal = ms == 1 ? 0.98 : 0.995;
        // Counted from outside, against the best floor; with and without
        // escapes. The goal is judged on the run with escapes.
        line(c + "escapes.outside.ticks_of_ideal", esc("outside_ticks_of_ideal"), x(bestFloor),
             ratioAtLeast(goal));
        line(c + "escapes.margin_us", esc("margin_us"), std::nullopt);
        if (!p.escapesOnly) {
            line(c + "outside.ticks_of_ideal", game("outside_ticks_of_ideal"), x(bestFloor),
                 ratioAtLeast(goal));
            // The probe's own count, beside the count from outside.
            line(c + "ticks_of_ideal", game("ticks_of_ideal"), x(bestFloor));
            line(c + "escapes.ticks_of_ideal", esc("ticks_of_ideal"), x(bestFloor));
            line(c + "margin_us", game("margin_us"), std::nullopt);
        }
        if (alone) {
            // The learned margin beside the fixed ones it replaces: ticks
            // against the best floor, the game's own CPU against each.
            for (int us : {50, 0}) {
                const std::string e = "escapes_margin" + std::to_string(us) + "." + I + ".";
                const std::string n = c + "margin_" + std::to_string(us) + "us.";
                line(n + "escapes.outside.ticks_of_ideal", x(e + "outside_ticks_of_ideal"),
                     x(bestFloor));
                // Learned against this fixed margin: the game's own CPU.
                line(c + "escapes.cpu_ms_per_s_against_margin_" + std::to_string(us) + "us",
                     esc("cpu_ms_per_s"), x(e + "cpu_ms_per_s"),
                     us == 50 && P == "xvfb-wm" ? ratioAtMost(0.75) : noGoal);
                if (xServer)
                    line(c + "escapes.total_cpu_ms_per_s_against_margin_" + std::to_string(us) +
                             "us",
                         esc("total_cpu_ms_per_s"), x(e + "total_cpu_ms_per_s"));
                if (p.escapesOnly)
                    continue;
                const std::string g = "game_margin" + std::to_string(us) + "." + I + ".";
                line(n + "outside.ticks_of_ideal", x(g + "outside_ticks_of_ideal"), x(bestFloor));
                line(c + "cpu_ms_per_s_against_margin_" + std::to_string(us) + "us",
                     game("cpu_ms_per_s"), x(g + "cpu_ms_per_s"));
            }
            // The game as played and as left alone, each beside the bare
            // program doing the same visible work at the same rate.
            for (const char* set : {"escapes", "unplayed"}) {
                const std::string g = std::string(set) + "." + I + ".";
                const std::string b =
                    (std::string(set) == "escapes" ? "bareplay." : "bareunplayed.") + I + ".";
                const std::string n = c + set + ".";
                line(n + "escapes_per_s", x(g + "escapes_per_s"), x(b + "escapes_per_s"));
                if (std::string(set) == "unplayed") // the player's: the goal's row above
                    line(n + "outside.ticks_of_ideal", x(g + "outside_ticks_of_ideal"),
                         x(bestFloor));
                line(n + "ticks_of_ideal_against_bare", x(g + "ticks_of_ideal"),
                     x(b + "ticks_of_ideal"));
                line(n + "paints_per_s", x(g + "paints_per_s"), x(b + "paints_per_s"));
                line(n + "cpu_ms_per_s", x(g + "cpu_ms_per_s"), x(b + "cpu_ms_per_s"));
                if (xServer) {
                    line(n + "x_cpu_ms_per_s", x(g + "x_cpu_ms_per_s"), x(b + "x_cpu_ms_per_s"));
                    if (P == "xvfb-wm")
                        line(n + "wm_cpu_ms_per_s", x(g + "wm_cpu_ms_per_s"),
                             x(b + "wm_cpu_ms_per_s"));
                    line(n + "total_cpu_ms_per_s", x(g + "total_cpu_ms_per_s"),
                         x(b + "total_cpu_ms_per_s"));
                    // Per tick: the bare program's QTimer ticks less often.
                    line(n + "total_cpu_us_per_tick", x(g + "total_cpu_us_per_tick"),
                         x(b + "total_cpu_us_per_tick"), ratioAtMost(1.1));
                }
                // The box's own cost, step by step, against the bare program's.
                for (const char* f : {"escape_to_box_shown_ms", "escape_box_shown_to_dismissed_ms",
                                      "escape_dismissed_to_next_tick_ms"})
                    line(n + f, x(g + f), x(b + f));
            }
        }
        if (p.escapesOnly)
            continue;
        line(c + "ticks_of_ideal_against_plain_sleep", game("outside_ticks_of_ideal"),
             x("floor_sleep_0us." + I + ".ticks_of_ideal"));
        // Escapes: the new game's first tick, from the last restart of the
        // escape's tick to the next tick (outside), against any other tick's;
        // inside, how late it comes.
        line(c + "escapes.after_escape_ms", esc("outside_after_escape_ms"),
             esc("outside_other_tick_ms"), ratioAtMost(1.1));
        line(c + "escapes.escape_tick_ms", esc("outside_escape_tick_ms"),
             esc("outside_other_tick_ms"));
        line(c + "escapes.after_escape_late_ms", esc("after_escape_late_ms"),
             esc("late_median_ms"));
        // The escape's tick step by step, inside: until the box is shown,
        // until the event loop dismisses it, hiding it, and the new game.
        // (Until the box is shown: beside the bare program's, above.)
        for (const char* f : {"escape_box_open_ms", "escape_box_hide_ms", "escape_after_box_ms"})
            line(c + "escapes." + f, esc(f), std::nullopt);
        if (!alone) // at 10 ms there is no bare program's row
            line(c + "escapes.escape_to_box_shown_ms", esc("escape_to_box_shown_ms"), std::nullopt);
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
        // the same two slots per tick; under X with the server's share.
        if (xServer)
            line(c + "escapes.total_cpu_ms_per_s_against_bare_window", esc("total_cpu_ms_per_s"),
                 painted("total_cpu_ms_per_s"));
        else
            line(c + "escapes.cpu_ms_per_s_against_bare_window", esc("cpu_ms_per_s"),
                 painted("cpu_ms_per_s"));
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
    if (p.escapesOnly)
        return;

    // Cost against work: the game without escapes at every speed, its CPU per
    // tick and per second, the margin it learned, its wake-ups a tick and its paints.
    for (int ms : s.costIntervals)
        for (int r = 0; r < s.costRuns; ++r)
            x.add("game." + std::to_string(ms) + "ms.",
                  run({prog.game}, with(p.env, clockMode(ms, std::max(s.costSeconds, ms * 0.02)))));
    std::vector<int> all = s.intervals;
    all.insert(all.end(), s.costIntervals.begin(), s.costIntervals.end());
    std::sort(all.begin(), all.end());
    for (int ms : all) {
        const std::string g = "game." + std::to_string(ms) + "ms.";
        const std::string c = "cost." + P + "." + std::to_string(ms) + "ms.";
        // The paints: how often (at most once a refresh, at most once a
        // tick) and how long one takes.
        for (const char* f :
             {"cpu_us_per_tick", "cpu_ms_per_s", "total_cpu_us_per_tick", "total_cpu_ms_per_s",
              "wakeups_per_tick", "margin_us", "paints_per_s", "paint_us"})
            if (x(g + f))
                line(c + f, x(g + f), std::nullopt);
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
            s.costIntervals = {5};
            s.costSeconds = 0.1;
            s.costRuns = 1;
        } else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) {
            s.only = argv[++i];
        } else if (std::strcmp(argv[i], "--platform") == 0 && i + 1 < argc) {
            s.platform = argv[++i];
        } else if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            s.clockRuns = s.paintRuns = s.pictureRuns = std::max(1, std::atoi(argv[++i]));
            s.startupRuns = std::max(1, 6 * s.clockRuns + 1);
            s.coldRuns = std::max(1, s.clockRuns + 2);
            s.idleRuns = std::max(1, s.clockRuns - 2);
            s.costRuns = std::max(1, s.clockRuns - 2);
        } else {
            std::cerr << "usage: zdrhacek-bench [--quick] [--runs N] [--only pictures|startup|"
                         "paint|clock] [--platform offscreen|xvfb|xvfb-wm]\n";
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
    // The game as a player meets it: under a window manager (openbox).
    if (s.on("xvfb-wm") && s.wants("clock")) {
        try {
            zdrhacek::x11::XSession x(true);
            // openbox may announce itself before its loop listens, and a window
            // mapped in that gap can wait for the next X event: give it one.
            x.run("sleep 0.3; xprop -root -format _ZDRHACEK_BENCH 8s -set _ZDRHACEK_BENCH 1");
            auto xenv = with(with(env, "QT_QPA_PLATFORM=xcb"), "DISPLAY=" + x.display());
            xenv.push_back("ZDRHACEK_BENCH_XSERVER=" + std::to_string(x.serverPid()));
            xenv.push_back("ZDRHACEK_BENCH_WM=" + std::to_string(x.windowManagerPid()));
            measurePlatform({"xvfb-wm", xenv, true}, s, prog);
        } catch (const std::exception& e) {
            std::cerr << "zdrhacek-bench: no figures under a window manager: " << e.what() << "\n";
            failed = true;
        }
    }
    rmdir(runtimeDir);
    return failed ? 1 : 0;
}
