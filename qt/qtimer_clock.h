// The game clock on a precise Qt timer, for platforms without a timerfd.
#pragma once

#include "logic/game/host.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

namespace zdrhacek::qt {

class QTimerClock : public QObject, public GameClock {
    Q_OBJECT
public:
    explicit QTimerClock(std::function<void()> onTick, QObject* parent = nullptr);

    // When the next tick is due, at the earliest; empty while disarmed.
    std::optional<std::chrono::steady_clock::time_point> due() const;

protected:
    void arm(int ms) override;
    void disarm() override { timer_.stop(); }

private:
    QTimer timer_{this};
    std::function<void()> onTick_;
    std::chrono::steady_clock::time_point due_{};
};

} // namespace zdrhacek::qt
