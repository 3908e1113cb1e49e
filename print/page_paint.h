#pragma once
// Painting the printed page (print/page_layout.h places it) on Qt Gui alone: the print window
// passes a QPrinter, the command line a QPdfWriter, the preview a QImage of its panel's size.
// Texts are black in the Japanese gothic font; the picture is stretched without smoothing. A
// page carries no colour profile, so the picture goes on it in sRGB; and no more pixels than
// PrintMaxPpi per printed inch go to the printer, reduced by area average.

#include <QFont>
#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>
#include <vector>

#include "imagekit/ImageBlock.h"
#include "print/page_layout.h"

class QPagedPaintDevice;
class QPainter;
class QPaintDevice;

// The picture as a 24-bit QImage in sRGB (converted from icc, the picture's colour profile, when
// it has one that is not sRGB), reduced by area average to fit maxWidth x maxHeight with its shape
// kept when it is larger (0: no limit). Null when the block cannot be converted.
QImage PictureImage(const ImageBlock& picture, const std::vector<std::uint8_t>& icc = {}, int maxWidth = 0,
                    int maxHeight = 0);

// The most pixels that go to a printed rectangle of width x height dots on a device of dpi dots
// per inch, at maxPpi pixels per inch (rounded up; at least one).
QSize PrintPixelLimit(int width, int height, int dpi, int maxPpi);

// The font of the page texts at a size in points.
QFont PageFont(int points);

// Measures texts as they come out on device.
TextMeasure DeviceMeasure(QPaintDevice* device);

// The layout of a page of pageWidth x pageHeight dots on device.
PageLayout LayoutOnDevice(QPaintDevice* device, int pageWidth, int pageHeight, const QImage& picture,
                          const PrintSettings& settings, const PrintTexts& texts);

// Paints the page on an active painter whose device is pageWidth x pageHeight dots. The page is
// laid out for a picture of pictureSize (the image's own size when that is not valid); the
// image, perhaps a reduced copy, is stretched into the picture's place.
void PaintPage(QPainter& painter, int pageWidth, int pageHeight, const QImage& picture, const PrintSettings& settings,
               const PrintTexts& texts, QSize pictureSize = {});

// One page on a printer or PDF writer (document title "Kumirona" set by the caller): the picture
// in sRGB from its profile icc, at most settings.PrintMaxPpi pixels per inch. False, with a
// reason, when the picture cannot be converted or the device could not be painted on.
bool PrintPage(QPagedPaintDevice& device, const ImageBlock& picture, const std::vector<std::uint8_t>& icc,
               const PrintSettings& settings, const PrintTexts& texts, QString& reason);
