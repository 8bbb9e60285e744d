// The barred window pictures and the prisoner pictures: one frame, six bar places, one bar order.
#include "logic/pictures/drawing.h"

namespace zdrhacek {
namespace drawing {
namespace {

enum class Direction { Vertical, Horizontal };

struct Bar {
    Direction direction;
    int offset; // first column (vertical) or row (horizontal) of the 4 px bar
};

// The order in which bars appear as k grows; sawing takes them off from the end.
constexpr Bar BarOrder[6] = {
    {Direction::Vertical, 30},   // middle vertical
    {Direction::Horizontal, 45}, // bottom horizontal
    {Direction::Vertical, 45},   // right vertical
    {Direction::Horizontal, 15}, // top horizontal
    {Direction::Horizontal, 30}, // middle horizontal
    {Direction::Vertical, 15},   // left vertical
};

// A bar across the whole pane: black edge, two columns (or rows) of grey core, black edge.
void drawBar(Image& img, Bar b) {
    const int widths[3] = {1, 2, 1};
    const Rgb colours[3] = {Black, BarGrey, Black};
    for (int i = 0, at = b.offset; i < 3; at += widths[i], ++i)
        if (b.direction == Direction::Vertical)
            img.fill(at, PaneOrigin, widths[i], PaneSize, colours[i]);
        else
            img.fill(PaneOrigin, at, PaneSize, widths[i], colours[i]);
}

} // namespace

Image windowPicture(int k) {
    Image img(WindowSize, WindowSize, Black);
    img.fill(1, 1, WindowSize - 2, WindowSize - 2, FrameOrange);
    img.fill(3, 3, WindowSize - 6, WindowSize - 6, Black);
    img.fill(PaneOrigin, PaneOrigin, PaneSize, PaneSize, PanePeach);
    // Vertical bars go in front at crossings, so they are drawn last.
    for (Direction pass : {Direction::Horizontal, Direction::Vertical})
        for (int i = 0; i < k; ++i)
            if (BarOrder[i].direction == pass)
                drawBar(img, BarOrder[i]);
    return img;
}

Image prisonerPicture(const Image& window, const Image& photo) {
    Image img = window;
    for (int y = 0; y < PaneSize; ++y)
        for (int x = 0; x < PaneSize; ++x)
            if (img.at(PaneOrigin + x, PaneOrigin + y) == PanePeach)
                img.set(PaneOrigin + x, PaneOrigin + y, photo.at(x, y));
    return img;
}

} // namespace drawing

Image IndexedImage::toRgb() const {
    Image out(width, height);
    for (std::size_t i = 0; i < indices.size(); ++i)
        out.pixels[i] = palette[indices[i]];
    return out;
}

IndexedImage IndexedImage::enlarged(int factor) const {
    IndexedImage out = *this;
    out.width = width * factor;
    out.height = height * factor;
    out.indices.resize(static_cast<std::size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            out.indices[static_cast<std::size_t>(y) * out.width + x] =
                indices[static_cast<std::size_t>(y / factor) * width + x / factor];
    return out;
}

PictureSet drawPictures() {
    PictureSet set;
    set.photo = drawing::portrait();
    for (int k = 0; k <= 6; ++k) {
        set.windows[k] = drawing::windowPicture(k);
        set.prisoner[k] = drawing::prisonerPicture(set.windows[k], set.photo);
    }
    set.gate = drawing::gate();
    set.icon16 = drawing::icon(set.photo, 16);
    set.icon32 = drawing::icon(set.photo, 32);
    return set;
}

} // namespace zdrhacek
