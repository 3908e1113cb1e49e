#pragma once
// Text pictures of the two text tools, drawn with Qt Gui (a QGuiApplication must exist): the
// generator's picture of one line on a background with a margin (optionally drawn twice as large
// and halved, which anti-aliases its edges), and the direct tool's text on white with its point
// size found from a pixel height. Text is drawn without the font's own smoothing, so every edge
// pixel is either the text colour or what the halving made of it.

#include <cstdint>

#include <QFont>
#include <QString>

#include "imagekit/ImageBlock.h"

struct LetterFont {
    QString family;     // resolved with ResolveFontFamily when used
    int pointSize = 20; // at the drawing resolution of 96 dots per inch
    bool bold = false;
    bool italic = false;
};

// The font as drawn (family resolved, no smoothing).
QFont LetterQFont(const LetterFont& font);
// Width (advance) and height (ascent + descent) of text in the font.
struct LetterExtent {
    int width = 0;
    int height = 0;
};
LetterExtent MeasureLetters(const LetterFont& font, const QString& text);

// The generator's picture: (2 margin + tw) x (2 margin + th) of the background colour with the
// text at (margin, margin). Colours 0x00BBGGRR. Empty when it would pass the picture caps.
ImageBlock RenderLetterPreview(const QString& text, const LetterFont& font, int margin, std::uint32_t textColour,
                               std::uint32_t background);
// The generator's finished picture: twice the margin; with antiAlias drawn at twice the point
// size and margin, then halved by the area average. Empty when it would pass the picture caps.
ImageBlock RenderLetterImage(const QString& text, const LetterFont& font, int margin, std::uint32_t textColour,
                             std::uint32_t background, bool antiAlias);

// The largest point size 1..9999 whose "0123456789漢字" is at most height pixels high (1 when
// none is).
int PointSizeForHeight(const LetterFont& font, int height);

// The direct tool's text picture: the text and one space on white in the colour (pure white drawn
// as 254, 254, 254), only the part inside clip (in text pixels: x, y, width, height) is made.
// The full extent comes back in extent. Empty when the clip is empty or too large.
ImageBlock RenderInsertText(const QString& text, const LetterFont& font, std::uint32_t colour, int clipX, int clipY,
                            int clipWidth, int clipHeight, LetterExtent* extent = nullptr);
