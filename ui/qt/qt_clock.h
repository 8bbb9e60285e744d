// The game clock on a precise Qt timer.
#pragma once

#include "game/host.h"

#include <QObject>
#include <QTimer>

#include <functional>

namespace zdrhacek::qt {

class QtClock : public QObject, public Presun {
    Q_OBJECT
public:
    explicit QtClock(std::function<void()> onTick, QObject* parent = nullptr);

    // Ticks raised so far, for soak runs and benchmarks.
    long long ticks() const { return ticks_; }

protected:
    void arm(int ms) override { timer_.start(ms); }
    void disarm() override { timer_.stop(); }

private:
    QTimer timer_;
    std::function<void()> onTick_;
    long long ticks_ = 0;
};

} // namespace zdrhacek::qt
