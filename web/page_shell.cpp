// zdrhacek-page-shell IN OUT: writes the page's HTML shell with the program's
// 32 px icon inside it, as a PNG data address in place of @PAGE_ICON@, so that
// the page carries its own icon and the browser asks no server for one.
//
// A build tool, run under node while the page is built.
#include "logic/pictures/embedded.h"
#include "logic/pictures/pictures.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace zdrhacek;

namespace {

// The CRC-32 that PNG uses, bit by bit. The value is inverted on entry and on return, so an
// earlier result passed as crc carries the sum on over further data.
std::uint32_t crc32(const std::uint8_t* data, std::size_t n, std::uint32_t crc = 0) {
    crc = ~crc;
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= data[i];
        // 0 - (crc & 1) is all ones when the low bit is set and 0 otherwise, so the polynomial is
        // applied only for a set bit.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// PNG's numbers and the zlib checksum have their highest byte first: 32 is written as 00 00 00 20.
void putBig32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The length counts the data alone, while the checksum covers the four type letters too. An empty
// chunk such as IEND thus has length 0 but still a checksum.
void chunk(std::vector<std::uint8_t>& png, const char* type, const std::vector<std::uint8_t>& data) {
    putBig32(png, static_cast<std::uint32_t>(data.size()));
    std::vector<std::uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    png.insert(png.end(), body.begin(), body.end());
    putBig32(png, crc32(body.data(), body.size()));
}

// An 8-bit RGB PNG, its pixels in stored (uncompressed) deflate blocks: an
// icon of 32 x 32 pixels is about 3 KB either way.
std::vector<std::uint8_t> png(const Image& image) {
    // Each row is a filter byte and three bytes per pixel: 32 x 32 pixels make 32 * 97 = 3104
    // bytes.
    std::vector<std::uint8_t> raw;
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(0); // no filter
        for (int x = 0; x < image.width; ++x) {
            const Rgb c = image.pixels[static_cast<std::size_t>(y) * image.width + x];
            raw.push_back(static_cast<std::uint8_t>(red(c)));
            raw.push_back(static_cast<std::uint8_t>(green(c)));
            raw.push_back(static_cast<std::uint8_t>(blue(c)));
        }
    }
    // PNG wants the deflate data wrapped as a zlib stream: this header, the blocks, then the
    // checksum of the raw bytes.
    std::vector<std::uint8_t> z = {0x78, 0x01};
    // A stored block holds at most 65535 bytes. The test for at == 0 lets empty input through
    // once, for the final block that deflate needs; the break below then ends the loop.
    for (std::size_t at = 0; at < raw.size() || at == 0;) {
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
        // 1 marks the last block. Its length follows, low byte first, and then the length's
        // complement: 3104 is 20 0c, then df f3.
        z.push_back(at + n == raw.size() ? 1 : 0);
        z.push_back(static_cast<std::uint8_t>(n));
        z.push_back(static_cast<std::uint8_t>(n >> 8));
        z.push_back(static_cast<std::uint8_t>(~n));
        z.push_back(static_cast<std::uint8_t>(~n >> 8));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                 raw.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
        if (n == 0)
            break;
    }
    // Reducing at each step keeps both sums below 65521, so b fits the upper 16 bits.
    std::uint32_t a = 1, b = 0; // Adler-32
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    putBig32(z, (b << 16) | a);

    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> header;
    putBig32(header, static_cast<std::uint32_t>(image.width));
    putBig32(header, static_cast<std::uint32_t>(image.height));
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8 bits, RGB, deflate, no filter, no interlace
    chunk(out, "IHDR", header);
    chunk(out, "IDAT", z);
    chunk(out, "IEND", {});
    return out;
}

std::string base64(const std::vector<std::uint8_t>& data) {
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < data.size(); i += 3) {
        // Missing bytes at the end count as 0, and '=' stands for the digits they would have
        // filled: the single byte 0x4d becomes "TQ==".
        const std::uint32_t v = (data[i] << 16) | (i + 1 < data.size() ? data[i + 1] << 8 : 0) |
                                (i + 2 < data.size() ? data[i + 2] : 0);
        out += digits[(v >> 18) & 63];
        out += digits[(v >> 12) & 63];
        out += i + 1 < data.size() ? digits[(v >> 6) & 63] : '=';
        out += i + 2 < data.size() ? digits[v & 63] : '=';
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zdrhacek-page-shell IN OUT\n");
        return 2;
    }
    // Binary mode, here and for the output, leaves the shell's line ends as they are.
    std::ifstream in(argv[1], std::ios::binary);
    std::string shell((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string marker = "@PAGE_ICON@";
    const std::size_t at = shell.find(marker);
    // An input that could not be opened ends here too, with the same message, before the output is
    // touched.
    if (!in || at == std::string::npos) {
        std::fprintf(stderr, "zdrhacek-page-shell: no %s in %s\n", marker.c_str(), argv[1]);
        return 1;
    }
    // Only the first marker is replaced.
    shell.replace(at, marker.size(), "data:image/png;base64," + base64(png(embeddedPictures().icon32.toRgb())));
    std::ofstream out(argv[2], std::ios::binary);
    out << shell;
    // An output that could not be opened is noticed here as well, since its stream stays failed.
    if (!out) {
        std::fprintf(stderr, "zdrhacek-page-shell: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
