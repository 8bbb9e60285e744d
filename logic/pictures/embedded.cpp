// Copies the embedded tables into a picture set.
#include "logic/pictures/embedded.h"

#include <algorithm>

namespace zdrhacek {

namespace {

Image image(const embedded::Table<Rgb>& t) {
    Image img;
    img.width = t.width;
    img.height = t.height;
    img.pixels.assign(t.values, t.values + t.size);
    return img;
}

IndexedImage icon(const embedded::Table<std::uint8_t>& t) {
    IndexedImage img;
    img.width = t.width;
    img.height = t.height;
    img.indices.assign(t.values, t.values + t.size);
    std::copy(embedded::iconPalette, embedded::iconPalette + img.palette.size(),
              img.palette.begin());
    return img;
}

} // namespace

PictureSet embeddedPictures() {
    PictureSet set;
    const std::size_t k = set.windows.size();
    for (std::size_t i = 0; i < k; ++i) {
        set.windows[i] = image(embedded::images[i]);
        set.prisoner[i] = image(embedded::images[k + i]);
    }
    set.gate = image(embedded::images[2 * k]);
    set.photo = image(embedded::images[2 * k + 1]);
    set.icon16 = icon(embedded::icons[0]);
    set.icon32 = icon(embedded::icons[1]);
    return set;
}

} // namespace zdrhacek
