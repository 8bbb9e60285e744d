// Builds an icon from a paletted image: a 32-bit colour bitmap and an all-opaque mask.
#include "win32/icon.h"

#include "win32/dib.h"

#include <vector>

namespace zdrhacek::win32 {

HICON makeIcon(const IndexedImage& image) {
    if (image.width <= 0 || image.height <= 0)
        return nullptr;
    const Image rgb = image.toRgb();

    const BITMAPINFO bmi = topDownDib(rgb.width, rgb.height);
    void* bits = nullptr;
    HBITMAP colour = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!colour)
        return nullptr;
    // No pixel is transparent: with an all-zero AND mask the alpha byte must not
    // be taken for transparency either, so it is cleared.
    auto* out = static_cast<std::uint32_t*>(bits);
    for (std::size_t i = 0; i < rgb.pixels.size(); ++i)
        out[i] = rgb.pixels[i] & 0x00ffffffu;

    const int stride = ((rgb.width + 15) / 16) * 2; // monochrome rows are WORD-aligned
    std::vector<std::uint8_t> zeros(static_cast<std::size_t>(stride) * rgb.height, 0);
    HBITMAP mask = CreateBitmap(rgb.width, rgb.height, 1, 1, zeros.data());

    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmColor = colour;
    info.hbmMask = mask;
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(colour);
    DeleteObject(mask);
    return icon;
}

} // namespace zdrhacek::win32
