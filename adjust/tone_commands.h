#pragma once
// The tone commands of the main window: the quick steps of the command panel and the tool rows
// (the window made, set up, one slider set, OK, destroyed), the full tone windows, the histogram
// windows, the one-click corrections and the two noise removals. Each function is the whole body
// of the main window's handler of the same name; none does anything without an image window.
//
// A quick step tells its two (or four) senders apart by identity: the panel picture, the tool
// button or the menu action of that name. An unknown sender does nothing.

#include "app/command_table.h"

namespace tone_commands {

// True when sender is the main window's panel picture, tool button or action called name.
bool IsSender(const CommandHost& main, const QObject* sender, const char* name);

void tb06Click(CommandHost& main, QObject* sender); // gamma 90 / 120
void tb08Click(CommandHost& main, QObject* sender); // brightness -5 / 5
void tb10Click(CommandHost& main, QObject* sender); // contrast -10 / 10
void tb12Click(CommandHost& main, QObject* sender); // saturation -10 / 10 (tool row), -20 / 20 (panel)

void G1Click(CommandHost& main, QObject* sender = nullptr);        // TGammaForm
void mContrastClick(CommandHost& main, QObject* sender = nullptr); // TContrastForm
void mSaidoClick(CommandHost& main, QObject* sender = nullptr);    // TSaidoForm
void mBrightClick(CommandHost& main, QObject* sender = nullptr);   // TKidoForm

void mHistgramClick(CommandHost& main, QObject* sender = nullptr); // THistForm
void mHistFuncClick(CommandHost& main, QObject* sender = nullptr); // THistFuncForm

// Brightness and contrast from the luminance levels; mAuto2Click stretches red, green and blue
// each on its own levels. Both record one undo step, a conversion to full colour included, and
// apply the options' gamma and colour offsets afterwards when their check boxes are set.
void mAuto1Click(CommandHost& main, QObject* sender = nullptr);
void mAuto2Click(CommandHost& main, QObject* sender = nullptr);
void mAutoCustomClick(CommandHost& main, QObject* sender = nullptr); // the options dialog on its "一発補正" page
void BS1Click(CommandHost& main,
              QObject* sender = nullptr); // noise removal A: one undo step, 5 x height progress steps
void mScanNoiseClick(CommandHost& main,
                     QObject* sender = nullptr); // noise removal B: in-plane smoothing away from edges

CommandTable Commands();

} // namespace tone_commands
