#pragma once
// Text drawn into pictures (text insertion, speech bubbles, date stamps): fonts and one line of
// text on a QImage. Qt Gui without widgets, so the command line draws the same text on the
// offscreen platform. A QGuiApplication must exist.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QString>

// The installed family to draw a family name with: an installed family as it is; the Windows
// Japanese families the program's settings name ("ＭＳ Ｐゴシック", "ＭＳ ゴシック", their
// Mincho kin and the Latin spellings) as their IPA stand-ins; anything else, or a stand-in that
// is missing, as the first installed family that writes Japanese (the family itself when there
// is none).
QString ResolveFontFamily(const QString& family);

// A font of the resolved family, pixelSize pixels high (at least 1).
QFont TextFont(const QString& family, int pixelSize);

// Draws text on one line into image with its top-left corner at topLeft (antialiased, in colour);
// nothing is drawn outside the picture. Returns the width of the line in pixels.
int DrawTextLine(QImage& image, const QString& text, const QFont& font, const QColor& colour, QPoint topLeft);
