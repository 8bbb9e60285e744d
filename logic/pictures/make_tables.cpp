// zdrhacek-picture-tables FILE.cpp: draws the picture set and writes it as C++ constant tables.
//
// The build runs this and compiles FILE.cpp into the game, so that the game
// shows exactly what drawPictures() draws without drawing at start-up
// (embedded.h reads the tables back). Pictures of few colours are written as
// a palette and one byte a pixel; the photograph, of many, pixel by pixel.
// The prisoner pictures are not written: they are the window pictures with
// the photograph in the pane, put together again from these.
#include "logic/pictures/pictures.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

using namespace zdrhacek;

namespace {

class Writer {
public:
    explicit Writer(std::FILE* f) : f_(f) {}
    bool ok() const { return ok_; }

    void text(const char* s) { ok_ = std::fputs(s, f_) >= 0 && ok_; }

    void array(const char* type, const std::string& name, const std::vector<unsigned>& values,
               bool hex) {
        ok_ = std::fprintf(f_, "constexpr %s %s[] = {", type, name.c_str()) > 0 && ok_;
        for (std::size_t i = 0; i < values.size(); ++i) {
            text(i == 0 ? "\n    " : i % 12 ? ", " : ",\n    ");
            ok_ = std::fprintf(f_, hex ? "0x%08xu" : "%u", values[i]) > 0 && ok_;
        }
        text("};\n\n");
    }

    // A palette of the image's colours in the order they first appear, and one index a pixel.
    bool paletted(const std::string& name, const Image& img) {
        std::vector<unsigned> palette, indices;
        for (Rgb c : img.pixels) {
            auto at = std::find(palette.begin(), palette.end(), c);
            if (at == palette.end()) {
                if (palette.size() == 256)
                    return false;
                at = palette.insert(palette.end(), c);
            }
            indices.push_back(static_cast<unsigned>(at - palette.begin()));
        }
        entry(name, img.width, img.height, palette, indices);
        return true;
    }

    void paletted(const std::string& name, const IndexedImage& img) {
        entry(name, img.width, img.height, {img.palette.begin(), img.palette.end()},
              {img.indices.begin(), img.indices.end()});
    }

    void pixels(const std::string& name, const Image& img) {
        array("Rgb", name + "Pixels", {img.pixels.begin(), img.pixels.end()}, true);
        pixelEntry_ = "{" + std::to_string(img.width) + ", " + std::to_string(img.height) + ", " +
                      name + "Pixels, std::size(" + name + "Pixels)}";
    }

    void entry(const std::string& name, int width, int height, const std::vector<unsigned>& palette,
               const std::vector<unsigned>& indices) {
        array("Rgb", name + "Palette", palette, true);
        array("std::uint8_t", name + "Indices", indices, false);
        entries_ += "    {" + std::to_string(width) + ", " + std::to_string(height) + ", " + name +
                    "Palette, std::size(" + name + "Palette), " + name + "Indices, std::size(" +
                    name + "Indices)},\n";
    }

    // The entries written so far, emptied.
    std::string entries() { return std::exchange(entries_, {}); }
    const std::string& pixelEntry() const { return pixelEntry_; }

private:
    std::FILE* f_;
    bool ok_ = true;
    std::string entries_, pixelEntry_;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: zdrhacek-picture-tables FILE.cpp\n", stderr);
        return 2;
    }
    const PictureSet set = drawPictures();
    const std::string path = argv[1], temporary = path + ".part";
    std::FILE* f = std::fopen(temporary.c_str(), "w");
    if (!f) {
        std::perror(temporary.c_str());
        return 1;
    }
    Writer w(f);
    w.text("// Written by zdrhacek-picture-tables from drawPictures(): do not edit.\n"
           "#include \"logic/pictures/embedded.h\"\n\n#include <iterator>\n\n"
           "namespace zdrhacek::embedded {\nnamespace {\n\n");
    bool fits = true;
    for (std::size_t k = 0; k < set.windows.size(); ++k)
        fits = w.paletted("window" + std::to_string(k), set.windows[k]) && fits;
    const std::string windows = w.entries();
    fits = w.paletted("gate", set.gate) && fits;
    const std::string gate = w.entries();
    w.paletted("icon16", set.icon16);
    w.paletted("icon32", set.icon32);
    const std::string icons = w.entries();
    w.pixels("photo", set.photo);
    w.text("} // namespace\n\n");
    w.text(("const Paletted windows[] = {\n" + windows + "};\n\n").c_str());
    w.text(("const Paletted gate = " + gate.substr(4, gate.size() - 6) + ";\n\n").c_str());
    w.text(("const Paletted icons[] = {\n" + icons + "};\n\n").c_str());
    w.text(("const Pixels photo = " + w.pixelEntry() + ";\n\n").c_str());
    w.text("} // namespace zdrhacek::embedded\n");
    const bool closed = std::fclose(f) == 0;
    const bool written = w.ok() && closed;
    if (!fits)
        std::fputs("zdrhacek-picture-tables: a window picture or the gate has more than 256 "
                   "colours\n",
                   stderr);
    if (!fits || !written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        if (fits && written)
            std::perror(path.c_str());
        std::remove(temporary.c_str());
        return 1;
    }
    return 0;
}
