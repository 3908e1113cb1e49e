#pragma once
// The photo's information beside the image windows: docked at the right of the normal screen, a
// window of its own over the start and guidance screens. It follows the active picture (its file
// on disk, its pixels and its metadata block) and reads the file again after a save.

#include <QDateTime>
#include <QDockWidget>
#include <QMetaObject>
#include <QPointer>

class PhotoInfoPanel;
class QAction;
class TMDIChild;
class TMainForm;

class PhotoInfoDock : public QDockWidget {
    Q_OBJECT
public:
    explicit PhotoInfoDock(TMainForm& main);

    // Shown when hidden, hidden when shown.
    void Toggle();
    // Docked or a window as the screen layout asks, and the active picture's values, read again
    // only when the picture, its file or its metadata changed.
    void Follow();
    PhotoInfoPanel* Panel() const { return panel_; }

private:
    struct Seen {
        const TMDIChild* child = nullptr;
        QString caption;
        QDateTime modified;
        qint64 size = -1;
        int width = 0, height = 0, depth = 0;
        std::size_t metadata = 0;
        bool operator==(const Seen&) const = default;
    };
    Seen SeenOf(TMDIChild* child) const;
    void Place();
    void Refresh(TMDIChild* child);
    void SyncItem();

    TMainForm& main_;
    PhotoInfoPanel* panel_;
    Seen seen_;
    QPointer<TMDIChild> followed_;
    QPointer<QAction> item_; // its menu item, checked while it is shown (gone first when the frame closes)
    QMetaObject::Connection saved_;
    bool placedAsWindow_ = false;
};
