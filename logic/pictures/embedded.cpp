// The picture set from the embedded tables.
#include "logic/pictures/embedded.h"

#include "logic/pictures/drawing.h"

#include <algorithm>

namespace zdrhacek {

namespace {

// Expands the palette into full colours. The table's size must equal width times height, and each
// index must lie below its colour count, as the lookup checks neither.
Image image(const embedded::Paletted& t) {
    Image img;
    img.width = t.width;
    img.height = t.height;
    img.pixels.resize(t.size);
    for (std::size_t i = 0; i < t.size; ++i)
        img.pixels[i] = t.palette[t.indices[i]];
    return img;
}

Image image(const embedded::Pixels& t) {
    Image img;
    img.width = t.width;
    img.height = t.height;
    img.pixels.assign(t.pixels, t.pixels + t.size);
    return img;
}

// Unlike image(), keeps the indices and copies the palette beside them; the min stops a longer
// table from writing past the image's palette.
IndexedImage icon(const embedded::Paletted& t) {
    IndexedImage img;
    img.width = t.width;
    img.height = t.height;
    img.indices.assign(t.indices, t.indices + t.size);
    std::copy(t.palette, t.palette + std::min(t.colours, img.palette.size()), img.palette.begin());
    return img;
}

} // namespace

// The photograph is loaded first because each pass of the loop pastes it into that pass's window
// picture.
PictureSet embeddedPictures() {
    PictureSet set;
    set.photo = image(embedded::photo);
    for (std::size_t k = 0; k < set.windows.size(); ++k) {
        set.windows[k] = image(embedded::windows[k]);
        // Put together as drawPictures() does: a copy of the window and the pane's photograph.
        set.prisoner[k] = drawing::prisonerPicture(set.windows[k], set.photo);
    }
    set.gate = image(embedded::gate);
    // Table order matters here: entry 0 is the 16 pixel icon, entry 1 the 32.
    set.icon16 = icon(embedded::icons[0]);
    set.icon32 = icon(embedded::icons[1]);
    return set;
}

} // namespace zdrhacek
