// zdrhacek-headless: the main window's core with no window. Plays a number of
// clock ticks with seeded randomness, clicks at random, answers every escape
// message at once and prints one line per escape.
#include "logic/main_window/core.h"
#include "logic/pictures/embedded.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <string_view>

namespace {

using namespace zdrhacek;

class HeadlessClock : public GameClock {
protected:
    void arm(int) override {}
    void disarm() override {}
};

// No settings command is ever given: the window is never made.
class NoDialog : public SpeedDialogWindow {
public:
    SpeedDialogControls Make() override { return {}; }
    WindowSize FrameSize() const override { return {}; }
    void ShowModal(int, int) override {}
    void Destroy() override {}
};

// A front end with nothing to show whose seed fixes the whole run: each
// new game's seed comes from a sequence seeded with it.
class HeadlessFrontEnd : public FrontEnd {
public:
    explicit HeadlessFrontEnd(std::uint64_t seed) : seeds_(seed) {}

    GameClock& Clock() override { return clock_; }
    void MsgBox(std::string_view, MsgBoxStyle, std::string_view) override { ++escapes; }
    void SetPauseCaption(std::string_view) override {}
    std::uint64_t SeedEntropy() override { return seeds_(); }
    void End() override {}
    void Invalidate(const scene::Rect&) override { ++repaints; }
    void FocusSlot(int) override {}
    void DescriptionsChanged(const scene::SlotSet&) override {}
    bool AnnounceSoon() override { return false; }
    void AnnounceIn(std::int64_t) override {}
    scene::Rect MainWindowFrame() const override { return {0, 0, scene::Width, scene::Height}; }
    SpeedDialogWindow& DialogWindow() override { return dialog_; }

    long long repaints = 0;
    long long escapes = 0;

private:
    HeadlessClock clock_;
    std::mt19937_64 seeds_;
    NoDialog dialog_;
};

bool parse(const char* text, long long& out) {
    const char* end = text + std::strlen(text);
    auto [p, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && p == end && out >= 0;
}

constexpr char Usage[] = "usage: zdrhacek-headless [--ticks N] [--seed S] [--clicks C]\n"
                         "  plays N clock ticks (default 1000) with C random clicks before each\n"
                         "  tick (default 0) and prints one line per escape\n";

// A wrong command line: what was wrong, then the usage, on stderr; status 2.
int badArguments(const std::string& what) {
    std::fprintf(stderr, "zdrhacek-headless: %s\n%s", what.c_str(), Usage);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    long long ticks = 1000, seed = 1, clicks = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(Usage, stdout);
            return 0;
        }
        long long* target = arg == "--ticks"    ? &ticks
                            : arg == "--seed"   ? &seed
                            : arg == "--clicks" ? &clicks
                                                : nullptr;
        if (!target)
            return badArguments("unknown argument '" + arg + "'");
        if (i + 1 >= argc)
            return badArguments(arg + " needs a number");
        const std::string value = argv[++i];
        if (!parse(value.c_str(), *target))
            return badArguments(arg + " takes a whole number of at least 0, not '" + value + "'");
    }

    GameState state;
    HeadlessFrontEnd host(static_cast<std::uint64_t>(seed));
    const PictureSet pictures = embeddedPictures();
    MainWindowCore core(state, host, pictures);
    core.Start();

    // The clicks draw from a generator of their own, so that the game's draws
    // are the same with and without them.
    std::mt19937_64 clickRandom(static_cast<std::uint64_t>(seed));
    std::uniform_int_distribution<int> slot(0, N - 1);
    long long lastEscape = 0;
    for (long long t = 1; t <= ticks; ++t) {
        for (long long c = 0; c < clicks; ++c) {
            // A click in the middle of the slot, the scene at one device pixel a pixel.
            const scene::Rect& r = scene::SlotRects[static_cast<std::size_t>(slot(clickRandom))];
            core.Press(r.x + r.w / 2, r.y + r.h / 2, MouseButton::Left);
            core.Release(r.x + r.w / 2, r.y + r.h / 2);
        }
        const long long before = host.escapes;
        core.Tick();
        if (host.escapes != before) {
            std::printf("escape %lld at tick %lld after %lld ticks; prisoner now at window %d\n",
                        host.escapes, t, t - lastEscape, state.AktivniOkno);
            lastEscape = t;
        }
    }
    std::printf("%lld ticks, %lld escapes, %lld slot repaints\n", ticks, host.escapes,
                host.repaints);
    return 0;
}
