// zdrhacek-picture-tables FILE.cpp: draws the picture set and writes it as C++ constant tables.
//
// The build runs this and compiles FILE.cpp into the game, so that the game
// shows exactly what drawPictures() draws without drawing at start-up
// (embedded.h reads the tables back).
#include "logic/pictures/pictures.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace zdrhacek;

namespace {

struct Values {
    std::string name;
    int width, height;
    std::vector<unsigned> values;
};

Values table(std::string name, const Image& img) {
    return {std::move(name), img.width, img.height, {img.pixels.begin(), img.pixels.end()}};
}

Values table(std::string name, const IndexedImage& img) {
    return {std::move(name), img.width, img.height, {img.indices.begin(), img.indices.end()}};
}

bool write(std::FILE* f, const Values& t, const char* type, const char* format) {
    std::fprintf(f, "constexpr %s %s[] = {", type, t.name.c_str());
    for (std::size_t i = 0; i < t.values.size(); ++i) {
        std::fputs(i == 0 ? "\n    " : i % 12 ? ", " : ",\n    ", f);
        std::fprintf(f, format, t.values[i]);
    }
    return std::fprintf(f, "};\n\n") > 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: zdrhacek-picture-tables FILE.cpp\n", stderr);
        return 2;
    }
    const PictureSet set = drawPictures();
    std::vector<Values> images;
    for (std::size_t k = 0; k < set.windows.size(); ++k)
        images.push_back(table("window" + std::to_string(k), set.windows[k]));
    for (std::size_t k = 0; k < set.prisoner.size(); ++k)
        images.push_back(table("prisoner" + std::to_string(k), set.prisoner[k]));
    images.push_back(table("gate", set.gate));
    images.push_back(table("photo", set.photo));
    const Values icon16 = table("icon16", set.icon16), icon32 = table("icon32", set.icon32);
    const Values palette{"palette", 256, 1, {set.icon16.palette.begin(), set.icon16.palette.end()}};

    const std::string path = argv[1], temporary = path + ".part";
    std::FILE* f = std::fopen(temporary.c_str(), "w");
    if (!f) {
        std::perror(temporary.c_str());
        return 1;
    }
    bool ok = std::fputs("// Written by zdrhacek-picture-tables from drawPictures(): do not edit.\n"
                         "#include \"logic/pictures/embedded.h\"\n\n#include <iterator>\n\n"
                         "namespace zdrhacek::embedded {\nnamespace {\n\n",
                         f) >= 0;
    for (const Values& t : images)
        ok = write(f, t, "Rgb", "0x%08xu") && ok;
    ok = write(f, icon16, "std::uint8_t", "%u") && ok;
    ok = write(f, icon32, "std::uint8_t", "%u") && ok;
    ok = write(f, palette, "Rgb", "0x%08xu") && ok;
    ok = std::fputs("} // namespace\n\n", f) >= 0 && ok;
    auto entry = [&](const Values& t) {
        return std::fprintf(f, "    {%d, %d, %s, std::size(%s)},\n", t.width, t.height,
                            t.name.c_str(), t.name.c_str()) > 0;
    };
    ok = std::fputs("const Table<Rgb> images[] = {\n", f) >= 0 && ok;
    for (const Values& t : images)
        ok = entry(t) && ok;
    ok = std::fputs("};\n\nconst Table<std::uint8_t> icons[] = {\n", f) >= 0 && ok;
    ok = entry(icon16) && entry(icon32) && ok;
    ok = std::fputs("};\n\nconst Rgb* const iconPalette = palette;\n\n"
                    "} // namespace zdrhacek::embedded\n",
                    f) >= 0 &&
         ok;
    ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::perror(path.c_str());
        std::remove(temporary.c_str());
        return 1;
    }
    return 0;
}
