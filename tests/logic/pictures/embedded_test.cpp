// The tables the build embeds hold exactly what the drawing code draws.
#include "logic/pictures/embedded.h"

#include <gtest/gtest.h>

namespace zdrhacek {
namespace {

// Draws the picture set afresh and compares it with the embedded set, picture by picture. One
// index walks windows and prisoner pictures together, and EXPECT checks carry on after a mismatch.
TEST(EmbeddedPictures, EveryPixelIsTheDrawnOne) {
    const PictureSet drawn = drawPictures();
    const PictureSet embedded = embeddedPictures();
    for (std::size_t k = 0; k < drawn.windows.size(); ++k) {
        EXPECT_EQ(embedded.windows[k], drawn.windows[k]) << "window picture " << k;
        EXPECT_EQ(embedded.prisoner[k], drawn.prisoner[k]) << "prisoner picture " << k;
    }
    EXPECT_EQ(embedded.gate, drawn.gate);
    EXPECT_EQ(embedded.photo, drawn.photo);
    for (const auto& [e, d] :
         {std::pair{&embedded.icon16, &drawn.icon16}, std::pair{&embedded.icon32, &drawn.icon32}}) {
        // Icons are compared field by field, so a failure tells a wrong size from wrong indices or
        // a wrong palette.
        SCOPED_TRACE(::testing::Message() << "icon " << d->width);
        EXPECT_EQ(e->width, d->width);
        EXPECT_EQ(e->height, d->height);
        EXPECT_EQ(e->indices, d->indices);
        EXPECT_EQ(e->palette, d->palette);
    }
}

} // namespace
} // namespace zdrhacek
