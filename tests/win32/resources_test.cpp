// zdrhacek.exe's resources, read from the file: the program icon at each size to the pixel,
// an icon group for Explorer, and every resource in Czech.
#include "logic/pictures/pictures.h"
#include "win32/resources.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace zdrhacek::win32 {
namespace {

// Opens the executable as data and checks the resources stored in it, without running any of its
// code. The fixture maps the file before each test and releases it afterwards; the module handle
// is all the tests share. The icon test reads the group directory for the sizes, then compares
// each one, painted through GDI, with the picture drawn by the program's own code. The other two
// walk the tree of types, names and languages, and search the manifest's text.
constexpr LANGID Czech = MAKELANGID(LANG_CZECH, SUBLANG_DEFAULT);

// The game's executable as a resource file (ZDRHACEK_EXE names it).
class ExeResources : public ::testing::Test {
protected:
    void SetUp() override {
        const char* path = std::getenv("ZDRHACEK_EXE");
        ASSERT_NE(path, nullptr) << "set ZDRHACEK_EXE to zdrhacek.exe";
        const std::string p(path);
        module = LoadLibraryExW(std::wstring(p.begin(), p.end()).c_str(), nullptr,
                                LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(module, nullptr) << p;
    }
    void TearDown() override {
        // GoogleTest calls TearDown even when an ASSERT in SetUp has failed, so the handle may
        // still be null here.
        if (module)
            FreeLibrary(module);
    }
    HMODULE module = nullptr;
};

// The icon drawn at its size over magenta, which a transparent pixel would let through.
Image drawn(HICON icon, int size) {
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = size;
    // A negative height puts the top row first in memory, so index 0 is the top-left pixel.
    bmi.bmiHeader.biHeight = -size;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bmp = CreateDIBSection(dc, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bmp);
    auto* p = static_cast<std::uint32_t*>(bits);
    std::fill(p, p + size * size, 0x00ff00ffu);
    DrawIconEx(dc, 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
    // GDI may batch its drawing; flush it before reading the bitmap's memory directly.
    GdiFlush();
    Image out(size, size);
    // The top byte is forced to 0xff so that only colour counts: untouched magenta 0x00ff00ff
    // becomes 0xffff00ff. The copy must come before DeleteObject, which frees the memory behind
    // `p`.
    for (std::size_t i = 0; i < out.pixels.size(); ++i)
        out.pixels[i] = p[i] | 0xff000000u;
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
    return out;
}

TEST_F(ExeResources, TheIconGroupHoldsTheDrawnIconAtEverySize) {
    HRSRC group = FindResourceExW(module, RT_GROUP_ICON, MAKEINTRESOURCEW(ZDRHACEK_ICON), Czech);
    ASSERT_NE(group, nullptr) << "an icon group, in Czech";
    // The group's directory: a 6-byte header, then 14 bytes per image.
    const auto* dir = static_cast<const BYTE*>(LockResource(LoadResource(module, group)));
    ASSERT_NE(dir, nullptr);
    // Little-endian 16-bit count at offset 4: bytes 8, 0 give 8 images.
    const int count = dir[4] | dir[5] << 8;
    std::vector<int> sizes;
    for (int i = 0; i < count; ++i) {
        const BYTE* e = dir + 6 + 14 * i;
        // The width is a single byte, which cannot hold 256, so 0 stands for it.
        sizes.push_back(e[0] == 0 ? 256 : e[0]);
        EXPECT_EQ(e[6] | e[7] << 8, 8) << "8 bits per pixel, the icon's own palette";
    }
    // Every size Windows asks for from 96 to 192 dpi: 16, 20, 24, 32, 40, 48, 64.
    EXPECT_EQ(sizes, (std::vector<int>{16, 20, 24, 32, 40, 48, 64, 256}));

    const PictureSet pictures = drawPictures();
    for (int size : sizes) {
        HICON icon = static_cast<HICON>(
            LoadImageW(module, MAKEINTRESOURCEW(ZDRHACEK_ICON), IMAGE_ICON, size, size, 0));
        ASSERT_NE(icon, nullptr) << size;
        const Image want = iconNearSize(pictures, size).toRgb();
        const Image got = drawn(icon, size);
        // Counting the differences gives one failure per size instead of one per pixel.
        int wrong = 0;
        for (std::size_t i = 0; i < want.pixels.size(); ++i)
            wrong += got.pixels[i] != want.pixels[i];
        EXPECT_EQ(wrong, 0) << size << " px: pixels that differ from the drawn icon";
        // Loaded without LR_SHARED, so the icon belongs to the test.
        DestroyIcon(icon);
    }
}

TEST_F(ExeResources, EveryResourceIsCzech) {
    // Filled through the callbacks' LONG_PTR argument, since lambdas passed as C callbacks cannot
    // capture. `types` gets one entry per type, `languages` one per language of each named
    // resource.
    struct Found {
        std::vector<std::wstring> types;
        std::vector<LANGID> languages;
    } found;
    // A predefined type is a number in pointer form, not a string's address, so RT_ICON becomes
    // "3".
    auto typeName = [](LPCWSTR t) {
        return IS_INTRESOURCE(t) ? std::to_wstring(reinterpret_cast<ULONG_PTR>(t))
                                 : std::wstring(t);
    };
    EnumResourceTypesW(
        module,
        [](HMODULE m, LPWSTR type, LONG_PTR p) -> BOOL {
            EnumResourceNamesW(
                m, type,
                [](HMODULE m2, LPCWSTR type2, LPWSTR name, LONG_PTR p2) -> BOOL {
                    EnumResourceLanguagesW(
                        m2, type2, name,
                        [](HMODULE, LPCWSTR, LPCWSTR, WORD lang, LONG_PTR p3) -> BOOL {
                            reinterpret_cast<Found*>(p3)->languages.push_back(lang);
                            // TRUE keeps the enumeration going; FALSE would end it early and leave
                            // resources unchecked.
                            return TRUE;
                        },
                        p2);
                    return TRUE;
                },
                p);
            reinterpret_cast<Found*>(p)->types.push_back(
                IS_INTRESOURCE(type) ? std::to_wstring(reinterpret_cast<ULONG_PTR>(type))
                                     : std::wstring(type));
            return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&found));
    // Icons (3), icon group (14), version (16) and manifest (24).
    for (LPCWSTR t : {RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST})
        EXPECT_NE(std::find(found.types.begin(), found.types.end(), typeName(t)), found.types.end())
            << "resource type " << reinterpret_cast<ULONG_PTR>(t);
    // Without this, an enumeration that found nothing would pass the loop below.
    ASSERT_FALSE(found.languages.empty());
    for (LANGID lang : found.languages)
        EXPECT_EQ(lang, Czech) << std::hex << lang;
}

// The manifest asks for the invoker's own rights: no elevation prompt, no virtualisation.
TEST_F(ExeResources, TheManifestRunsTheGameAsItsInvoker) {
    // Windows takes an executable's process manifest from ID 1.
    HRSRC found = FindResourceExW(module, RT_MANIFEST, MAKEINTRESOURCEW(1), Czech);
    ASSERT_NE(found, nullptr);
    const auto* data = static_cast<const char*>(LockResource(LoadResource(module, found)));
    ASSERT_NE(data, nullptr);
    // Resource data need not end in a null, so the length comes from SizeofResource.
    const std::string manifest(data, SizeofResource(module, found));
    // This is a match on exact text: another attribute order, spacing or quote style in the
    // manifest fails it.
    EXPECT_NE(manifest.find("<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>"),
              std::string::npos)
        << manifest;
}

} // namespace
} // namespace zdrhacek::win32
