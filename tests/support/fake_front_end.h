// A recording front end for the main window's core: the fake host's clock,
// draws and calls, plus every rectangle the core invalidates, every focus
// move, every description announced and every wake-up it asks for.
#pragma once

#include "logic/main_window/core.h"
#include "support/fake_host.h"

#include <optional>
#include <utility>
#include <vector>

namespace zdrhacek::test {

// A dialog opener that records its calls and runs `onShow` inside ShowModal,
// as a modal loop would run the player's events.
class FakeOpener final : public SpeedDialogOpener {
public:
    void Load() override { calls.push_back("Load"); }
    void ShowModal() override {
        calls.push_back("ShowModal");
        if (onShow)
            onShow();
    }
    void Hide() override { calls.push_back("Hide"); }
    void Abandon() override { calls.push_back("Abandon"); }

    std::vector<std::string> calls;
    std::function<void()> onShow;
};

class FakeFrontEnd final : public FrontEnd {
public:
    explicit FakeFrontEnd(GameState& state) : host(state) {}

    GameClock& Clock() override { return host.clock; }
    void MsgBox(std::string_view text, MsgBoxStyle style, std::string_view title) override {
        host.MsgBox(text, style, title);
    }
    void SetPauseCaption(std::string_view caption) override { host.SetPauseCaption(caption); }
    double Random() override { return host.Random(); }
    void Reseed() override { host.Reseed(); }
    void End() override { host.End(); }

    void Invalidate(const scene::Rect& deviceRect) override { invalidated.push_back(deviceRect); }
    void FocusSlot(int slot) override { focused.push_back(slot); }
    void DescriptionsChanged(const scene::SlotSet& slots) override { described.push_back(slots); }
    bool AnnounceSoon() override {
        ++soonAsked;
        return listening;
    }
    void AnnounceIn(std::int64_t ms) override { laterAsked.push_back(ms); }
    SpeedDialogOpener& DialogOpener() override { return opener; }

    // Whether the device rectangle `r` was invalidated since the last clear.
    bool wasInvalidated(const scene::Rect& r) const {
        for (const scene::Rect& i : invalidated)
            if (i == r)
                return true;
        return false;
    }

    FakeHost host; // its clock, draws and recorded calls
    FakeOpener opener;
    std::vector<scene::Rect> invalidated;
    std::vector<int> focused;
    std::vector<scene::SlotSet> described;
    int soonAsked = 0;
    std::vector<std::int64_t> laterAsked;
    bool listening = true;
};

// The state and a core over a fake front end, the first game started.
struct CoreRig {
    explicit CoreRig(bool start = true) {
        if (start)
            core.Start();
    }
    GameState state;
    FakeFrontEnd frontEnd{state};
    PictureSet pictures = drawPictures();
    MainWindowCore core{state, frontEnd, pictures};

    // Fire one due tick through the core, as the platform's clock would.
    void tick() {
        FakeClock& clock = frontEnd.host.clock;
        clock.now = clock.due;
        clock.due += clock.period;
        core.Tick();
    }
    // A device pixel inside slot i at 1:1.
    static std::pair<int, int> inside(int slot) {
        const scene::Rect& r = scene::SlotRects[static_cast<std::size_t>(slot)];
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
};

} // namespace zdrhacek::test
