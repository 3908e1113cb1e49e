#pragma once
// The main window's composition commands: the photo frame (panel picture Image37) and the speech
// bubble (Image8). Each acts on the active image window and does nothing without one; a picture
// below 24 bits is made full colour first.

class TMainForm;

namespace compose_commands {

void PhotoFrameClick(TMainForm& main);
void BubbleClick(TMainForm& main);

} // namespace compose_commands
