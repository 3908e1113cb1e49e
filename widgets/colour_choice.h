#pragma once
// The colour chooser of the frame windows and their colour swatches. Colours are colour values
// 0x00BBGGRR (red in the low byte). Tests install their own chooser so none waits on a dialog.

#include <cstdint>
#include <functional>

class QLabel;
class QWidget;

// Shows the chooser preset to colour; true with the chosen colour in colour when the user confirms.
using ColourChooser = std::function<bool(QWidget* parent, std::uint32_t& colour)>;
ColourChooser SetColourChooser(ColourChooser chooser); // an empty chooser restores the dialog
bool ChooseColour(QWidget* parent, std::uint32_t& colour);

// Fills the swatch with the colour.
void PaintSwatch(QLabel& swatch, std::uint32_t colour);
