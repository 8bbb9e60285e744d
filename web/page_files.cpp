// zdrhacek-page-files: writes the page's files from page.html and the
// program's own pictures, as a build tool run under node.
//
//   zdrhacek-page-files single SHELL CSS START OUT
//       the single file's shell (Emscripten puts the game's script in it):
//       the style sheet and the start script inline, the 32 px icon as a PNG
//       data address, so that the page carries everything and asks no server
//       for anything.
//   zdrhacek-page-files hosted SHELL DIR
//       the hosted folder's index.html (style sheet, start script and manifest
//       as files beside it), manifest.webmanifest and its icons: 192 and 512 px,
//       and a maskable 512 px one with the picture inside the circle that a
//       home screen's mask keeps.
#include "logic/game/texts.h"
#include "logic/pictures/embedded.h"
#include "logic/pictures/pictures.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

using namespace zdrhacek;

namespace {

// The page's colours: the desktop behind the window (also the maskable icon's
// margin and the splash screen's background) and the window's caption.
constexpr std::string_view DesktopColour = "#3a6ea5";
constexpr Rgb DesktopRgb = rgb(0x3a, 0x6e, 0xa5);
constexpr std::string_view CaptionColour = "#1b4a94";

std::uint32_t crc32(const std::uint8_t* data, std::size_t n, std::uint32_t crc = 0) {
    crc = ~crc;
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void putBig32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void chunk(std::vector<std::uint8_t>& png, const char* type,
           const std::vector<std::uint8_t>& data) {
    putBig32(png, static_cast<std::uint32_t>(data.size()));
    std::vector<std::uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    png.insert(png.end(), body.begin(), body.end());
    putBig32(png, crc32(body.data(), body.size()));
}

// Deflate (RFC 1951) in one block with the fixed Huffman codes, whose only
// matches are runs of one byte (distance 1). The filtered rows of an icon
// enlarged by whole factors are nearly all such runs: 512 px comes to a few KB.
class Deflater {
public:
    std::vector<std::uint8_t> compress(const std::vector<std::uint8_t>& data) {
        bits(1, 1); // the last block
        bits(1, 2); // fixed codes
        for (std::size_t at = 0; at < data.size();) {
            literal(data[at]);
            std::size_t run = 0;
            while (at + 1 + run < data.size() && data[at + 1 + run] == data[at] && run < 258)
                ++run;
            if (run >= 3) {
                match(static_cast<int>(run));
            } else {
                run = 0;
            }
            at += 1 + run;
        }
        symbol(256); // end of block
        if (used_ > 0)
            out_.push_back(static_cast<std::uint8_t>(pending_));
        return std::move(out_);
    }

private:
    // Extra bits and numbers: least significant bit first.
    void bits(std::uint32_t value, int count) {
        for (int i = 0; i < count; ++i) {
            pending_ |= ((value >> i) & 1u) << used_;
            if (++used_ == 8) {
                out_.push_back(static_cast<std::uint8_t>(pending_));
                pending_ = 0;
                used_ = 0;
            }
        }
    }
    // Huffman codes: most significant bit first.
    void code(std::uint32_t value, int length) {
        for (int i = length - 1; i >= 0; --i)
            bits((value >> i) & 1u, 1);
    }
    void symbol(int s) {
        if (s < 144)
            code(0x30 + s, 8);
        else if (s < 256)
            code(0x190 + s - 144, 9);
        else if (s < 280)
            code(s - 256, 7);
        else
            code(0xc0 + s - 280, 8);
    }
    void literal(std::uint8_t byte) { symbol(byte); }
    // A copy of the byte before, `length` (3 to 258) times.
    void match(int length) {
        static constexpr int Base[] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                       15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                       67, 83, 99, 115, 131, 163, 195, 227, 258};
        static constexpr int Extra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                        2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
        int i = 28;
        while (Base[i] > length)
            --i;
        symbol(257 + i);
        bits(static_cast<std::uint32_t>(length - Base[i]), Extra[i]);
        code(0, 5); // distance 1
    }

    std::vector<std::uint8_t> out_;
    std::uint32_t pending_ = 0;
    int used_ = 0;
};

// An 8-bit RGB PNG. A row equal to the one above is filtered Up (all zeros),
// any other Sub (a run of one colour is zeros after its first pixel).
std::vector<std::uint8_t> png(const Image& image) {
    std::vector<std::uint8_t> raw;
    const auto byteAt = [&](int x, int y, int channel) {
        const Rgb c = image.at(x, y);
        return static_cast<std::uint8_t>(channel == 0 ? red(c) : channel == 1 ? green(c) : blue(c));
    };
    for (int y = 0; y < image.height; ++y) {
        const bool sameAsAbove =
            y > 0 &&
            std::equal(image.pixels.begin() + static_cast<std::ptrdiff_t>(y) * image.width,
                       image.pixels.begin() + static_cast<std::ptrdiff_t>(y + 1) * image.width,
                       image.pixels.begin() + static_cast<std::ptrdiff_t>(y - 1) * image.width);
        raw.push_back(sameAsAbove ? 2 : 1);
        for (int x = 0; x < image.width; ++x)
            for (int channel = 0; channel < 3; ++channel)
                raw.push_back(sameAsAbove ? 0
                                          : static_cast<std::uint8_t>(
                                                byteAt(x, y, channel) -
                                                (x > 0 ? byteAt(x - 1, y, channel) : 0)));
    }
    std::vector<std::uint8_t> z = {0x78, 0x01};
    const std::vector<std::uint8_t> deflated = Deflater().compress(raw);
    z.insert(z.end(), deflated.begin(), deflated.end());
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
    header.insert(header.end(),
                  {8, 2, 0, 0, 0}); // 8 bits, RGB, deflate, filters per row, no interlace
    chunk(out, "IHDR", header);
    chunk(out, "IDAT", z);
    chunk(out, "IEND", {});
    return out;
}

std::string base64(const std::vector<std::uint8_t>& data) {
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < data.size(); i += 3) {
        const std::uint32_t v = (data[i] << 16) | (i + 1 < data.size() ? data[i + 1] << 8 : 0) |
                                (i + 2 < data.size() ? data[i + 2] : 0);
        out += digits[(v >> 18) & 63];
        out += digits[(v >> 12) & 63];
        out += i + 1 < data.size() ? digits[(v >> 6) & 63] : '=';
        out += i + 2 < data.size() ? digits[v & 63] : '=';
    }
    return out;
}

bool readFile(const char* path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in)
        std::fprintf(stderr, "zdrhacek-page-files: cannot read %s\n", path);
    return static_cast<bool>(in);
}

bool writeFile(const std::string& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out)
        std::fprintf(stderr, "zdrhacek-page-files: cannot write %s\n", path.c_str());
    return static_cast<bool>(out);
}

bool writePng(const std::string& path, const Image& image) {
    const std::vector<std::uint8_t> bytes = png(image);
    return writeFile(path,
                     std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// page.html with its markers filled in; false (and a message) if one is missing.
bool fill(std::string& shell, std::string_view marker, std::string_view text) {
    const std::size_t at = shell.find(marker);
    if (at == std::string::npos) {
        std::fprintf(stderr, "zdrhacek-page-files: no %.*s in the shell\n",
                     static_cast<int>(marker.size()), marker.data());
        return false;
    }
    shell.replace(at, marker.size(), text);
    return true;
}

std::string iconLink() {
    return "<link rel=\"icon\" href=\"data:image/png;base64," +
           base64(png(embeddedPictures().icon32.toRgb())) + "\">";
}

int single(const char* shellPath, const char* cssPath, const char* startPath, const char* outPath) {
    std::string shell, css, start;
    if (!readFile(shellPath, shell) || !readFile(cssPath, css) || !readFile(startPath, start))
        return 1;
    const std::string head = iconLink() + "\n<style>\n" + css + "</style>";
    // The game's script (wasm inside) waits in a template until the start script has checked the
    // browser.
    const std::string body =
        "<template id=\"game-script\">{{{ SCRIPT }}}</template>\n<script>\n" + start + "</script>";
    if (!fill(shell, "@PAGE_TITLE@", texts::Title) || !fill(shell, "@PAGE_HEAD@", head) ||
        !fill(shell, "@PAGE_START@", body))
        return 1;
    return writeFile(outPath, shell) ? 0 : 1;
}

int hosted(const char* shellPath, const std::string& dir) {
    std::string shell;
    if (!readFile(shellPath, shell))
        return 1;
    const std::string head =
        iconLink() + "\n<link rel=\"manifest\" href=\"manifest.webmanifest\">\n" +
        "<meta name=\"theme-color\" content=\"" + std::string(CaptionColour) + "\">\n" +
        "<link rel=\"stylesheet\" href=\"page.css\">\n" +
        // The game's script and wasm are asked for one after the other (start.js,
        // zdrhacek.js, the wasm); fetched while the page is read, they are there sooner.
        "<link rel=\"preload\" href=\"zdrhacek.js\" as=\"script\">\n" +
        "<link rel=\"preload\" href=\"zdrhacek.wasm\" as=\"fetch\" crossorigin>";
    if (!fill(shell, "@PAGE_TITLE@", texts::Title) || !fill(shell, "@PAGE_HEAD@", head) ||
        !fill(shell, "@PAGE_START@", "<script src=\"start.js\"></script>"))
        return 1;

    const PictureSet pictures = embeddedPictures();
    // A maskable icon's picture must lie inside the circle of 4/5 of its size
    // around the middle: a square of 9/16 of the side (288 of 512) does.
    constexpr int MaskableSize = 512, MaskableFactor = 9;
    Image maskable(MaskableSize, MaskableSize, DesktopRgb);
    const Image inner = pictures.icon32.toRgb().enlarged(MaskableFactor);
    maskable.blit(inner, (MaskableSize - inner.width) / 2, (MaskableSize - inner.height) / 2);

    const std::string manifest =
        std::string("{\n") + "  \"name\": \"" + std::string(texts::Title) + "\",\n" +
        "  \"short_name\": \"Zdrháček\",\n" + "  \"lang\": \"cs\",\n" +
        "  \"start_url\": \"./\",\n" + "  \"scope\": \"./\",\n" +
        "  \"display\": \"standalone\",\n" + "  \"background_color\": \"" +
        std::string(DesktopColour) + "\",\n" + "  \"theme_color\": \"" +
        std::string(CaptionColour) + "\",\n" + "  \"icons\": [\n" +
        "    { \"src\": \"icon-192.png\", \"sizes\": \"192x192\", \"type\": \"image/png\" },\n" +
        "    { \"src\": \"icon-512.png\", \"sizes\": \"512x512\", \"type\": \"image/png\" },\n" +
        "    { \"src\": \"icon-maskable-512.png\", \"sizes\": \"512x512\", \"type\": "
        "\"image/png\", \"purpose\": \"maskable\" }\n" +
        "  ]\n}\n";
    const bool ok = writeFile(dir + "/index.html", shell) &&
                    writeFile(dir + "/manifest.webmanifest", manifest) &&
                    writePng(dir + "/icon-192.png", iconAtSize(pictures, 192).toRgb()) &&
                    writePng(dir + "/icon-512.png", iconAtSize(pictures, 512).toRgb()) &&
                    writePng(dir + "/icon-maskable-512.png", maskable);
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    const std::string_view mode = argc > 1 ? argv[1] : "";
    if (mode == "single" && argc == 6)
        return single(argv[2], argv[3], argv[4], argv[5]);
    if (mode == "hosted" && argc == 4)
        return hosted(argv[2], argv[3]);
    std::fprintf(stderr, "usage: zdrhacek-page-files single SHELL CSS START OUT\n"
                         "       zdrhacek-page-files hosted SHELL DIR\n");
    return 2;
}
