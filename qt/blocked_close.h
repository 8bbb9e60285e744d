// Closing the main window while one of the game's own message boxes blocks it.
//
// Qt drops the close request of a window that a modal window blocks, so the
// main window's close button does nothing while a box is open. Under X the
// window manager's close arrives as a WM_DELETE_WINDOW client message, which
// this filter sees before Qt does and, while armed, turns into `onClose`.
// Other platforms give no such message to a blocked window; there the end
// command's shortcut key, which works in the box, is the way out.
#pragma once

#include <QAbstractNativeEventFilter>

#include <cstdint>
#include <functional>

class QWidget;

namespace zdrhacek::qt {

class BlockedCloseFilter : public QAbstractNativeEventFilter {
public:
    // Watches `window` from now on (installs itself in the application).
    BlockedCloseFilter(const QWidget& window, std::function<void()> onClose);
    ~BlockedCloseFilter() override;
    BlockedCloseFilter(const BlockedCloseFilter&) = delete;
    BlockedCloseFilter& operator=(const BlockedCloseFilter&) = delete;

    // Whether a close of the window now runs `onClose`; otherwise Qt handles it.
    void setArmed(bool armed) { armed_ = armed; }
    bool armed() const { return armed_; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    const QWidget& window_;
    std::function<void()> onClose_;
    bool armed_ = false;
    // The X atoms of the close request; 0 where the platform is not X.
    std::uint32_t wmProtocols_ = 0;
    std::uint32_t wmDeleteWindow_ = 0;
};

} // namespace zdrhacek::qt
