// The barred window pictures and the prisoner pictures: one frame, six bar places, one bar order.
#include "ui/pictures/drawing.h"

namespace zdrhacek {
namespace drawing {
namespace {

enum class Smer { Svisla, Vodorovna };

struct Tyc {
    Smer smer;
    int offset; // first column (vertical) or row (horizontal) of the 4 px bar
};

// The order in which bars appear as k grows; sawing takes them off from the end.
constexpr Tyc Poradi[6] = {
    {Smer::Svisla, 30},    // middle vertical
    {Smer::Vodorovna, 45}, // bottom horizontal
    {Smer::Svisla, 45},    // right vertical
    {Smer::Vodorovna, 15}, // top horizontal
    {Smer::Vodorovna, 30}, // middle horizontal
    {Smer::Svisla, 15},    // left vertical
};

void drawBar(Image& img, Tyc t) {
    const int last = PaneOrigin + PaneSize - 1;
    for (int along = PaneOrigin; along <= last; ++along)
        for (int across = 0; across < 4; ++across) {
            const Rgb c = (across == 0 || across == 3) ? Black : BarGrey;
            if (t.smer == Smer::Svisla)
                img.set(t.offset + across, along, c);
            else
                img.set(along, t.offset + across, c);
        }
}

} // namespace

Image windowPicture(int k) {
    Image img(OknoSize, OknoSize, Black);
    img.fill(1, 1, OknoSize - 2, OknoSize - 2, FrameOrange);
    img.fill(3, 3, OknoSize - 6, OknoSize - 6, Black);
    img.fill(PaneOrigin, PaneOrigin, PaneSize, PaneSize, PanePeach);
    // Vertical bars go in front at crossings, so they are drawn last.
    for (Smer pass : {Smer::Vodorovna, Smer::Svisla})
        for (int i = 0; i < k; ++i)
            if (Poradi[i].smer == pass)
                drawBar(img, Poradi[i]);
    return img;
}

Image prisonerPicture(int k, const Image& photo) {
    Image img = windowPicture(k);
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
    set.portret = drawing::portrait();
    for (int k = 0; k <= 6; ++k) {
        set.FazeOken[k] = drawing::windowPicture(k);
        set.FazeZdrhacka[k] = drawing::prisonerPicture(k, set.portret);
    }
    set.Vrata = drawing::gate();
    set.ikona16 = drawing::icon(set.portret, 16);
    set.ikona32 = drawing::icon(set.portret, 32);
    return set;
}

} // namespace zdrhacek
