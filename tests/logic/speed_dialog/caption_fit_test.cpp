// The caption-fitting rule: the largest font at which every caption fits its scaled design box.
#include "logic/speed_dialog/caption_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>

namespace zdrhacek {
namespace {

// Every character `perSize` of the size wide, rounded up: a font with no kerning.
struct EvenFont : TextMeasure {
    double perSize = 0.6;
    int TextWidth(std::u16string_view text, double size) const override {
        return static_cast<int>(std::ceil(static_cast<double>(text.size()) * size * perSize));
    }
};

// The room of each caption in device pixels, written out per scale: label
// "Rychlost pohybu Zdrháčka:" (25 characters), "1 = rychlý" (10),
// "pomalý = 5000" (13), "5000" in the box, "OK" on the button.
struct Rooms {
    double scale;
    int rychlost, min, max, box, ok;
};

bool fitsAll(const EvenFont& f, double size, const Rooms& r, ControlInsets in) {
    return f.TextWidth(u"Rychlost pohybu Zdrháčka:", size) <= r.rychlost - in.label &&
           f.TextWidth(u"1 = rychlý", size) <= r.min - in.label &&
           f.TextWidth(u"pomalý = 5000", size) <= r.max - in.label &&
           f.TextWidth(u"5000", size) <= r.box - in.box &&
           f.TextWidth(u"OK", size) <= r.ok - in.button;
}

TEST(CaptionFit, LargestFittingSizeAtWholeAndFractionalScales) {
    const ControlInsets insets{0, 7, 6};
    // Design widths 137, 81, 73, 33 and 57 px, scaled and rounded to the nearest pixel.
    const Rooms rooms[] = {
        {1.0, 137, 81, 73, 33, 57},
        {1.25, 171, 101, 91, 41, 71},
        {1.5, 206, 122, 110, 50, 86},
        {2.0, 274, 162, 146, 66, 114},
    };
    for (const Rooms& r : rooms) {
        const EvenFont font;
        const double start = 14 * r.scale, floor = 6 * r.scale;
        const double size = FitCaptionFont(font, {start, 1, floor}, insets, r.scale);
        EXPECT_LT(size, start) << "the start size is too wide at " << r.scale;
        EXPECT_TRUE(fitsAll(font, size, r, insets)) << r.scale << ": " << size;
        EXPECT_FALSE(fitsAll(font, size + 1, r, insets)) << r.scale << ": one step larger fits";
    }
}

TEST(CaptionFit, StartSizeWhenItFitsAndTheFloorWhenNothingDoes) {
    EvenFont font;
    EXPECT_EQ(FitCaptionFont(font, {8, 1, 6}, {}, 1.0), 8) << "fits: kept";
    font.perSize = 5; // nothing fits at any size
    EXPECT_EQ(FitCaptionFont(font, {12, 1, 8}, {}, 1.0), 8) << "never below the floor";
    EXPECT_EQ(FitCaptionFont(font, {12, 1.5, 8}, {}, 2.0), 9) << "the last step above the floor";
}

} // namespace
} // namespace zdrhacek
