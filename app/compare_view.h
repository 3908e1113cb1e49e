#pragma once
// Before and after in an image window: the picture as it was opened or last saved, drawn over
// the current one at the same zoom and scroll position, whole while the compare key (\) or the
// "比較" button is held, or left of a divider the user drags while the split view is on.
//
// The original is the display image the window showed when the picture was unmodified: a
// reference to it, so keeping it costs nothing until an edit replaces the display; from then on
// its bytes count against the undo memory budget (ExtraBytes).

#include <cstddef>

#include <QImage>
#include <QWidget>

#include "app/command_table.h"

class CommandHost;
class QKeyEvent;
class TMDIChild;

class CompareView : public QWidget {
    Q_OBJECT
public:
    // An overlay on window's picture control.
    explicit CompareView(TMDIChild* window);

    // The display image the window now shows; kept as the original when the picture is as opened
    // or saved (unmodified). A null image (direct painting) leaves nothing to compare then.
    void PictureShown(const QImage& display, bool unmodified);
    // After a save: what is shown is the original from now on.
    void KeepOriginal(const QImage& display);
    bool HasOriginal() const { return !original_.isNull(); }
    const QImage& Original() const { return original_; }
    // What keeping the original costs beyond the display image itself.
    std::size_t ExtraBytes() const;

    // Held: the original shown whole. Split: left of the divider only.
    void SetHeld(bool held);
    bool Held() const { return held_; }
    void SetSplit(bool split);
    bool Split() const { return split_; }
    // The divider as a fraction of the visible width of the picture (0 .. 1), and its place on
    // the picture control.
    void SetDividerFraction(double fraction);
    double DividerFraction() const { return fraction_; }
    int DividerX() const;

    // The image window's key handling: true when the event was the compare key.
    bool CompareKeyPressed(const QKeyEvent* event);
    bool CompareKeyReleased(const QKeyEvent* event);

    // The split view of every image window (the menu item's state), for windows opened later too.
    static bool SplitEverywhere();
    static void SetSplitEverywhere(bool split);

protected:
    void paintEvent(QPaintEvent* event) override { FormPaint(event); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormPaint(QPaintEvent* event);
    void Place();
    void DragDividerTo(int pictureViewX);

    TMDIChild* window_;
    QWidget* divider_;
    QImage original_;
    QImage scaled_; // the original reduced to the shown size, built on first paint
    bool held_ = false;
    bool keyHeld_ = false;
    bool split_ = false;
    double fraction_ = 0.5;
};

// The split-view menu item and the hold-to-compare tool button.
CommandTable CompareCommands();
// Makes the menu item a check item and the button act while it is held (after the main window
// has built its surfaces from the tables).
void BindCompareControls(CommandHost& host);
