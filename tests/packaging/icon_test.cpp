// The installed icon files: every hicolor size a whole-number enlargement of the 16 or 32 px
// image, and the scalable icon the 32 px image as one square per pixel.
#include "logic/pictures/pictures.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QString>

#include <vector>

#include <gtest/gtest.h>

namespace zdrhacek::test {
namespace {

TEST(IconFiles, EachSizeIsAWholeBlockEnlargementOfTheIconImage) {
    const PictureSet pictures = drawPictures();
    // Each size is paired with the image whose width divides it: 48 is no multiple of 32, so it
    // comes from the 16 px image at factor 3. The sources are references into pictures, which
    // therefore has to outlive the table.
    struct Size {
        int size;
        const IndexedImage& source;
    } sizes[] = {{16, pictures.icon16}, {32, pictures.icon32},  {48, pictures.icon16},
                 {64, pictures.icon32}, {128, pictures.icon32}, {256, pictures.icon32},
                 {512, pictures.icon32}};
    for (const Size& s : sizes) {
        SCOPED_TRACE(s.size);
        // A zero width has to stop the test here, since the next check and the factor divide by
        // it.
        ASSERT_GT(s.source.width, 0);
        ASSERT_EQ(s.size % s.source.width, 0);
        const int factor = s.size / s.source.width;
        // Both %1 markers take the same number, so 48 gives the directory 48x48.
        const QString file =
            QStringLiteral(ZDRHACEK_ICON_DIR "/%1x%1/apps/" ZDRHACEK_APP_ID ".png").arg(s.size);
        const QImage loaded(file);
        ASSERT_FALSE(loaded.isNull()) << file.toStdString();
        EXPECT_FALSE(loaded.hasAlphaChannel()) << "the icon has no transparent pixel";
        const QImage png = loaded.convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(png.width(), s.size);
        ASSERT_EQ(png.height(), s.size);
        const Image source = s.source.toRgb();
        // Mismatches are summed and reported once, as the largest icon alone has 262144 pixels.
        // Integer division maps a block to its source pixel: at factor 3, x 0 to 2 read column 0
        // and x 47 reads column 15.
        long long wrong = 0;
        for (int y = 0; y < s.size; ++y)
            for (int x = 0; x < s.size; ++x)
                wrong += (png.pixel(x, y) | 0xff000000u) != source.at(x / factor, y / factor);
        EXPECT_EQ(wrong, 0) << "pixels that are not their source pixel's block";
    }
}

TEST(IconFiles, TheScalableIconIsOneSquareOfItsColourPerPixelOfThe32PxImage) {
    const Image source = drawPictures().icon32.toRgb();
    QFile file(QStringLiteral(ZDRHACEK_ICON_DIR "/scalable/apps/" ZDRHACEK_APP_ID ".svg"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    const QString svg = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(svg.contains(QStringLiteral("viewBox=\"0 0 32 32\"")))
        << svg.left(200).toStdString();

    // How often each pixel is covered, and by which colour.
    std::vector<int> covered(32 * 32, 0);
    long long wrong = 0;
    // A path written in another form is not matched here, so its pixels stay uncovered and the
    // count at the end fails.
    const QRegularExpression path(QStringLiteral("<path fill=\"#([0-9a-f]{6})\" d=\"([^\"]*)\"/>"));
    const QRegularExpression square(QStringLiteral("M(\\d+) (\\d+)h1v1h-1z"));
    for (const QRegularExpressionMatch& p : path.globalMatch(svg)) {
        const Rgb colour = 0xff000000u | p.captured(1).toUInt(nullptr, 16);
        const QString d = p.captured(2);
        // The removal works on a copy because d is searched again below; whatever remains is not a
        // unit square.
        ASSERT_EQ(QString(d).remove(square), QString()) << "path data other than unit squares";
        for (const QRegularExpressionMatch& m : square.globalMatch(d)) {
            const int x = m.captured(1).toInt(), y = m.captured(2).toInt();
            // Checked before x and y index covered; the pattern takes digits only, so neither has
            // a minus sign.
            ASSERT_TRUE(x < 32 && y < 32) << x << "," << y;
            ++covered[static_cast<std::size_t>(y) * 32 + x];
            wrong += colour != source.at(x, y);
        }
    }
    EXPECT_EQ(wrong, 0) << "squares not of their pixel's colour";
    // A count of 0 is a hole and 2 an overlap. Index 37 is reported as pixel 5,1.
    for (int i = 0; i < 32 * 32; ++i)
        ASSERT_EQ(covered[static_cast<std::size_t>(i)], 1) << "pixel " << i % 32 << "," << i / 32;
}

} // namespace
} // namespace zdrhacek::test
