// zdrhacek-bench: runs every benchmark side by side with its bare-Qt baseline and prints the table.
//
// Each measurement is a fresh process, started here; the game's and the
// baseline's runs alternate so that drift on a busy machine touches both
// alike. Every figure is the median over the runs. Xvfb figures run on a
// private Xvfb. Exits non-zero when a program fails or a figure is missing.
#include "bench/common.h"
#include "support/child.h"
#include "support/x_session.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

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
    int startupRuns = 31;      // a start-up varies by a quarter from one to the next here
    int paintRuns = 3;
    int paintCount = 200;
    int pictureRuns = 9; // some cores of this machine draw half as fast again as others
    std::vector<int> intervals{1, 2, 10, 100};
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
};

bool failed = false;

// Runs a program, waits at most `timeout`, and reads its "name: value" lines.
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
        if (colon != std::string::npos)
            figures[line.substr(0, colon)] = std::atof(line.c_str() + colon + 2);
    }
    if (!f.succeeded()) {
        std::string cmd;
        for (const auto& a : argv)
            cmd += a + " ";
        std::cerr << "zdrhacek-bench: " << cmd
                  << (!f.started    ? "did not start"
                      : f.timedOut ? "timed out"
                                   : "failed")
                  << "\n"
                  << f.err;
        failed = true;
        figures.clear();
    }
    return figures;
}

// Samples of every figure, by name, over the runs.
class Samples {
public:
    void add(const std::string& prefix, const Figures& f) {
        for (const auto& [k, v] : f)
            values_[prefix + k].push_back(v);
    }
    std::optional<double> median(const std::string& name) const {
        auto it = values_.find(name);
        if (it == values_.end() || it->second.empty())
            return std::nullopt;
        return zb::median(it->second);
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

enum class Goal { None, AtLeast, AtMost, RatioAtMost };

// One table line: our figure, its baseline side by side, their ratio, and the goal.
void line(const std::string& name, std::optional<double> ours, std::optional<double> baseline,
          Goal goal = Goal::None, double target = 0) {
    if (!ours) {
        std::cout << name << ": missing\n";
        failed = true;
        return;
    }
    std::cout << name << ": " << number(*ours);
    std::optional<double> ratio;
    if (baseline) {
        std::cout << "  baseline " << number(*baseline);
        if (*baseline != 0) {
            ratio = *ours / *baseline;
            std::cout << "  ratio " << number(*ratio);
        }
    }
    if (goal != Goal::None) {
        const bool met = goal == Goal::AtLeast  ? *ours >= target
                         : goal == Goal::AtMost ? *ours <= target
                                                : ratio && *ratio <= target;
        std::cout << "  goal " << (goal == Goal::AtLeast ? ">= " : "<= ") << number(target)
                  << (goal == Goal::RatioAtMost ? "x" : "") << (met ? " met" : " missed");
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

std::string clockMode(int ms, double seconds, const char* extra = "") {
    std::ostringstream s;
    s << "ZDRHACEK_BENCH=clock:" << ms << ":" << seconds << extra;
    return s.str();
}

void measurePlatform(const Platform& p, const Settings& s, const Programs& prog) {
    Samples x;
    const std::string P = p.name;

    if (s.wants("startup")) {
        for (int r = 0; r < s.startupRuns; ++r) {
            x.add("bare.", run({prog.bare}, with(p.env, "ZDRHACEK_BENCH=startup")));
            x.add("game.", run({prog.game}, with(p.env, "ZDRHACEK_BENCH=startup")));
        }
        line("startup." + P + ".first_paint_ms", x.median("game.first_paint_ms"),
             x.median("bare.first_paint_ms"), Goal::RatioAtMost, 1.15);
        line("startup." + P + ".peak_rss_mb", x.median("game.peak_rss_mb"),
             x.median("bare.peak_rss_mb"), Goal::RatioAtMost, 1.10);
        // Steadier than the wall time, which the machine's other work shakes.
        line("startup." + P + ".cpu_ms", x.median("game.cpu_ms"), x.median("bare.cpu_ms"));
    }

    if (s.wants("paint")) {
        const std::string paintMode = "ZDRHACEK_BENCH=paint:" + std::to_string(s.paintCount);
        for (int r = 0; r < s.paintRuns; ++r) {
            x.add("bare.", run({prog.bare}, with(p.env, paintMode)));
            x.add("game.", run({prog.game}, with(p.env, paintMode)));
        }
        line("paint." + P + ".full_scene_us", x.median("game.full_paint_us"),
             x.median("bare.full_paint_us"));
    }
    if (!s.wants("clock"))
        return;

    for (int ms : s.intervals) {
        const double seconds = ms >= 100 ? s.slowSeconds : s.clockSeconds;
        const std::string I = std::to_string(ms) + "ms";
        const std::string mode = clockMode(ms, seconds);
        // At the fast speeds also the game on its former clock, and at 1 ms the
        // clocks alone (the busy-wait check) and the baseline for the paints.
        const bool formerClock = ms == 1 || ms == 10;
        const bool alone = ms == 1;
        for (int r = 0; r < s.clockRuns; ++r) {
            x.add("bare." + I + ".", run({prog.bare}, with(p.env, mode)));
            x.add("game." + I + ".", run({prog.game}, with(p.env, mode)));
            if (formerClock)
                x.add("gameqt." + I + ".", run({prog.game, "qtclock"}, with(p.env, mode)));
            if (alone) {
                x.add("timerfd." + I + ".", run({prog.clocks, "timerfd"}, with(p.env, mode)));
                x.add("qtclock." + I + ".", run({prog.clocks, "qtclock"}, with(p.env, mode)));
                x.add("barepaint." + I + ".",
                      run({prog.bare}, with(p.env, clockMode(ms, seconds, ":1"))));
            }
        }
        const std::string c = "clock." + P + "." + I + ".";
        const auto bare = [&](const char* f) { return x.median("bare." + I + "." + f); };
        const double target = ms == 1 ? 0.95 : ms >= 10 ? 0.995 : 0;
        line(c + "ticks_of_ideal", x.median("game." + I + ".ticks_of_ideal"),
             bare("ticks_of_ideal"), target > 0 ? Goal::AtLeast : Goal::None, target);
        for (const char* f : {"late_median_ms", "late_p99_ms", "cpu_ms_per_s"})
            line(c + f, x.median("game." + I + "." + f), bare(f));
        if (formerClock) {
            for (const char* f : {"ticks_of_ideal", "late_median_ms"})
                line(c + "game_on_qtclock." + f, x.median("gameqt." + I + "." + f), bare(f));
        }
        if (alone) {
            for (const char* alt : {"timerfd", "qtclock"}) {
                const std::string a = std::string(alt) + "." + I + ".";
                const std::string name = c + alt + "_alone.";
                line(name + "ticks_of_ideal", x.median(a + "ticks_of_ideal"),
                     bare("ticks_of_ideal"));
                line(name + "late_median_ms", x.median(a + "late_median_ms"),
                     bare("late_median_ms"));
                line(name + "cpu_ms_per_s", x.median(a + "cpu_ms_per_s"), bare("cpu_ms_per_s"),
                     std::string(alt) == "timerfd" ? Goal::RatioAtMost : Goal::None, 1.2);
                // More ticks cost more CPU: per tick it shows whether a clock spins.
                line(name + "cpu_us_per_tick", x.median(a + "cpu_us_per_tick"),
                     bare("cpu_us_per_tick"));
            }
            const std::string q = "paint." + P + ".1ms.";
            line(q + "paints_per_s", x.median("game.1ms.paints_per_s"),
                 x.median("barepaint.1ms.paints_per_s"));
            line(q + "cpu_ms_per_s", x.median("game.1ms.cpu_ms_per_s"),
                 x.median("barepaint.1ms.cpu_ms_per_s"));
            line(q + "tick_paint_us", x.median("game.1ms.paint_us"),
                 x.median("barepaint.1ms.paint_us"));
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
            s.startupRuns = 1;
            s.paintRuns = 1;
            s.paintCount = 20;
            s.pictureRuns = 1;
            s.intervals = {1, 10}; // every program and mode still runs
        } else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) {
            s.only = argv[++i];
        } else if (std::strcmp(argv[i], "--platform") == 0 && i + 1 < argc) {
            s.platform = argv[++i];
        } else if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            s.clockRuns = s.paintRuns = s.pictureRuns = std::max(1, std::atoi(argv[++i]));
            s.startupRuns = std::max(1, 6 * s.clockRuns + 1);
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

    if (s.wants("pictures")) {
        Samples pics;
        for (int r = 0; r < s.pictureRuns; ++r)
            pics.add("", run({prog.pictures}, env));
        line("pictures.draw_ms", pics.median("draw_ms"), std::nullopt, Goal::AtMost, 1.0);
        line("pictures.best_draw_ms", pics.median("best_draw_ms"), std::nullopt);
        line("pictures.first_draw_ms", pics.median("first_draw_ms"), std::nullopt, Goal::AtMost,
             1.0);
    }

    if (s.wants("clock")) {
        Samples floor;
        for (int ms : {1, 10}) {
            const std::string I = std::to_string(ms);
            for (int r = 0; r < s.clockRuns; ++r)
                floor.add(I + ".",
                          run({prog.clocks, "sleep", I, std::to_string(s.clockSeconds)}, env));
            line("clock.kernel_floor." + I + "ms.ticks_of_ideal",
                 floor.median(I + ".ticks_of_ideal"), std::nullopt);
            line("clock.kernel_floor." + I + "ms.late_median_ms",
                 floor.median(I + ".late_median_ms"), std::nullopt);
        }
    }

    if (s.on("offscreen"))
        measurePlatform({"offscreen", with(env, "QT_QPA_PLATFORM=offscreen")}, s, prog);
    if (s.on("xvfb") && (s.wants("startup") || s.wants("paint") || s.wants("clock"))) {
        try {
            zdrhacek::x11::XSession x;
            measurePlatform(
                {"xvfb", with(with(env, "QT_QPA_PLATFORM=xcb"), "DISPLAY=" + x.display())}, s,
                prog);
        } catch (const std::exception& e) {
            std::cerr << "zdrhacek-bench: no Xvfb figures: " << e.what() << "\n";
            failed = true;
        }
    }
    rmdir(runtimeDir);
    return failed ? 1 : 0;
}
