/*
 * Grabs a small widget that hands its paint event to a display call and checks single pixels of
 * the image, which tests position, fill colour and palette lookup on real painting. The paint
 * function must be set before grab(), which paints at once.
 */
#include <QImage>
#include <QTest>
#include <QWidget>

#include "app/kit_display.h"
#include "tests/support/dib_builders.h"

namespace {

// A widget that paints through one of the kit's display calls.
class Canvas : public QWidget {
public:
    std::function<void(QWidget*)> paint;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (paint) paint(this);
    }
};

} // namespace

class KitDisplayTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void paintsAtThePlaceAsked()
    {
        ImageBlock picture = MakeDib24(4, 3, [](int x, int) { return x < 2 ? Rgb{255, 0, 0} : Rgb{0, 0, 255}; });
        Canvas canvas;
        canvas.resize(20, 20);
        // The 4 by 3 picture covers x 5 to 8 and y 6 to 8, so (8, 8) is its last pixel and (9, 6)
        // already shows the fill.
        canvas.paint = [&](QWidget* w) { ImgKitDisplayRGB(w, picture, 5, 6, 0, 128, 0); };
        const QImage shot = canvas.grab().toImage();
        QCOMPARE(shot.pixelColor(5, 6), QColor(255, 0, 0));
        QCOMPARE(shot.pixelColor(8, 8), QColor(0, 0, 255));
        QCOMPARE(shot.pixelColor(0, 0), QColor(0, 128, 0));
        QCOMPARE(shot.pixelColor(9, 6), QColor(0, 128, 0));
    }

    void palettePicturesShowTheirTable()
    {
        // The pixel value is x, used as an index into the table.
        ImageBlock picture = MakeDibIndexed(2, 1, 4, {{10, 20, 30}, {200, 100, 50}}, [](int x, int) { return x; });
        Canvas canvas;
        canvas.resize(4, 4);
        canvas.paint = [&](QWidget* w) { ImgKitDisplay(w, picture, 0); };
        const QImage shot = canvas.grab().toImage();
        QCOMPARE(shot.pixelColor(0, 0), QColor(10, 20, 30));
        QCOMPARE(shot.pixelColor(1, 0), QColor(200, 100, 50));
        QVERIFY(!ImgKitDisplayXY(&canvas, ImageBlock{}, 0, 0));
    }
};

QTEST_MAIN(KitDisplayTest)
#include "kit_display_test.moc"
