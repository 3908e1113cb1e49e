#pragma once
// Painting the printed page (print/page_layout.h places it) on Qt Gui alone: the print window
// passes a QPrinter, the command line a QPdfWriter, the preview a QImage of its panel's size.
// Texts are black in the Japanese gothic font; the picture is stretched without smoothing.

#include <QFont>
#include <QImage>
#include <QString>

#include "imagekit/ImageBlock.h"
#include "print/page_layout.h"

class QPagedPaintDevice;
class QPainter;
class QPaintDevice;

// The picture as a 24-bit QImage (null when the block cannot be converted).
QImage PictureImage(const ImageBlock& picture);

// The font of the page texts at a size in points.
QFont PageFont(int points);

// Measures texts as they come out on device.
TextMeasure DeviceMeasure(QPaintDevice* device);

// The layout of a page of pageWidth x pageHeight dots on device.
PageLayout LayoutOnDevice(QPaintDevice* device, int pageWidth, int pageHeight, const QImage& picture,
                          const PrintSettings& settings, const PrintTexts& texts);

// Paints the page on an active painter whose device is pageWidth x pageHeight dots.
void PaintPage(QPainter& painter, int pageWidth, int pageHeight, const QImage& picture,
               const PrintSettings& settings, const PrintTexts& texts);

// One page on a printer or PDF writer (document title "Kumirona" set by the caller). False, with
// a reason, when the device could not be painted on.
bool PrintPage(QPagedPaintDevice& device, const QImage& picture, const PrintSettings& settings,
               const PrintTexts& texts, QString& reason);
