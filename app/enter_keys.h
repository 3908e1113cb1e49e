#pragma once
// Enter is OK in a tool window wherever the focus is, except on its キャンセル button, where it
// cancels; Escape cancels. The keys reach the window before any control (a slider, a line edit, a
// button that was just clicked), also in controls made after the watch began. Keys in the window's
// own child windows (an open choice list, a colour chooser, a full-screen preview) are theirs.

#include <functional>

class QObject;
class QWidget;

// A button captioned "キャンセル", or one marked with MarkCancelButton.
bool IsCancelButton(const QObject* object);
void MarkCancelButton(QWidget* button);

// Watches window and every control in it for the lifetime of window.
void WatchEnterAndEscape(QWidget* window, std::function<void()> ok, std::function<void()> cancel);
