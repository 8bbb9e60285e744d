// Placeholder drawing until the full picture set lands: frame, pane and bars only.
#include "ui/pictures/pictures.h"

namespace zdrhacek {

Image IndexedImage::toRgb() const {
    Image out(width, height);
    for (std::size_t i = 0; i < indices.size(); ++i)
        out.pixels[i] = palette[indices[i]];
    return out;
}

PictureSet drawPictures() {
    PictureSet set;
    for (int k = 0; k <= 6; ++k) {
        Image w(65, 65, rgb(0, 0, 0));
        w.fill(1, 1, 63, 63, rgb(255, 123, 49));
        w.fill(3, 3, 59, 59, rgb(0, 0, 0));
        w.fill(4, 4, 57, 57, rgb(247, 198, 173));
        set.FazeOken[k] = w;
        set.FazeZdrhacka[k] = w;
    }
    set.Vrata = Image(145, 89, rgb(156, 66, 16));
    set.portret = Image(57, 57, rgb(188, 155, 151));
    return set;
}

} // namespace zdrhacek
