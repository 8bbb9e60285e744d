// zdrhacek-pictures: writes every picture of the game as PNG, or the program icon at one size.
//
//   zdrhacek-pictures DIR              every picture at its own size, each 8x under DIR/8x/,
//                                      and DIR/contact-sheet.png (all pictures at 4x)
//   zdrhacek-pictures --icon SIZE FILE the icon for a SIZE x SIZE theme slot (see iconAtSize)
#include "logic/pictures/pictures.h"
#include "qt/image.h"

#include <QDir>
#include <QImage>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace zdrhacek;

namespace {

using qt::toQImage;

QImage toQImage(const IndexedImage& img) {
    QImage out(img.width, img.height, QImage::Format_Indexed8);
    QList<QRgb> table(img.palette.begin(), img.palette.end());
    out.setColorTable(table);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            out.setPixel(x, y, img.indices[static_cast<std::size_t>(y) * img.width + x]);
    return out;
}

bool save(const QImage& img, const QString& path) {
    if (img.save(path, "PNG"))
        return true;
    std::fprintf(stderr, "zdrhacek-pictures: cannot write %s\n", qPrintable(path));
    return false;
}

// All pictures at 4x on a neutral grey: the window pictures, the prisoner
// pictures, then the gate, the photograph and the two icon images.
Image contactSheet(const PictureSet& set) {
    constexpr int scale = 4, gap = 12;
    const Rgb background = rgb(160, 160, 160);
    std::vector<std::vector<Image>> rows(3);
    for (const Image& img : set.windows)
        rows[0].push_back(img.enlarged(scale));
    for (const Image& img : set.prisoner)
        rows[1].push_back(img.enlarged(scale));
    for (const Image* img : {&set.gate, &set.photo})
        rows[2].push_back(img->enlarged(scale));
    rows[2].push_back(set.icon16.toRgb().enlarged(scale));
    rows[2].push_back(set.icon32.toRgb().enlarged(scale));

    int width = 0, height = gap;
    for (const auto& row : rows) {
        int w = gap, h = 0;
        for (const Image& img : row) {
            w += img.width + gap;
            h = std::max(h, img.height);
        }
        width = std::max(width, w);
        height += h + gap;
    }
    Image sheet(width, height, background);
    int y = gap;
    for (const auto& row : rows) {
        int x = gap, h = 0;
        for (const Image& img : row) {
            sheet.blit(img, x, y);
            x += img.width + gap;
            h = std::max(h, img.height);
        }
        y += h + gap;
    }
    return sheet;
}

int exportAll(const QString& dirName) {
    const PictureSet set = drawPictures();
    QDir dir(dirName);
    if (!dir.mkpath("8x")) {
        std::fprintf(stderr, "zdrhacek-pictures: cannot create %s/8x\n", qPrintable(dirName));
        return 1;
    }
    bool ok = true;
    auto write = [&](const QString& name, const auto& img) {
        ok = save(toQImage(img), dir.filePath(name + ".png")) && ok;
        ok = save(toQImage(img.enlarged(8)), dir.filePath("8x/" + name + ".png")) && ok;
    };
    for (int k = 0; k < 7; ++k)
        write(QString("windows%1").arg(k), set.windows[k]);
    for (int k = 0; k < 7; ++k)
        write(QString("prisoner%1").arg(k), set.prisoner[k]);
    write("Vrata", set.gate);
    write("photo", set.photo);
    write("icon16", set.icon16);
    write("icon32", set.icon32);
    ok = save(toQImage(contactSheet(set)), dir.filePath("contact-sheet.png")) && ok;
    return ok ? 0 : 1;
}

int exportIcon(const std::string& sizeText, const QString& file) {
    int size = 0;
    try {
        size = std::stoi(sizeText);
    } catch (...) {
    }
    const IndexedImage icon = iconAtSize(drawPictures(), size);
    if (icon.width == 0) {
        std::fprintf(stderr, "zdrhacek-pictures: no icon of size '%s': use a multiple of 16\n",
                     sizeText.c_str());
        return 2;
    }
    return save(toQImage(icon), file) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && argv[1][0] != '-')
        return exportAll(QString::fromLocal8Bit(argv[1]));
    if (argc == 4 && std::string(argv[1]) == "--icon")
        return exportIcon(argv[2], QString::fromLocal8Bit(argv[3]));
    std::fprintf(stderr, "usage: zdrhacek-pictures DIR\n"
                         "       zdrhacek-pictures --icon SIZE FILE\n");
    return 2;
}
