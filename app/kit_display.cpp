/*
 * Converts the picture to a QImage before a painter is opened, so a failed conversion returns
 * false with the window untouched.
 */
#include "app/kit_display.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include "widgets/image_transfer.h"

bool ImgKitDisplayXY(QWidget* window, const ImageBlock& image, int x, int y)
{
    QImage shown;
    if (!window || !image || !CopyToImage(image, shown)) return false;
    QPainter painter(window);
    painter.drawImage(x, y, shown);
    return true;
}

bool ImgKitDisplay(QWidget* window, const ImageBlock& image, int)
{
    return ImgKitDisplayXY(window, image, 0, 0);
}

bool ImgKitDisplayRGB(QWidget* window, const ImageBlock& image, int x, int y, int red, int green, int blue)
{
    QImage shown;
    if (!window || !image || !CopyToImage(image, shown)) return false;
    QPainter painter(window);
    // Only the low byte of each colour counts: 256 becomes 0 and -1 becomes 255. The fill comes
    // first, or it would cover the picture.
    painter.fillRect(window->rect(), QColor(red & 255, green & 255, blue & 255));
    painter.drawImage(x, y, shown);
    return true;
}
