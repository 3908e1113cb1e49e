#pragma once
// The browser's photo information: the same panel as the image windows', docked at the browser's
// right, for the photo last clicked (while it is selected; else the first selected one) or
// chosen in the file list. Key I and an item of its view menu show and hide it.

class QDockWidget;
class TBrowser;

void AttachPhotoInfo(TBrowser& browser);
// The browser's panel (nullptr before AttachPhotoInfo).
QDockWidget* BrowserPhotoInfo(TBrowser& browser);
