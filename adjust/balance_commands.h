#pragma once
// The colour-balance, hue and variation commands of the main window. Each returns at once without
// an image window, opens its tool window modally over the active one and brings the main window
// to the front again; the two hue commands do nothing on pictures of fewer than 16 bits.

class TMainForm;

namespace balance_commands {

void RBG1Click(TMainForm& main);      // TRGB_Form
void mYUVClick(TMainForm& main);      // TYUV_Form
void mShikisouClick(TMainForm& main); // TShikisouForm
void mKyochoClick(TMainForm& main);   // TColSplitForm
void mGVarClick(TMainForm& main);     // TGVarForm, gamma
void S1Click(TMainForm& main);        // TGVarForm, saturation
void B1Click(TMainForm& main);        // TGVarForm, brightness
void C1Click(TMainForm& main);        // TGVarForm, contrast
void V1Clicky(TMainForm& main);       // TCVarForm

} // namespace balance_commands
