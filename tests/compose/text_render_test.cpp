/*
 * Resolves font names to installed families and draws single lines of text into images, checking
 * where the pixels land. ResolveFontFamily is tested alone; TextFont and DrawTextLine work
 * together, with QFontMetrics on the same font giving the width and box that the drawing must
 * match. Qt's font database and text drawing need a QGuiApplication, so main creates one before
 * the tests run and keeps it until they end.
 */
#include "compose/text_render.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QRect>

namespace {

bool WritesJapanese(const QString& family)
{
    return QFontDatabase::writingSystems(family).contains(QFontDatabase::Japanese);
}

struct FamilyCase {
    const char* name;
    const char* asked;    // UTF-8
    const char* expected; // nullptr: any family that writes Japanese
};
class FontFamilies : public ::testing::TestWithParam<FamilyCase> {};

TEST_P(FontFamilies, ResolveToAnInstalledFamily)
{
    const FamilyCase& c = GetParam();
    const QString family = ResolveFontFamily(QString::fromUtf8(c.asked));
    // The guard matters because comparing a std::string with a null pointer is undefined; the
    // check for Japanese below runs for every row.
    if (c.expected) {
        EXPECT_EQ(family.toStdString(), c.expected);
    }
    EXPECT_TRUE(WritesJapanese(family)) << family.toStdString();
}

INSTANTIATE_TEST_SUITE_P(TextRender, FontFamilies,
                         ::testing::Values(FamilyCase{"ms_p_gothic", "ＭＳ Ｐゴシック", "IPAPGothic"},
                                           FamilyCase{"ms_gothic", "ＭＳ ゴシック", "IPAGothic"},
                                           FamilyCase{"latin_spelling", "MS PGothic", "IPAPGothic"},
                                           FamilyCase{"installed_family_kept", "IPAGothic", "IPAGothic"},
                                           FamilyCase{"unknown_family", "No Such Family 12345", nullptr},
                                           FamilyCase{"empty_name", "", nullptr}),
                         [](const auto& i) { return std::string(i.param.name); });

// Text lands inside its line's box, in the pen's colour, and nowhere else.
TEST(TextRender, DrawsOneLineInsideItsBox)
{
    QImage image(120, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QFont font = TextFont(QStringLiteral("ＭＳ Ｐゴシック"), 24);
    const QFontMetrics metrics(font);
    // Without the glyph Qt would borrow another font, and the box taken from these metrics might
    // not fit what is drawn.
    ASSERT_TRUE(metrics.inFont(QChar(u'写')));
    const QString text = QStringLiteral("写真");
    const int width = DrawTextLine(image, text, font, Qt::black, QPoint(10, 8));
    EXPECT_EQ(width, metrics.horizontalAdvance(text));
    ASSERT_GT(width, 24);

    // The point passed in is the top left corner of the line, not its baseline.
    const QRect box(10, 8, width, metrics.height());
    int dark = 0, outside = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (p == qRgb(255, 255, 255)) continue;
            if (!box.contains(x, y)) ++outside;
            if (qGray(p) < 64) ++dark;
            EXPECT_TRUE(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p)) << "grey antialiasing only";
        }
    EXPECT_EQ(outside, 0);
    // An untouched white image would also have nothing outside the box; the dark pixels prove that
    // text was drawn.
    EXPECT_GT(dark, 50);
}

TEST(TextRender, EmptyTextAndEdgesDrawNothingOutside)
{
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QFont font = TextFont(QStringLiteral("ＭＳ Ｐゴシック"), 16);
    EXPECT_EQ(DrawTextLine(image, QString(), font, Qt::black, QPoint(2, 2)), 0);
    EXPECT_EQ(image.pixel(10, 10), qRgb(255, 255, 255));
    // Mostly beyond the right and bottom edges: clipped, no crash.
    EXPECT_GT(DrawTextLine(image, QStringLiteral("日付"), font, Qt::red, QPoint(15, 12)), 0);
    QImage none;
    // A null image has no pixels to draw on, yet the text's width is still measured and returned.
    EXPECT_GT(DrawTextLine(none, QStringLiteral("日付"), font, Qt::red, QPoint(0, 0)), 0);
}

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform also while CTest lists the tests.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
