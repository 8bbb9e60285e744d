// zdrhacek-pictures: writes every picture of the game as PNG, or the program icon at one size.
//
//   zdrhacek-pictures DIR              every picture at its own size, each 8x under DIR/8x/,
//                                      and DIR/contact-sheet.png (all pictures at 4x)
//   zdrhacek-pictures --icon SIZE FILE the icon for a SIZE x SIZE theme slot (see iconAtSize)
//   zdrhacek-pictures --svg-icon FILE  the scalable icon: the 32 px image, one square per pixel
#include "logic/pictures/pictures.h"
#include "qt/image.h"

#include <QDir>
#include <QImage>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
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

// The image as SVG: one unit square per pixel, the squares of each colour in
// one path, drawn with crisp edges so that neighbouring squares leave no seam.
std::string toSvg(const IndexedImage& img) {
    std::map<std::uint8_t, std::string> squares; // palette index -> path data
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            std::string& path = squares[img.indices[static_cast<std::size_t>(y) * img.width + x]];
            path += 'M';
            path += std::to_string(x);
            path += ' ';
            path += std::to_string(y);
            path += "h1v1h-1z";
        }
    const std::string w = std::to_string(img.width), h = std::to_string(img.height);
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"";
    svg += w;
    svg += "\" height=\"";
    svg += h;
    svg += "\" viewBox=\"0 0 ";
    svg += w;
    svg += ' ';
    svg += h;
    svg += "\" shape-rendering=\"crispEdges\">\n";
    for (const auto& [index, path] : squares) {
        const Rgb c = img.palette[index];
        char fill[8];
        std::snprintf(fill, sizeof fill, "#%02x%02x%02x", red(c), green(c), blue(c));
        svg += "<path fill=\"";
        svg += fill;
        svg += "\" d=\"";
        svg += path;
        svg += "\"/>\n";
    }
    return svg + "</svg>\n";
}

int exportSvgIcon(const std::string& file) {
    std::ofstream out(file, std::ios::binary);
    out << toSvg(drawPictures().icon32);
    if (out.flush())
        return 0;
    std::fprintf(stderr, "zdrhacek-pictures: cannot write %s\n", file.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && argv[1][0] != '-')
        return exportAll(QString::fromLocal8Bit(argv[1]));
    if (argc == 4 && std::string(argv[1]) == "--icon")
        return exportIcon(argv[2], QString::fromLocal8Bit(argv[3]));
    if (argc == 3 && std::string(argv[1]) == "--svg-icon")
        return exportSvgIcon(argv[2]);
    std::fprintf(stderr, "usage: zdrhacek-pictures DIR\n"
                         "       zdrhacek-pictures --icon SIZE FILE\n"
                         "       zdrhacek-pictures --svg-icon FILE\n");
    return 2;
}
