// zdrhacek-ico: writes the program icon as a Windows icon file, for the resources of zdrhacek.exe.
//
//   zdrhacek-ico FILE   the icon at 16, 20, 24, 32, 40, 48, 64 and 256 px, the sizes Windows
//                       asks for from 96 to 192 dpi (see iconNearSize: 48 is the 16 px image
//                       x3, 64 and 256 the 32 px image x2 and x8, 20 the 16 px image with a
//                       2 px edge, 24 the 32 px image cropped by 4 px, 40 the 32 px image with
//                       a 4 px edge), each 8 bits per pixel with the icon's one palette and an
//                       empty mask, so that no pixel is transparent.
//   zdrhacek-ico --wizard FILE   the installer's welcome and finish picture, a 164 x 314
//                       bitmap: the 32 px icon x4 near the top, its edge carried on to
//                       every side, in the icon's palette.
//
// A build tool: the Windows build runs it on the build machine, so it links no toolkit.
#include "logic/pictures/pictures.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

using namespace zdrhacek;

namespace {

constexpr int Sizes[] = {16, 20, 24, 32, 40, 48, 64, 256};

void put16(std::vector<std::uint8_t>& out, unsigned v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xffffu);
    put16(out, v >> 16);
}

// One image as an icon resource stores it: a BITMAPINFOHEADER of twice the
// height (colour rows, then mask rows), the palette, the colour rows and the
// 1-bit mask, both bottom-up with rows padded to 4 bytes.
std::vector<std::uint8_t> iconImage(const IndexedImage& image) {
    const int w = image.width, h = image.height;
    const int colourStride = (w + 3) / 4 * 4;
    const int maskStride = (w + 31) / 32 * 4;
    std::vector<std::uint8_t> out;
    put32(out, 40); // biSize
    put32(out, static_cast<std::uint32_t>(w));
    put32(out, static_cast<std::uint32_t>(2 * h));
    put16(out, 1); // planes
    put16(out, 8); // bits per pixel
    put32(out, 0); // BI_RGB
    put32(out, static_cast<std::uint32_t>((colourStride + maskStride) * h));
    for (int i = 0; i < 4; ++i)
        put32(out, 0); // resolution, colours used (all 256), colours important
    for (const Rgb c : image.palette)
        put32(out, c & 0x00ffffffu); // blue, green, red, 0
    for (int y = h - 1; y >= 0; --y) {
        const auto row = image.indices.begin() + static_cast<std::ptrdiff_t>(y) * w;
        out.insert(out.end(), row, row + w);
        out.insert(out.end(), static_cast<std::size_t>(colourStride - w), 0);
    }
    out.insert(out.end(), static_cast<std::size_t>(maskStride) * h, 0); // all opaque
    return out;
}

// The installer's picture as a bitmap file: file header, info header,
// palette, and the rows bottom-up (164 bytes wide, already a multiple of 4).
std::vector<std::uint8_t> wizardBitmap(const PictureSet& set) {
    constexpr int W = 164, H = 314, Factor = 4, Top = 40;
    const IndexedImage icon = iconAtSize(set, 32);
    const int left = (W - icon.width * Factor) / 2;
    auto at = [&](int x, int y) {
        const int ix = std::clamp((x - left) / Factor - (x < left), 0, icon.width - 1);
        const int iy = std::clamp((y - Top) / Factor - (y < Top), 0, icon.height - 1);
        return icon.indices[static_cast<std::size_t>(iy * icon.width + ix)];
    };
    constexpr std::uint32_t headers = 14 + 40 + 256 * 4;
    std::vector<std::uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    put32(out, headers + W * H);
    put32(out, 0); // reserved
    put32(out, headers);
    put32(out, 40);
    put32(out, W);
    put32(out, H); // bottom-up
    put16(out, 1);
    put16(out, 8);
    for (int i = 0; i < 6; ++i)
        put32(out, 0); // BI_RGB, size, resolution, all 256 colours
    for (const Rgb c : icon.palette)
        put32(out, c & 0x00ffffffu);
    for (int y = H - 1; y >= 0; --y)
        for (int x = 0; x < W; ++x)
            out.push_back(at(x, y));
    return out;
}

bool write(const char* path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* f = std::fopen(path, "wb");
    const bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if ((f && std::fclose(f) != 0) || !ok) {
        std::fprintf(stderr, "zdrhacek-ico: cannot write %s\n", path);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const PictureSet set = drawPictures();
    if (argc == 3 && std::string_view(argv[1]) == "--wizard")
        return write(argv[2], wizardBitmap(set)) ? 0 : 1;
    if (argc != 2) {
        std::fprintf(stderr, "usage: zdrhacek-ico FILE | --wizard FILE\n");
        return 2;
    }
    std::vector<std::vector<std::uint8_t>> images;
    for (int size : Sizes)
        images.push_back(iconImage(iconNearSize(set, size)));

    std::vector<std::uint8_t> file;
    put16(file, 0); // reserved
    put16(file, 1); // an icon, not a cursor
    put16(file, static_cast<unsigned>(images.size()));
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        const int size = Sizes[i];
        file.push_back(static_cast<std::uint8_t>(size == 256 ? 0 : size)); // 0 means 256
        file.push_back(static_cast<std::uint8_t>(size == 256 ? 0 : size));
        file.push_back(0); // palette entries: 0 for 256
        file.push_back(0);
        put16(file, 1); // planes
        put16(file, 8); // bits per pixel
        put32(file, static_cast<std::uint32_t>(images[i].size()));
        put32(file, offset);
        offset += static_cast<std::uint32_t>(images[i].size());
    }
    for (const auto& image : images)
        file.insert(file.end(), image.begin(), image.end());

    return write(argv[1], file) ? 0 : 1;
}
