// Helpers for widget tests: answering modal boxes, comparing grabbed pixels.
#pragma once

#include "logic/pictures/image.h"
#include "qt/image.h"

#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace zdrhacek::test {

// Calls `inspect` on the next modal widget of type T that opens, then lets
// `answer` close it (default: accept). Call before the action that opens it.
template <class T>
void whenModalOpens(
    std::function<void(T*)> inspect, std::function<void(T*)> answer = [](T* w) { w->close(); }) {
    auto* timer = new QTimer;
    timer->setInterval(2);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, inspect, answer] {
        if (auto* w = qobject_cast<T*>(QApplication::activeModalWidget())) {
            if (!w->isVisible())
                return;
            timer->stop();
            timer->deleteLater();
            inspect(w);
            answer(w);
        }
    });
    timer->start();
}

// QTest::qWaitForWindowActive answers too early for a dialog whose owner is
// active; this waits for the application's own notion.
inline bool becomesActive(QWidget* w) {
    return QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }, 60000);
}

using qt::toQImage;

// Number of pixels that differ between the two images (sizes must match).
inline long long differingPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return -1;
    const QImage ca = a.convertToFormat(QImage::Format_RGB32);
    const QImage cb = b.convertToFormat(QImage::Format_RGB32);
    long long n = 0;
    for (int y = 0; y < ca.height(); ++y)
        for (int x = 0; x < ca.width(); ++x)
            n += (ca.pixel(x, y) & 0xffffff) != (cb.pixel(x, y) & 0xffffff);
    return n;
}

} // namespace zdrhacek::test
