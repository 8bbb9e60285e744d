// Enlarging the program icon's images to the installed icon sizes.
#include "packaging/icon_sizes.h"

namespace zdrhacek::icons {

// Builds an installed icon by picking the 16 or 32 pixel image, converting it to RGB and repeating
// its pixels as blocks.
Image enlarge(const Image& source, int factor) {
    Image out(source.width * factor, source.height * factor);
    // Integer division finds the source pixel: with factor 3, columns 0 to 2 read column 0.
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            out.set(x, y, source.at(x / factor, y / factor));
    return out;
}

Image iconAt(const PictureSet& pictures, const IconSize& size) {
    const IndexedImage& image = size.source == 16 ? pictures.ikona16 : pictures.ikona32;
    if (image.width != size.source || image.height != size.source)
        return {};
    return enlarge(image.toRgb(), size.factor);
}

} // namespace zdrhacek::icons
