// Reads an X screenshot (xwd) of the main window and checks its client area against the composed
// scene.
//
// Usage: win32_scene_check SHOT.xwd [CLIENT.ppm]
// Finds the client area inside the frame, tells from each slot's pixels which
// picture it shows, and requires the whole client area to equal the scene
// composed from those pictures, to the pixel, with or without the keyboard's
// focus cue around one slot. Prints what it found:
//   offset DX DY        where the client area starts inside the shot
//   cue C               the slot the focus cue stands around, -1 for none
//   distinct 0|1        whether the pictures tell every bar count apart
//   prisoner P          the slot showing the prisoner, -1 for none
//   bars K0 ... K15     each slot's bar count (the lowest that fits when not distinct)
// Exit code 0 when the client area is the composed scene, 1 otherwise.
#include "logic/main_window/keyboard_cursor.h"
#include "logic/main_window/scene.h"
#include "support/xwd.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace zdrhacek;

std::optional<Image> readXwdFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string why;
    auto image = support::readXwd(data, &why);
    if (!image)
        std::fprintf(stderr, "%s\n", why.c_str());
    return image;
}

Image crop(const Image& src, int x0, int y0, int w, int h) {
    Image out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.set(x, y, src.at(x0 + x, y0 + y));
    return out;
}

bool regionIs(const Image& shot, const scene::Rect& r, const Image& picture) {
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x)
            if (shot.at(r.x + x, r.y + y) != picture.at(x, y))
                return false;
    return true;
}

void writePpm(const Image& img, const char* path) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << img.width << " " << img.height << "\n255\n";
    for (Rgb c : img.pixels) {
        const char px[3] = {static_cast<char>(red(c)), static_cast<char>(green(c)),
                            static_cast<char>(blue(c))};
        out.write(px, 3);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: win32_scene_check SHOT.xwd [CLIENT.ppm]\n", stderr);
        return 2;
    }
    const auto shot = readXwdFile(argv[1]);
    if (!shot) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const PictureSet pictures = drawPictures();

    std::vector<scene::SlotView> all;
    for (int k = 0; k <= FullBars; ++k)
        for (bool z : {false, true})
            all.push_back({z, k});
    bool distinct = true;
    for (std::size_t a = 0; a < all.size(); ++a)
        for (std::size_t b = a + 1; b < all.size(); ++b)
            if (scene::picture(pictures, all[a]) == scene::picture(pictures, all[b]))
                distinct = false;

    // Every place the client area could start; the first where the whole
    // area is the composed scene of the pictures its slots show.
    for (int dy = 0; dy + scene::Height <= shot->height; ++dy)
        for (int dx = 0; dx + scene::Width <= shot->width; ++dx) {
            if (shot->at(dx, dy) != scene::Sky)
                continue;
            const Image client = crop(*shot, dx, dy, scene::Width, scene::Height);
            scene::SlotViews views{};
            bool fits = true;
            for (int i = 0; i < N && fits; ++i) {
                fits = false;
                for (const scene::SlotView& v : all)
                    if (regionIs(client, scene::SlotRects[static_cast<std::size_t>(i)],
                                 scene::picture(pictures, v))) {
                        views[static_cast<std::size_t>(i)] = v;
                        fits = true;
                        break;
                    }
            }
            if (!fits)
                continue;
            const Image composed = scene::compose(pictures, views);
            int cue = -1;
            bool same = client == composed;
            for (int c = 0; c < N && !same; ++c) {
                Image withCue = composed;
                scene::drawCue(withCue, c);
                if (client == withCue) {
                    same = true;
                    cue = c;
                }
            }
            if (!same)
                continue;
            if (argc > 2)
                writePpm(client, argv[2]);
            int prisoner = -1;
            for (int i = 0; i < N; ++i)
                if (views[static_cast<std::size_t>(i)].prisoner)
                    prisoner = i;
            std::printf("offset %d %d\ncue %d\ndistinct %d\nprisoner %d\nbars", dx, dy, cue,
                        distinct ? 1 : 0, prisoner);
            for (const scene::SlotView& v : views)
                std::printf(" %d", v.bars);
            std::printf("\n");
            return 0;
        }
    std::fprintf(stderr, "no place in the %dx%d shot shows the composed scene\n", shot->width,
                 shot->height);
    return 1;
}
