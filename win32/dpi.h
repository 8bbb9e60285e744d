// Screen density for the Win32 windows: system metrics and frame sizes.
#pragma once

#include <windows.h>

namespace zdrhacek::win32 {

// The window's dots per inch; the screen's on systems without per-window DPI.
UINT windowDpi(HWND hwnd);
// The system's dots per inch: what GetSystemMetrics and SystemParametersInfo are scaled for.
UINT systemDpi();
// A system metric (GetSystemMetrics) for this DPI; the system DPI's where the system has no other.
int systemMetric(int index, UINT dpi);
// The outer size of a window with this style whose client area is w x h.
SIZE outerSize(int w, int h, DWORD style, DWORD exStyle, bool menu, UINT dpi);

} // namespace zdrhacek::win32
