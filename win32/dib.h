// The one bitmap layout the Win32 front end uses: 32 bits a pixel, rows from the top,
// 0x00RRGGBB in memory, as our Image keeps its pixels.
#pragma once

#include <windows.h>

namespace zdrhacek::win32 {

inline BITMAPINFO topDownDib(int width, int height) {
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = width;
    bmi.bmiHeader.biHeight = -height; // negative: top-down
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    return bmi;
}

} // namespace zdrhacek::win32
