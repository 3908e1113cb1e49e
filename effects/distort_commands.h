#pragma once
// The main window's commands for the distortions and the painting window. Each acts on the active
// image window and does nothing without one; the distortions also do nothing for pictures of
// fewer than 16 bits per pixel.

class TMainForm;
class TSaiForm;

namespace distort_commands {

void mNamiClick(TMainForm& main);
void mUzuClick(TMainForm& main);
void mGlassClick(TMainForm& main);
void mRotateExClick(TMainForm& main);
// Opens the painting window (made on first use and kept) on a fresh copy of the active picture.
void btnSaiClick(TMainForm& main);
// The painting window once made (nullptr before).
TSaiForm* PaintingWindow(TMainForm& main);

} // namespace distort_commands
