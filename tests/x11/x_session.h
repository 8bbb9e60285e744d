// End-to-end tests under a real X server: a private Xvfb, the real game, standard X tools.
//
// Each test starts its own Xvfb (24-bit) and, where asked, openbox, runs the
// real `zdrhacek` on it, reads its window with xwininfo, xprop and xwd, and
// sends real X input with xdotool. Everything waits for states with a
// deadline instead of sleeping for fixed times.
#pragma once

#include "ui/pictures/image.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zdrhacek::x11 {

// A child process, killed (and reaped) when this object goes.
class Child {
public:
    Child() = default;
    Child(const std::vector<std::string>& argv, const std::vector<std::string>& env);
    Child(Child&& other) noexcept;
    Child& operator=(Child&& other) noexcept;
    ~Child();

    int pid() const { return pid_; }
    // Whether it has ended; stores its exit status.
    bool exited();
    std::optional<int> exitStatus() const { return status_; }
    void kill();

private:
    int pid_ = -1;
    std::optional<int> status_;
};

// Polls `done` until it holds or the deadline passes.
bool waitFor(const std::function<bool()>& done,
             std::chrono::milliseconds deadline = std::chrono::seconds(20));

struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
};

class XSession {
public:
    explicit XSession(bool windowManager = false);
    ~XSession();

    const std::string& display() const { return display_; }
    // The environment for programs on this display.
    std::vector<std::string> environment() const;

    // Runs a shell command on this display; returns its standard output.
    std::string run(const std::string& command, int* exitCode = nullptr) const;

    // Starts the game (the path of the zdrhacek binary) and waits for its window.
    Child startGame(const std::string& binary);
    std::string windowId() const { return window_; }

    Geometry geometry() const;                 // xwininfo of the game's window
    std::string sizeHints() const;             // xprop WM_NORMAL_HINTS
    Image capture() const;                     // xwd of the game's window
    // The client area below the menu bar: the window's bottom 481 x 322 pixels.
    Image captureScene() const;

    void click(int sceneX, int sceneY) const;  // a real left click at a scene pixel
    void key(const std::string& keys) const;   // e.g. "ctrl+p", "F1", "Return"
    void type(const std::string& text) const;
    // Waits until a top-level window with this exact name is mapped; its id.
    std::string waitForWindow(const std::string& name) const;

private:
    std::string display_;
    Child server_;
    Child windowManager_;
    std::string window_;
};

} // namespace zdrhacek::x11
