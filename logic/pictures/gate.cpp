// The prison gate: a brown double door with rounded upper corners and the name plate "MÍROV".
#include "logic/pictures/drawing.h"

#include <string_view>

namespace zdrhacek::drawing {
namespace {

constexpr int Width = 145;
constexpr int Height = 89;
constexpr int Axis = 72; // the dividing line, and the mirror axis of everything but the plate

constexpr Rgb Brown = rgb(156, 66, 16);
constexpr Rgb CornerRed = rgb(206, 33, 33);
constexpr Rgb PlateGrey = rgb(214, 214, 214);
constexpr Rgb BorderDark = rgb(16, 0, 0);
constexpr Rgb BorderDarker = rgb(33, 16, 0);

// The left corner arc, rows 1 to 35: its black run in each row. Everything left
// of the run is corner red; rows 36 down have the straight left edge in column 0.
struct Run {
    int first, last;
};
constexpr Run Arc[36] = {
    {0, 0}, // row 0 is the top edge, drawn on its own
    {24, 28}, {21, 23}, {19, 20}, {17, 18}, {15, 16}, {13, 14}, {12, 12}, {11, 11}, {10, 10},
    {9, 9},   {8, 8},   {7, 7},   {7, 7},   {6, 6},   {6, 6},   {5, 5},   {5, 5},   {5, 5},
    {4, 4},   {4, 4},   {3, 3},   {3, 3},   {3, 3},   {3, 3},   {2, 2},   {2, 2},   {2, 2},
    {1, 1},   {1, 1},   {1, 1},   {1, 1},   {1, 1},   {1, 1},   {1, 1},   {1, 1},
};
constexpr int TopEdgeFirst = 29;

// The lettering, in bold capitals with 4 px stems. Each glyph is given with its
// box's top-left corner; '#' is a black pixel. The letters are sized so that
// the lettering takes 647 px of the plate.
struct Glyph {
    int x, y;
    std::string_view rows[15];
};

constexpr Glyph Lettering[] = {
    {36,
     20,
     {"####.......####", "####.......####", "#####.....#####", "#####.....#####", "######...######",
      "######...######", "######...######", "#######.#######", "#######.#######", "####.#####.####",
      "####.#####.####", "####..###..####", "####..###..####", "####.......####",
      "####.......####"}},
    {55,
     20,
     {"########", "########", "########", "..####..", "..####..", "..####..", "..####..",
      "..####..", "..####..", "..####..", "..####..", "..####..", "########", "########",
      "########"}},
    {57, 14, {"...###", "..###.", ".###..", "###..."}}, // the acute accent, rising to the right
    {66,
     20,
     {"###########...", "############..", "####.....####.", "####......####", "####......####",
      "####......####", "####.....####.", "############..", "###########...", "####....####..",
      "####.....####.", "####.....####.", "####......####", "####......####", "####.......###"}},
    {81,
     20,
     {"....#######....", "..###########..", ".#############.", ".#####...#####.", "####.......####",
      "####.......####", "####.......####", "####.......####", "####.......####", "####.......####",
      "####.......####", ".#####...#####.", ".#############.", "..###########..",
      "....#######...."}},
    {97,
     20,
     {"####.......####", "####.......####", "####.......####", ".####.....####.", ".####.....####.",
      ".####.....####.", "..####...####..", "..####...####..", "..####...####..", "...####.####...",
      "...####.####...", "...#########...", "....#######....", "....#######....",
      ".....#####....."}},
};

// Sets the pixel and its mirror image about the axis.
void setMirrored(Image& img, int x, int y, Rgb c) {
    img.set(x, y, c);
    img.set(2 * Axis - x, y, c);
}

} // namespace

Image gate() {
    Image img(Width, Height, Brown);

    for (int x = 0; x < TopEdgeFirst; ++x)
        setMirrored(img, x, 0, CornerRed);
    img.fill(TopEdgeFirst, 0, Width - 2 * TopEdgeFirst, 1, Black);
    for (int y = 1; y < 36; ++y) {
        for (int x = 0; x < Arc[y].first; ++x)
            setMirrored(img, x, y, CornerRed);
        for (int x = Arc[y].first; x <= Arc[y].last; ++x)
            setMirrored(img, x, y, Black);
    }
    for (int y = 36; y < Height; ++y)
        setMirrored(img, 0, y, Black);
    img.fill(0, Height - 1, Width, 1, Black);
    img.fill(Axis, 0, 1, Height, Black);

    // The plate sits one column right of centre: 13 columns of door on its
    // left, 12 on its right. Its border is darkest at the top and the upper sides.
    constexpr int left = 14, right = 131, top = 12, bottom = 36;
    img.fill(left, top, right - left + 1, bottom - top + 1, BorderDark);
    img.fill(left, bottom - 1, 1, 1, BorderDarker);
    img.fill(right, bottom - 1, 1, 1, BorderDarker);
    img.fill(left, bottom, right - left + 1, 1, BorderDarker);
    img.fill(left + 1, top + 1, right - left - 1, bottom - top - 1, PlateGrey);
    img.set(Axis, top, Black);
    img.set(Axis, bottom, Black);

    for (const Glyph& g : Lettering)
        for (int row = 0; row < 15 && !g.rows[row].empty(); ++row)
            for (std::size_t col = 0; col < g.rows[row].size(); ++col)
                if (g.rows[row][col] == '#')
                    img.set(g.x + static_cast<int>(col), g.y + row, Black);
    return img;
}

} // namespace zdrhacek::drawing
