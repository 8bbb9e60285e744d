// The generated icon files: sizes, whole-number enlargement and the picture set's own pixels.
#include "packaging/icon_sizes.h"

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

namespace zdrhacek::test {
namespace {

TEST(IconEnlarge, EverySourcePixelBecomesAWholeBlock) {
    Image source(2, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x)
            source.set(x, y, rgb(10 * x, 20 * y, 7));
    const Image big = icons::enlarge(source, 3);
    ASSERT_EQ(big.width, 6);
    ASSERT_EQ(big.height, 9);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(big.at(x, y), source.at(x / 3, y / 3)) << x << "," << y;
}

TEST(IconSizes, EachSizeIsAWholeMultipleOfItsSource) {
    for (const icons::IconSize& s : icons::kSizes) {
        EXPECT_TRUE(s.source == 16 || s.source == 32) << s.size;
        EXPECT_EQ(s.source * s.factor, s.size);
    }
}

TEST(IconFiles, HoldThePictureSetsIconAtEachSize) {
    const PictureSet pictures = drawPictures();
    if (pictures.ikona16.width == 0 || pictures.ikona32.width == 0)
        GTEST_SKIP() << "this picture set has no icon images yet";
    for (const icons::IconSize& s : icons::kSizes) {
        SCOPED_TRACE(s.size);
        const QString file =
            QStringLiteral(ZDRHACEK_ICON_DIR "/%1x%1/apps/" ZDRHACEK_APP_ID ".png").arg(s.size);
        const QImage png = QImage(file).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(png.isNull()) << file.toStdString();
        ASSERT_EQ(png.width(), s.size);
        ASSERT_EQ(png.height(), s.size);
        EXPECT_FALSE(QImage(file).hasAlphaChannel()) << "the icon has no transparent pixel";
        const Image want = icons::iconAt(pictures, s);
        long long wrong = 0;
        for (int y = 0; y < s.size; ++y)
            for (int x = 0; x < s.size; ++x)
                wrong += (png.pixel(x, y) | 0xff000000u) != want.at(x, y);
        EXPECT_EQ(wrong, 0);
    }
}

} // namespace
} // namespace zdrhacek::test
