// A recording front end for the main window's core: the fake host's clock,
// draws and calls, plus every rectangle the core invalidates, every focus
// move, every description announced and every wake-up it asks for.
#pragma once

#include "logic/main_window/core.h"
#include "support/fake_controls.h"
#include "support/fake_host.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zdrhacek::test {

// The speed dialog's window: fake controls, its calls recorded, and `onShow`
// run inside ShowModal as a modal loop would run the player's events. Its
// closes (the close box, Window::Close) reach the core as a platform's do;
// showing it is its activation unless `activatesOnShow` is off.
class FakeDialogWindow final : public SpeedDialogWindow {
public:
    explicit FakeDialogWindow(GameState& state) : state_(state) {}

    SpeedDialogControls Make() override {
        calls.push_back("Make");
        if (failMake)
            return {};
        controls = std::make_unique<FakeSpeedDialog>(state_);
        controls->onClose = [this] { core->SpeedDialogClosed(); };
        return {controls.get(), controls.get(), controls.get()};
    }
    WindowSize FrameSize() const override { return size; }
    void ShowModal(int left, int top) override {
        calls.push_back("ShowModal");
        shownAt = {left, top};
        controls->target = core->Dialog();
        if (activatesOnShow)
            core->Activated(ActivationTracker::Window::SpeedDialog);
        if (onShow)
            onShow(*controls);
    }
    void Destroy() override {
        calls.push_back("Destroy");
        controls.reset();
    }

    MainWindowCore* core = nullptr;
    std::unique_ptr<FakeSpeedDialog> controls; // while made
    std::vector<std::string> calls;
    std::function<void(FakeSpeedDialog&)> onShow;
    WindowSize size{200, 100};
    std::pair<int, int> shownAt{-1, -1};
    bool activatesOnShow = true;
    bool failMake = false;

private:
    GameState& state_;
};

class FakeFrontEnd final : public FrontEnd {
public:
    explicit FakeFrontEnd(GameState& state) : host(state), dialog(state) {}

    GameClock& Clock() override { return host.clock; }
    void MsgBox(std::string_view text, MsgBoxStyle style, std::string_view title) override {
        host.MsgBox(text, style, title);
    }
    void SetPauseCaption(std::string_view caption) override { host.SetPauseCaption(caption); }
    // Each new game's seed, recorded as the host's re-seeding; a fixed
    // sequence, so that every run of a test sees the same games.
    std::uint64_t SeedEntropy() override {
        host.Reseed();
        return ++seeds;
    }
    void End() override { host.End(); }

    void Invalidate(const scene::Rect& deviceRect) override { invalidated.push_back(deviceRect); }
    void FocusSlot(int slot) override { focused.push_back(slot); }
    void DescriptionsChanged(const scene::SlotSet& changed) override {
        described.push_back(changed);
    }
    bool AnnounceSoon() override {
        ++soonAsked;
        return listening;
    }
    void AnnounceIn(std::int64_t ms) override { laterAsked.push_back(ms); }
    std::int64_t FrameClockUs() override { return nowUs; }
    void FrameIn(std::int64_t us) override { framesAsked.push_back(nowUs + us); }
    scene::Rect MainWindowFrame() const override { return frame; }
    SpeedDialogWindow& DialogWindow() override { return window ? *window : dialog; }

    // Whether the device rectangle `r` was invalidated since the last clear.
    bool wasInvalidated(const scene::Rect& r) const {
        for (const scene::Rect& i : invalidated)
            if (i == r)
                return true;
        return false;
    }

    FakeHost host; // its clock, draws and recorded calls
    FakeDialogWindow dialog;
    SpeedDialogWindow* window = nullptr;  // a platform's dialog window in place of `dialog`
    scene::Rect frame{100, 50, 481, 360}; // the main window on the screen
    std::vector<scene::Rect> invalidated;
    std::vector<int> focused;
    std::vector<scene::SlotSet> described;
    int soonAsked = 0;
    std::vector<std::int64_t> laterAsked;
    std::int64_t nowUs = 0;                // the frame clock
    std::vector<std::int64_t> framesAsked; // when each asked-for frame is due
    bool listening = true;
    std::uint64_t seeds = 0;
};

// The state and a core over a fake front end, the first game started.
struct CoreRig {
    explicit CoreRig(bool start = true) {
        frontEnd.dialog.core = &core;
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
