#pragma once
// The colour-balance, hue and variation commands of the main window. Each returns at once without
// an image window, opens its tool window modally over the active one and brings the main window
// to the front again; the two hue commands do nothing on pictures of fewer than 16 bits.

#include "app/command_table.h"

namespace balance_commands {

void RBG1Click(CommandHost& main, QObject* sender = nullptr);      // TRGB_Form
void mYUVClick(CommandHost& main, QObject* sender = nullptr);      // TYUV_Form
void mShikisouClick(CommandHost& main, QObject* sender = nullptr); // TShikisouForm
void mKyochoClick(CommandHost& main, QObject* sender = nullptr);   // TColSplitForm
void mGVarClick(CommandHost& main, QObject* sender = nullptr);     // TGVarForm, gamma
void S1Click(CommandHost& main, QObject* sender = nullptr);        // TGVarForm, saturation
void B1Click(CommandHost& main, QObject* sender = nullptr);        // TGVarForm, brightness
void C1Click(CommandHost& main, QObject* sender = nullptr);        // TGVarForm, contrast
void V1Clicky(CommandHost& main, QObject* sender = nullptr);       // TCVarForm

CommandTable Commands();

} // namespace balance_commands
