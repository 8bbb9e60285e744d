// zdrhacek-screenshot FILE [FILE_2X]: runs the real game on a private Xvfb and writes its
// window as a PNG, and with FILE_2X the same at twice the size, every pixel a 2 x 2 block.
//
// The pictures for the README and the AppStream entry, taken from the game as
// it plays: a few windows already sawn, the prisoner at one of them.
#include "qt/image.h"
#include "x11/scene_reading.h"

#include <QImage>
#include <QString>

#include <cstdio>

using namespace zdrhacek;

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fputs("usage: zdrhacek-screenshot FILE.png [FILE_2X.png]\n", stderr);
        return 2;
    }
    try {
        x11::XSession x(true);
        x11::Child game = x.startGame(ZDRHACEK_BINARY);
        const PictureSet pictures = drawPictures();
        // One capture of the whole window whose client area reads as a scene
        // (a capture during a repaint does not) with a few windows sawn.
        Image window;
        const bool taken = x11::waitFor([&] {
            window = x.capture();
            if (window.width < scene::Width || window.height < scene::Height)
                return false;
            Image area(scene::Width, scene::Height);
            const int top = window.height - scene::Height;
            for (int y = 0; y < scene::Height; ++y)
                for (int x0 = 0; x0 < scene::Width; ++x0)
                    area.set(x0, y, window.at(x0, top + y));
            const auto views = x11::readScene(area, pictures);
            if (!views)
                return false;
            int sawn = 0, prisoners = 0;
            for (const scene::SlotView& v : *views) {
                sawn += v.bars < 6;
                prisoners += v.prisoner;
            }
            return prisoners == 1 && sawn >= 3;
        });
        if (!taken) {
            std::fputs("zdrhacek-screenshot: the game never showed a scene to take\n", stderr);
            return 1;
        }
        const QImage png = qt::imageView(window);
        if (!png.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
            std::fprintf(stderr, "zdrhacek-screenshot: cannot write %s\n", argv[1]);
            return 1;
        }
        std::printf("%s: %d x %d\n", argv[1], window.width, window.height);
        if (argc == 3) {
            const QImage twice =
                png.scaled(png.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
            if (!twice.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
                std::fprintf(stderr, "zdrhacek-screenshot: cannot write %s\n", argv[2]);
                return 1;
            }
            std::printf("%s: %d x %d\n", argv[2], twice.width(), twice.height());
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zdrhacek-screenshot: %s\n", e.what());
        return 1;
    }
}
