// Our plain RGB images as QImage: Image keeps 0xffRRGGBB pixels, the layout of
// QImage::Format_RGB32.
#pragma once

#include "logic/pictures/image.h"

#include <QImage>

namespace zdrhacek::qt {

// A QImage over the image's own pixels, no copy: valid while `image` lives
// and keeps its size.
inline QImage imageView(const Image& image) {
    return QImage(reinterpret_cast<const uchar*>(image.pixels.data()), image.width, image.height,
                  image.width * 4, QImage::Format_RGB32);
}

// A QImage of its own, with the same pixels.
inline QImage toQImage(const Image& image) {
    return imageView(image).copy();
}

} // namespace zdrhacek::qt
