// The bare Qt baseline window: a 481 x 322 image under a menu bar, nothing else.
#pragma once

#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

namespace zdrhacek::bench {

class ImageWidget : public QWidget {
public:
    ImageWidget() : image_(481, 322, QImage::Format_RGB32) {
        image_.fill(QColor(207, 40, 38));
        setFixedSize(image_.size());
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    // Rectangle by rectangle, as the game's scene paints: a region of two
    // slots costs two slots, not the rectangle around both.
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        const QRegion& region = event->region();
        for (const QRect& r : region) {
            if (region.rectCount() > 1)
                painter.setClipRect(r);
            painter.drawImage(r, image_, r);
        }
    }

private:
    QImage image_;
};

class BareWindow : public QMainWindow {
public:
    BareWindow() {
        QMenu* game = menuBar()->addMenu(QStringLiteral("&Hra"));
        for (const char* item : {"&Nová hra", "Nas&tavení...", "&Pauza", "&Konec"})
            game->addAction(QString::fromUtf8(item));
        QMenu* help = menuBar()->addMenu(QString::fromUtf8("&Nápověda"));
        for (const char* item : {"&Nápověda", "&O programu..."})
            help->addAction(QString::fromUtf8(item));
        setCentralWidget(new ImageWidget);
        setFixedSize(481, menuBar()->sizeHint().height() + 322);
    }
};

} // namespace zdrhacek::bench
