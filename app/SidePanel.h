#pragma once
// A panel beside the pictures: docked at the main window's right edge on the normal screen, a
// small window of its own over the frame on the start and guidance screens (which have no room
// for docks). The main window tells its panels when the screen changes and, with every refresh of
// the command states, lets them show the active picture again.

#include <QDockWidget>

class QMainWindow;

class SidePanel : public QDockWidget {
    Q_OBJECT
public:
    SidePanel(QMainWindow& frame, const QString& name, const QString& title);

    // Docked (normal screen) or a window of its own (the others).
    void FollowScreen(bool normal);
    // What the panel shows, again for the picture now active.
    virtual void Refresh() {}

Q_SIGNALS:
    void ShownChanged(bool shown);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QMainWindow& frame_;
    bool placed_ = false; // the floating window was put beside the frame's right edge once
};
