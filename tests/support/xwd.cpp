// The xwd reader: a big-endian header, an optional colour map, then the pixel rows.
#include "support/xwd.h"

#include <cstdint>

namespace zdrhacek::support {

namespace {

// The bytes are joined most significant first, whatever the byte order of the machine that runs
// the test: 00 00 00 07 gives 7.
std::uint32_t be32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           p[3];
}

// Counts the zero bits below the mask's lowest set bit: 0x00ff00 gives 8. An empty mask would
// never show a set bit, so it ends the loop at once and gives 0.
int shiftOf(std::uint32_t mask) {
    int s = 0;
    while (mask && !(mask & 1u)) {
        mask >>= 1;
        ++s;
    }
    return s;
}

std::optional<Image> fail(std::string* why, std::string text) {
    if (why)
        *why = std::move(text);
    return std::nullopt;
}

} // namespace

std::optional<Image> readXwd(std::string_view data, std::string* why) {
    const auto* d = reinterpret_cast<const unsigned char*>(data.data());
    // This has to come before the first field(): the highest word read below is 19, at bytes 76 to
    // 79.
    if (data.size() < 100)
        return fail(why, "xwd: short file");
    auto field = [&](int i) { return be32(d + 4 * i); };
    const std::uint32_t headerSize = field(0), format = field(2), width = field(4),
                        height = field(5), byteOrder = field(7), bpp = field(11),
                        bytesPerLine = field(12), redMask = field(14), greenMask = field(15),
                        blueMask = field(16), ncolors = field(19);
    if (field(1) != 7 || format != 2 || (bpp != 32 && bpp != 24))
        return fail(why, "xwd: version " + std::to_string(field(1)) + " format " +
                             std::to_string(format) + " bpp " + std::to_string(bpp) +
                             ", not a 24- or 32-bit ZPixmap");
    // The file states its header's length itself, and a colour map entry takes 12 bytes: with a
    // header of 100 bytes and 256 colours the pixels start at 3172.
    const std::size_t start = headerSize + std::size_t{ncolors} * 12;
    if (data.size() < start + std::size_t{bytesPerLine} * height)
        return fail(why, "xwd: truncated pixels");
    Image img(static_cast<int>(width), static_cast<int>(height));
    const int bytes = static_cast<int>(bpp / 8);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            // Rows are bytesPerLine apart, not width * bytes, as a row may end in padding.
            const unsigned char* q =
                d + start + std::size_t{y} * bytesPerLine + std::size_t{x} * bytes;
            std::uint32_t p = 0;
            for (int b = 0; b < bytes; ++b) {
                const std::uint32_t byte = q[b];
                // With byteOrder 0 the bytes 56 34 12 make 0x123456; otherwise 12 34 56 do.
                p |= byteOrder == 0 ? byte << (8 * b) : byte << (8 * (bytes - 1 - b));
            }
            img.set(static_cast<int>(x), static_cast<int>(y),
                    rgb(static_cast<int>((p & redMask) >> shiftOf(redMask)),
                        static_cast<int>((p & greenMask) >> shiftOf(greenMask)),
                        static_cast<int>((p & blueMask) >> shiftOf(blueMask))));
        }
    return img;
}

} // namespace zdrhacek::support
