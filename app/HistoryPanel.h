#pragma once
// The "履歴" panel: the active picture's undo history as a list, the picture as opened first, then
// each step by the name of the command that made it, the current one marked and the steps that
// redo would bring back greyed after it. Clicking a row undoes or redoes to it in one go. The
// list follows the active image window and is rebuilt with every refresh of the command states
// (each edit, undo, redo, save, and old steps dropped for memory).

#include <QPointer>
#include <QStringList>

#include "app/SidePanel.h"
#include "app/TMDIChild.h"

class QListWidget;
class QListWidgetItem;
class TMainForm;

class HistoryPanel : public SidePanel {
    Q_OBJECT
public:
    explicit HistoryPanel(QMainWindow& frame);

    void Refresh() override;
    // The picture window the list shows (nullptr when none is open).
    TMDIChild* Shown() const { return shown_; }
    void lbHistoryClick(QListWidgetItem* item);

    QListWidget* lbHistory;

private:
    QPointer<TMDIChild> shown_;
    QStringList shownRows_; // what the list holds, to leave it alone when nothing changed
};

// The panel of the main window, made on first use.
HistoryPanel& HistoryPanelOf(TMainForm& frame);
