// The desktop's pixels for the page tests, from the same toolkit-free code the
// desktop front ends draw with (run under node).
//
//   scene_reference pictures DIR   window0..6.rgba and prisoner0..6.rgba (65 x 65)
//   scene_reference compose FILE VIEWS
//                                  the whole 481 x 322 scene; VIEWS has one
//                                  letter per slot: '0'..'6' a window with that
//                                  many bars, 'a'..'g' the prisoner with 0..6
//
// Files are raw RGBA bytes, row by row from the top.
#include "logic/main_window/scene.h"
#include "logic/pictures/pictures.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace {

using namespace zdrhacek;

bool write(const std::string& file, const Image& image) {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f)
        return false;
    for (Rgb c : image.pixels) {
        const unsigned char px[4] = {static_cast<unsigned char>(red(c)),
                                     static_cast<unsigned char>(green(c)),
                                     static_cast<unsigned char>(blue(c)), 255};
        std::fwrite(px, 1, 4, f);
    }
    return std::fclose(f) == 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string_view mode = argc > 1 ? argv[1] : "";
    const PictureSet pictures = drawPictures();
    if (mode == "pictures" && argc == 3) {
        for (int k = 0; k <= FullBars; ++k)
            if (!write(std::string(argv[2]) + "/window" + std::to_string(k) + ".rgba",
                       pictures.windows[k]) ||
                !write(std::string(argv[2]) + "/prisoner" + std::to_string(k) + ".rgba",
                       pictures.prisoner[k]))
                return 1;
        return 0;
    }
    if (mode == "compose" && argc == 4 && std::string_view(argv[3]).size() == N) {
        scene::SlotViews views{};
        for (int i = 0; i < N; ++i) {
            const char c = argv[3][i];
            if (c >= '0' && c <= '6')
                views[i] = {false, c - '0'};
            else if (c >= 'a' && c <= 'g')
                views[i] = {true, c - 'a'};
            else
                return 2;
        }
        return write(argv[2], scene::compose(pictures, views)) ? 0 : 1;
    }
    std::fprintf(stderr, "usage: scene_reference pictures DIR | compose FILE VIEWS\n");
    return 2;
}
