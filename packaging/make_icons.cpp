// zdrhacek-make-icons OUTDIR NAME: writes the program icon into OUTDIR/NxN/apps/NAME.png (a build
// tool).
#include "packaging/icon_sizes.h"

#include <QDir>
#include <QImage>
#include <QString>

#include <cstdio>

using namespace zdrhacek;

namespace {

// Stands in for an icon image the picture set does not have: the portrait,
// sampled down. Only a picture set without icons takes this road.
Image fromPortrait(const Image& portrait, int size) {
    Image out(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            out.set(x, y, portrait.at(x * portrait.width / size, y * portrait.height / size));
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: zdrhacek-make-icons OUTDIR NAME\n", stderr);
        return 2;
    }
    const QString outDir = QString::fromLocal8Bit(argv[1]);
    const QString name = QString::fromLocal8Bit(argv[2]);
    const PictureSet pictures = drawPictures();
    for (const icons::IconSize& size : icons::kSizes) {
        Image icon = icons::iconAt(pictures, size);
        if (icon.width == 0) {
            std::fprintf(stderr,
                         "zdrhacek-make-icons: warning: the picture set has no %dx%d icon image; "
                         "the %dx%d icon is made from the portrait\n",
                         size.source, size.source, size.size, size.size);
            icon = fromPortrait(pictures.portret, size.size);
        }
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(outDir).arg(size.size);
        const QString file = QStringLiteral("%1/%2.png").arg(dir, name);
        const QImage image(reinterpret_cast<const uchar*>(icon.pixels.data()), icon.width,
                           icon.height, icon.width * 4, QImage::Format_RGB32);
        if (!QDir().mkpath(dir) || !image.save(file, "PNG")) {
            std::fprintf(stderr, "zdrhacek-make-icons: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
