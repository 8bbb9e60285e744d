// The game's windows destroyed by another X client.
//
// Under X any client may destroy any window (XDestroyWindow; `xdotool
// windowclose` does it). Qt does not notice when that happens to a window of
// its own: a destroyed modal window would stay modal, unseen, for good, and a
// destroyed main window would leave a process with no window. While this
// filter lives, the X server's DestroyNotify for one of the application's
// top-level widgets runs `onDestroyed` with that widget. Elsewhere than on X
// it does nothing.
#pragma once

#include <QAbstractNativeEventFilter>

#include <functional>

class QWidget;

namespace zdrhacek::qt {

class DestroyedWindowFilter : public QAbstractNativeEventFilter {
public:
    // Watches from now on (installs itself in the application).
    explicit DestroyedWindowFilter(std::function<void(QWidget& window)> onDestroyed);
    ~DestroyedWindowFilter() override;
    DestroyedWindowFilter(const DestroyedWindowFilter&) = delete;
    DestroyedWindowFilter& operator=(const DestroyedWindowFilter&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    std::function<void(QWidget&)> onDestroyed_;
    bool installed_ = false;
};

// What the game does when another client destroys one of its windows: the main
// window's loss ends the program (one line, status 1); any other window (the
// speed dialog, a message box) counts as closed by its close box.
void handleDestroyedWindow(QWidget& window, const QWidget& mainWindow);

} // namespace zdrhacek::qt
