// Per-window DPI where the system has it (looked up at run time), the screen's DPI elsewhere.
#include "win32/dpi.h"

#include <cstring>

namespace zdrhacek::win32 {

namespace {
// Returns null when user32.dll does not export the name, so each caller tests the pointer before
// use and has an older call to fall back on.
template <typename Fn> Fn user32(const char* name) {
    FARPROC p = GetProcAddress(GetModuleHandleW(L"user32.dll"), name);
    Fn fn = nullptr;
    static_assert(sizeof fn == sizeof p);
    // The bits are copied because FARPROC and Fn are unrelated function pointer types; the
    // assertion above guarantees equal sizes.
    std::memcpy(&fn, &p, sizeof fn);
    return fn;
}
} // namespace

UINT windowDpi(HWND hwnd) {
    // Static, so the lookup runs once and a null result is remembered too.
    static const auto getDpiForWindow = user32<UINT(WINAPI*)(HWND)>("GetDpiForWindow");
    // A zero DPI means the call failed, and the screen's device context answers instead.
    if (getDpiForWindow)
        if (const UINT dpi = getDpiForWindow(hwnd))
            return dpi;
    HDC dc = GetDC(hwnd);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSX);
    ReleaseDC(hwnd, dc);
    return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

UINT systemDpi() {
    static const auto getDpiForSystem = user32<UINT(WINAPI*)()>("GetDpiForSystem");
    if (getDpiForSystem)
        if (const UINT dpi = getDpiForSystem())
            return dpi;
    HDC dc = GetDC(nullptr);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

int systemMetric(int index, UINT dpi) {
    static const auto forDpi = user32<int(WINAPI*)(int, UINT)>("GetSystemMetricsForDpi");
    if (forDpi)
        return forDpi(index, dpi);
    // GetSystemMetrics answers for the system DPI, so that is the divisor; systemDpi() never
    // returns 0. A metric of 16 at 96 DPI becomes 16 * 144 / 96 = 24 at 144.
    return MulDiv(GetSystemMetrics(index), static_cast<int>(dpi), static_cast<int>(systemDpi()));
}

SIZE outerSize(int w, int h, DWORD style, DWORD exStyle, bool menu, UINT dpi) {
    static const auto adjustForDpi =
        user32<BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT)>("AdjustWindowRectExForDpi");
    RECT r{0, 0, w, h};
    if (!adjustForDpi || !adjustForDpi(&r, style, menu, exStyle, dpi))
        AdjustWindowRectEx(&r, style, menu, exStyle);
    // The adjustment moves left and top below zero, so the size is the difference of the edges.
    return {r.right - r.left, r.bottom - r.top};
}

} // namespace zdrhacek::win32
