// The installed icon files: every hicolor size a whole-number enlargement of the 16 or 32 px image.
#include "logic/pictures/pictures.h"

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

namespace zdrhacek::test {
namespace {

TEST(IconFiles, EachSizeIsAWholeBlockEnlargementOfTheIconImage) {
    const PictureSet pictures = drawPictures();
    struct Size {
        int size;
        const IndexedImage& source;
    } sizes[] = {{16, pictures.icon16},
                 {32, pictures.icon32},
                 {48, pictures.icon16},
                 {64, pictures.icon32},
                 {128, pictures.icon32}};
    for (const Size& s : sizes) {
        SCOPED_TRACE(s.size);
        ASSERT_GT(s.source.width, 0);
        ASSERT_EQ(s.size % s.source.width, 0);
        const int factor = s.size / s.source.width;
        const QString file =
            QStringLiteral(ZDRHACEK_ICON_DIR "/%1x%1/apps/" ZDRHACEK_APP_ID ".png").arg(s.size);
        const QImage loaded(file);
        ASSERT_FALSE(loaded.isNull()) << file.toStdString();
        EXPECT_FALSE(loaded.hasAlphaChannel()) << "the icon has no transparent pixel";
        const QImage png = loaded.convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(png.width(), s.size);
        ASSERT_EQ(png.height(), s.size);
        const Image source = s.source.toRgb();
        long long wrong = 0;
        for (int y = 0; y < s.size; ++y)
            for (int x = 0; x < s.size; ++x)
                wrong += (png.pixel(x, y) | 0xff000000u) != source.at(x / factor, y / factor);
        EXPECT_EQ(wrong, 0) << "pixels that are not their source pixel's block";
    }
}

} // namespace
} // namespace zdrhacek::test
