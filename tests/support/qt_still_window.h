// A Qt main window whose clock never fires and whose speed dialog never
// opens: the scene stands still for tests of its pixels, keys and
// accessibility, and any slot's bars can be set and redrawn.
#pragma once

#include "qt/main_window.h"

#include <QWidget>

#include <memory>
#include <vector>

namespace zdrhacek::test {

class StillClock final : public GameClock {
protected:
    void arm(int) override {}
    void disarm() override {}
};

class NoDialog final : public SpeedDialogWindow {
public:
    SpeedDialogControls Make() override { return {}; }
    WindowSize FrameSize() const override { return {}; }
    void ShowModal(int, int) override {}
    void Destroy() override {}
};

struct StillWindow {
    explicit StillWindow(PictureSet pictures = drawPictures())
        : window(
              state,
              [](QWidget*, const QIcon&, MainWindowCore&) { return std::make_unique<NoDialog>(); },
              [](std::function<void()>) { return std::make_unique<StillClock>(); },
              std::move(pictures)) {}

    // Shows these bars and the prisoner at `prisoner` (-1: nowhere).
    void show(const std::vector<int>& bars, int prisoner) {
        for (int i = 0; i < N; ++i)
            state.Mrize.Set(i, static_cast<std::int16_t>(bars[static_cast<std::size_t>(i)]));
        state.AktivniOkno = prisoner;
        window.game().Host().Prekreslit();
    }
    qt::SceneWidget& scene() { return window.sceneWidget(); }

    GameState state;
    qt::MainWindow window;
};

} // namespace zdrhacek::test
