// The gate: colour counts, the corner arcs row by row, the plate's border and the lettering.
#include "logic/pictures/pictures.h"

#include <gtest/gtest.h>

#include <map>

namespace zdrhacek {
namespace {

// Checks the drawn gate picture against fixed geometry and exact colour counts. The tests share
// one picture through gate(), which draws it on first use, and only read it, so they can run in
// any order. The counts catch stray pixels that the position checks pass over, while the position
// checks catch pixels that are right in number but in the wrong place. The plate is not centred,
// so the symmetry test leaves out its area and the plate has tests of its own.
constexpr Rgb Black = rgb(0, 0, 0);
constexpr Rgb Brown = rgb(156, 66, 16);
constexpr Rgb Red = rgb(206, 33, 33);
constexpr Rgb LightGrey = rgb(214, 214, 214);
constexpr Rgb BorderTop = rgb(16, 0, 0);
constexpr Rgb BorderBottom = rgb(33, 16, 0);

const Image& gate() {
    static const Image img = drawPictures().gate;
    return img;
}

// Bounds are inclusive and take in the plate's border: 118 columns by 25 rows.
bool inPlateArea(int x, int y) {
    return x >= 14 && x <= 131 && y >= 12 && y <= 36;
}

TEST(Gate, SizeAndColourCounts) {
    ASSERT_EQ(gate().width, 145);
    ASSERT_EQ(gate().height, 89);
    std::map<Rgb, int> n;
    for (Rgb c : gate().pixels)
        ++n[c];
    // The four counts make 12625 of the 145 * 89 = 12905 pixels. The other 280 are the plate's
    // border: 117 in each of rows 12 and 36, where column 72 is black, and 2 in each of the 23
    // rows between.
    EXPECT_EQ(n[Brown], 8941);
    EXPECT_EQ(n[LightGrey], 2021);
    // 647 of these are lettering. The other 490 are the outline and the dividing line: 87 in the
    // top row, 145 in the bottom row, 194 in the side arcs and 64 in column 72.
    EXPECT_EQ(n[Black], 1137);
    EXPECT_EQ(n[Red], 526);
}

// Row by row, the left arc's black run; everything left of it is corner red,
// and the right arc is its mirror image about column 72.
TEST(Gate, CornerArcsFollowTheRowTable) {
    struct Rows {
        int first, last, from, to;
    };
    // The row ranges must cover 0 to 88 without a gap, as rows missing here would go unchecked.
    // Columns from and to are both inclusive.
    const Rows table[] = {{0, 0, 29, 115}, {1, 1, 24, 28}, {2, 2, 21, 23}, {3, 3, 19, 20},
                          {4, 4, 17, 18},  {5, 5, 15, 16}, {6, 6, 13, 14}, {7, 7, 12, 12},
                          {8, 8, 11, 11},  {9, 9, 10, 10}, {10, 10, 9, 9}, {11, 11, 8, 8},
                          {12, 13, 7, 7},  {14, 15, 6, 6}, {16, 18, 5, 5}, {19, 20, 4, 4},
                          {21, 24, 3, 3},  {25, 27, 2, 2}, {28, 35, 1, 1}, {36, 88, 0, 0}};
    const Image& img = gate();
    int redLeft = 0, redRight = 0;
    for (const Rows& rows : table)
        for (int y = rows.first; y <= rows.last; ++y) {
            for (int x = 0; x < rows.from; ++x) {
                EXPECT_EQ(img.at(x, y), Red) << x << "," << y;
                EXPECT_EQ(img.at(144 - x, y), Red) << 144 - x << "," << y;
            }
            const int to = y == 0 ? 71 : rows.to; // the top edge runs across the middle
            for (int x = rows.from; x <= to; ++x) {
                EXPECT_EQ(img.at(x, y), Black) << x << "," << y;
                EXPECT_EQ(img.at(144 - x, y), Black) << 144 - x << "," << y;
            }
            if (y > 0 && y < 88) {
                // The run must end exactly at its last column. Rows 0 and 88 are left out because
                // their black carries on across the picture.
                EXPECT_NE(img.at(rows.to + 1, y), Black)
                    << "run ends at " << rows.to << ", row " << y;
            }
        }
    for (int y = 0; y < 89; ++y)
        for (int x = 0; x < 145; ++x)
            if (img.at(x, y) == Red)
                ++(x < 72 ? redLeft : redRight);
    // The sum of the table's from values over all rows, so no red lies outside the two corners.
    EXPECT_EQ(redLeft, 263);
    EXPECT_EQ(redRight, 263);
    for (int x = 0; x < 145; ++x)
        EXPECT_EQ(img.at(x, 88), Black) << "bottom row, column " << x;
}

TEST(Gate, DividingLineSplitsTheDoorOutsideThePlate) {
    for (int y = 0; y < 89; ++y)
        if (y <= 12 || y >= 36) {
            // Rows 12 and 36 belong to the plate's border, and the line cuts through them too.
            EXPECT_EQ(gate().at(72, y), Black) << y;
        }
}

TEST(Gate, PlateBorderColoursAndItsExtraRightColumn) {
    const Image& img = gate();
    for (int x = 14; x <= 131; ++x) {
        EXPECT_EQ(img.at(x, 12), x == 72 ? Black : BorderTop) << x;
        EXPECT_EQ(img.at(x, 36), x == 72 ? Black : BorderBottom) << x;
    }
    // The sides change to the bottom colour one row early, at row 35, not at the bottom edge in
    // row 36.
    for (int y = 12; y <= 35; ++y)
        for (int x : {14, 131})
            EXPECT_EQ(img.at(x, y), y == 35 ? BorderBottom : BorderTop) << x << "," << y;
    // One column of plate more on the right than the mirror image of the left:
    // 13 columns of door left of the border, 12 right of it.
    for (int y = 12; y <= 36; ++y) {
        EXPECT_EQ(img.at(13, y), Brown) << y;
        EXPECT_EQ(img.at(132, y), Brown) << y;
        // Compares two truth values: column 130 is plate inside the border and must not be plate
        // in rows 12 and 36.
        EXPECT_EQ(img.at(130, y) == LightGrey || img.at(130, y) == Black, y > 12 && y < 36) << y;
    }
    for (int y = 13; y <= 35; ++y)
        for (int x = 15; x <= 130; ++x)
            ASSERT_TRUE(img.at(x, y) == LightGrey || img.at(x, y) == Black) << x << "," << y;
}

TEST(Gate, MirrorSymmetricOutsideThePlate) {
    const Image& img = gate();
    for (int y = 0; y < 89; ++y)
        for (int x = 0; x < 72; ++x)
            if (!inPlateArea(x, y) && !inPlateArea(144 - x, y)) {
                ASSERT_EQ(img.at(x, y), img.at(144 - x, y)) << x << "," << y;
            }
}

// The lettering "MÍROV": black pixels in the plate lie only in the letter boxes.
TEST(Gate, LetteringStaysInItsBoxesAndTakes647Pixels) {
    struct Box {
        int x0, x1, y0, y1;
    };
    const Box boxes[] = {{36, 50, 20, 34}, {55, 62, 20, 34}, {57, 62, 14, 17},
                         {66, 79, 20, 34}, {81, 95, 20, 34}, {97, 111, 20, 34}};
    const Image& img = gate();
    int lettering = 0;
    int perBox[6] = {};
    for (int y = 13; y <= 35; ++y)
        for (int x = 15; x <= 130; ++x) {
            if (img.at(x, y) != Black)
                continue;
            ++lettering;
            bool inBox = false;
            for (int i = 0; i < 6; ++i)
                if (x >= boxes[i].x0 && x <= boxes[i].x1 && y >= boxes[i].y0 && y <= boxes[i].y1) {
                    inBox = true;
                    ++perBox[i];
                }
            EXPECT_TRUE(inBox) << x << "," << y;
        }
    EXPECT_EQ(lettering, 647);
    for (int i = 0; i < 6; ++i)
        EXPECT_GT(perBox[i], 0) << "letter box " << i;
    // Each letter reaches the cap height and the baseline of its box.
    for (const Box& b : {boxes[0], boxes[1], boxes[3], boxes[4], boxes[5]})
        for (int y : {b.y0, b.y1}) {
            bool any = false;
            for (int x = b.x0; x <= b.x1; ++x)
                any = any || img.at(x, y) == Black;
            EXPECT_TRUE(any) << "box from column " << b.x0 << ", row " << y;
        }
}

TEST(Gate, TheIWithItsSerifsAndTheAccentRisingToTheRight) {
    const Image& img = gate();
    for (int y = 20; y <= 34; ++y)
        for (int x = 55; x <= 62; ++x) {
            // Serifs fill all 8 columns in the top and bottom 3 rows; between them only the 4 stem
            // columns are black.
            const bool serif = y <= 22 || y >= 32;
            const bool stem = x >= 57 && x <= 60;
            EXPECT_EQ(img.at(x, y), serif || stem ? Black : LightGrey) << x << "," << y;
        }
    // The accent: its top row lies further right than its bottom row.
    auto meanColumn = [&](int y) {
        int sum = 0, n = 0;
        for (int x = 57; x <= 62; ++x)
            if (img.at(x, y) == Black) {
                sum += x;
                ++n;
            }
        return n ? static_cast<double>(sum) / n : -1.0;
    };
    // A row without black gives -1. Without these two checks an empty row 17 would let the
    // comparison below pass.
    ASSERT_GT(meanColumn(14), 0);
    ASSERT_GT(meanColumn(17), 0);
    EXPECT_GT(meanColumn(14), meanColumn(17));
    for (int y : {13, 18, 19})
        for (int x = 55; x <= 62; ++x)
            EXPECT_EQ(img.at(x, y), LightGrey) << "accent apart from the letter: " << x << "," << y;
}

} // namespace
} // namespace zdrhacek
