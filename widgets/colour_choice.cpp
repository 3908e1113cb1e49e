/*
 * Asks for a colour through an installed chooser or, when there is none, Qt's dialog, and paints
 * colour swatches. The chooser is one shared object for the whole program.
 */
#include "widgets/colour_choice.h"

#include <utility>

#include <QColor>
#include <QColorDialog>
#include <QLabel>

namespace {

ColourChooser& Chooser()
{
    static ColourChooser chooser;
    return chooser;
}

QColor ToQColor(std::uint32_t colour)
{
    // 0x00FF8000 gives red 0, green 128 and blue 255.
    return QColor(static_cast<int>(colour & 255), static_cast<int>((colour >> 8) & 255),
                  static_cast<int>((colour >> 16) & 255));
}

} // namespace

ColourChooser SetColourChooser(ColourChooser chooser)
{
    // Hands back the previous chooser, so a caller can put it back later.
    return std::exchange(Chooser(), std::move(chooser));
}

bool ChooseColour(QWidget* parent, std::uint32_t& colour)
{
    if (Chooser()) return Chooser()(parent, colour);
    const QColor chosen = QColorDialog::getColor(ToQColor(colour), parent);
    // A cancelled dialog gives an invalid colour; the caller's value stays untouched.
    if (!chosen.isValid()) return false;
    colour = static_cast<std::uint32_t>(chosen.red()) | static_cast<std::uint32_t>(chosen.green()) << 8 |
             static_cast<std::uint32_t>(chosen.blue()) << 16;
    return true;
}

void PaintSwatch(QLabel& swatch, std::uint32_t colour)
{
    swatch.setAutoFillBackground(true);
    QPalette palette = swatch.palette();
    palette.setColor(QPalette::Window, ToQColor(colour));
    swatch.setPalette(palette);
}
