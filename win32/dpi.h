// Screen density for the Win32 windows: the integer scale of the pixel-art scene and frame sizes.
#pragma once

#include <windows.h>

namespace zdrhacek::win32 {

// The window's dots per inch; the screen's on systems without per-window DPI.
UINT windowDpi(HWND hwnd);
// The system's dots per inch: what GetSystemMetrics and SystemParametersInfo are scaled for.
UINT systemDpi();
// A system metric (GetSystemMetrics) for this DPI; the system DPI's where the system has no other.
int systemMetric(int index, UINT dpi);
// Screen pixels per design pixel: floor(dpi / 96), at least 1, so pictures stay sharp.
int scaleForDpi(UINT dpi);
// The outer size of a window with this style whose client area is w x h.
SIZE outerSize(int w, int h, DWORD style, DWORD exStyle, bool menu, UINT dpi);

} // namespace zdrhacek::win32
