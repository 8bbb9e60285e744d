// End-to-end tests under a real X server: a private Xvfb, the real game, standard X tools.
//
// Each test starts its own Xvfb (24-bit) and, where asked, openbox, runs the
// real `zdrhacek` on it, reads its window with xwininfo, xprop and xwd, and
// sends real X input with xdotool. Everything waits for states with a
// deadline instead of sleeping for fixed times.
#pragma once

#include "logic/pictures/image.h"
#include "support/child.h"

#include <chrono>
#include <string>
#include <vector>

namespace zdrhacek::x11 {

// The session's programs run as child processes (tests/support/child.h).
using support::Child;
using support::waitFor;

struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
};

class XSession {
public:
    // A private Xvfb with one screen of this size (WIDTHxHEIGHT), and openbox if asked.
    // Throws, saying why, when either is not ready within its time: openbox is
    // ready once its main loop runs, not when it first claims the screen.
    explicit XSession(bool windowManager = false, const std::string& screen = "1600x1200");
    ~XSession();

    const std::string& display() const { return display_; }
    int serverPid() const { return server_.pid(); }               // the Xvfb process
    int windowManagerPid() const { return windowManager_.pid(); } // openbox, or -1
    // The environment for programs on this display.
    std::vector<std::string> environment() const;

    // Runs a shell command on this display; returns its standard output.
    std::string run(const std::string& command, int* exitCode = nullptr) const;

    // Starts the game (the path of the zdrhacek binary), with these extra
    // environment entries, and waits until its window is mapped and painted.
    Child startGame(const std::string& binary, const std::vector<std::string>& extraEnv = {});
    std::string windowId() const { return window_; }

    Geometry geometry() const { return geometry(window_); } // xwininfo of the game's window
    Geometry geometry(const std::string& window) const;
    std::string sizeHints() const;                       // xprop WM_NORMAL_HINTS
    std::string property(const std::string& name) const; // xprop of the game's window
    Image capture() const;                               // xwd of the game's window
    // The client area below the menu bar: the window's bottom 481 x 322 pixels.
    Image captureScene() const;

    void click(int sceneX, int sceneY) const; // a real left click at a scene pixel
    // The xdotool commands of such a click, to send with others in one run.
    std::string clickCommands(int sceneX, int sceneY) const;
    // Runs one xdotool with these commands: its events reach the game together.
    void xdotool(const std::string& commands) const;
    void key(const std::string& keys) const; // e.g. "ctrl+p", "F1", "Return", to the focus
    void type(const std::string& text) const;
    // Asks the window manager to activate the window and waits until it has.
    bool activate(const std::string& window) const;
    // Without a window manager: gives the window the input focus and waits until it has it.
    bool focus(const std::string& window) const;
    void move(const std::string& window, int x, int y) const;
    // Waits until a top-level window with this exact name is mapped; its id,
    // or empty when none appeared before the deadline.
    std::string waitForWindow(const std::string& name,
                              std::chrono::milliseconds deadline = std::chrono::seconds(20)) const;
    // Every mapped top-level window with this exact name, in no particular order.
    std::vector<std::string> windows(const std::string& name) const;
    // Whether a window with this id is still mapped.
    bool viewable(const std::string& window) const;
    // Asks the window manager to close the window, as its close button does.
    void closeWindow(const std::string& window) const;

private:
    void startWindowManager();
    bool waitForFocus(const std::string& window) const;

    std::string display_;
    Child server_;
    Child windowManager_;
    std::string window_;
};

} // namespace zdrhacek::x11
