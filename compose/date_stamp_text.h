#pragma once
// The date stamp drawn with a font: the text tools' font list, the size search, the stamp picture
// and the whole stamp laid on a picture. Qt Gui without widgets; a QGuiApplication must exist.

#include <QString>
#include <QStringList>

#include "compose/date_stamp.h"
#include "imagekit/ImageBlock.h"

class QFont;

// The families the text tools offer: those that write Japanese, without the vertical variants
// ("@...") and "SYSTEM", "FixedSys" and "TERMINAL" (any case).
QStringList TextToolFontFamilies();
// The family to select first: the stand-in for "ＭＳ Ｐゴシック" when the list has it, else
// the first of the list ("" for an empty list).
QString DefaultTextToolFamily(const QStringList& families);

// The largest font size (tried from 1 up to 9999) whose line with the sample "0123456789漢字"
// is at most height pixels high; 1 when none is.
int FontSizeForHeight(const QString& family, bool bold, int height);

struct DateStampStyle {
    QString family;
    int step = 0;        // kDateStampSteps
    int colourIndex = 0; // 0..4, kDateStampColours
    bool band = false;
    bool translucent = false;
};

// The bold stamp font for a box of width x height (size from the geometry's text height).
QFont DateStampFont(const DateStampStyle& style, int width, int height);

// The stamp picture for a box of width x height: width x bandHeight, 24 bits, the band colour
// with a band, pure white (left out when laid) without; the text right-aligned in the style's
// colour, without a band first four times in the band colour one pixel left, right, down and up.
// Drawn without antialiasing, so every pixel is white, the band colour or the text colour. Empty
// when the band height is 0 or less.
ImageBlock DrawDateStamp(int width, int height, const QString& text, const DateStampStyle& style);

// A copy of the 24-bit picture with the stamp laid at the band's top; a plain copy when the band
// has no height. Empty when memory runs out or the picture is not 24 bits.
ImageBlock StampPicture(const ImageBlock& picture, const QString& text, const DateStampStyle& style);
