// An assistive technology's view of the running zdrhacek.exe, from another process: finds the
// game's main window, takes its client area's IAccessible (AccessibleObjectFromWindow, as
// screen readers do) and prints each slot's name, role, description and place.
//
//   win32_accessible_client.exe   one line per slot: "slot I ROLE NAME|DESCRIPTION|X Y W H",
//                                 with X Y W H in the client area's pixels; exit status 1 when
//                                 the window or its accessible object cannot be had, or it
//                                 does not hold 16 push buttons.
// (The IID comes from __uuidof: MinGW's import library resolves IID_IAccessible to a thunk.)

#include <windows.h>

#include <oleacc.h>

#include <cstdio>
#include <string>

namespace {

std::string utf8(BSTR s) {
    if (!s)
        return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, s, -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n > 0 ? n - 1 : 0), '\0');
    if (n > 1)
        WideCharToMultiByte(CP_UTF8, 0, s, -1, out.data(), n, nullptr, nullptr);
    return out;
}

int fail(const char* what) {
    std::fprintf(stderr, "accessible client: %s\n", what);
    return 1;
}

} // namespace

int main() {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    HWND hwnd = FindWindowW(L"ZdrhacekMainWindow", nullptr);
    if (!hwnd)
        return fail("no main window of the game");
    IAccessible* scene = nullptr;
    const HRESULT hr =
        AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                   reinterpret_cast<void**>(&scene));
    if (FAILED(hr) || !scene) {
        std::fprintf(stderr, "accessible client: AccessibleObjectFromWindow: 0x%08lx\n",
                     static_cast<unsigned long>(hr));
        return 1;
    }
    long children = 0;
    scene->get_accChildCount(&children);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    int buttons = 0;
    for (long i = 1; i <= children; ++i) {
        VARIANT child;
        VariantInit(&child);
        child.vt = VT_I4;
        child.lVal = i;
        BSTR name = nullptr, description = nullptr;
        VARIANT role;
        VariantInit(&role);
        scene->get_accName(child, &name);
        scene->get_accDescription(child, &description);
        scene->get_accRole(child, &role);
        long x = 0, y = 0, w = 0, h = 0;
        scene->accLocation(&x, &y, &w, &h, child);
        const bool button = role.vt == VT_I4 && role.lVal == ROLE_SYSTEM_PUSHBUTTON;
        buttons += button;
        std::printf("slot %ld %s %s|%s|%ld %ld %ld %ld\n", i - 1, button ? "button" : "other",
                    utf8(name).c_str(), utf8(description).c_str(), x - origin.x, y - origin.y, w,
                    h);
        SysFreeString(name);
        SysFreeString(description);
    }
    scene->Release();
    CoUninitialize();
    if (children != 16 || buttons != 16)
        return fail("the scene does not hold 16 push buttons");
    return 0;
}
