/*
 * Shows the undo rows of the current picture and turns a clicked row back into a jump in its
 * history. Refresh turns the rows into texts, compares them with what the list holds and rebuilds
 * it only on a difference. lbHistoryClick passes the row's index to the picture and then
 * refreshes, so list positions must match the positions in history.Rows().
 */
#include "app/HistoryPanel.h"

#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>

#include "app/TMDIChild.h"
#include "app/TMainForm.h"
#include "app/command_host.h"
#include "services/save_name.h"

namespace {

// The window whose history is shown: the active one, or the one last active while another
// window (this panel floating, a message) has the focus.
TMDIChild* CurrentPicture()
{
    CommandHost* host = Host();
    if (!host) return nullptr;
    if (TMDIChild* active = host->ActiveChild()) return active;
    auto* child = qobject_cast<TMDIChild*>(host->PictureArea()->currentSubWindow());
    return child && !child->Closing() ? child : nullptr;
}

} // namespace

HistoryPanel::HistoryPanel(QMainWindow& frame) : SidePanel(frame, QStringLiteral("HistoryPanel"), tr("履歴"))
{
    lbHistory = new QListWidget(this);
    lbHistory->setObjectName(QStringLiteral("lbHistory"));
    lbHistory->setSelectionMode(QAbstractItemView::SingleSelection);
    lbHistory->setToolTip(tr("クリックした手順まで元に戻す／やり直す"));
    lbHistory->setMinimumWidth(180);
    setWidget(lbHistory);
    connect(lbHistory, &QListWidget::itemClicked, this, &HistoryPanel::lbHistoryClick);
    connect(lbHistory, &QListWidget::itemActivated, this, &HistoryPanel::lbHistoryClick);
}

void HistoryPanel::Refresh()
{
    // A hidden panel counts as having no picture: its list is emptied and shown_ becomes null.
    TMDIChild* child = isVisible() ? CurrentPicture() : nullptr;
    QStringList texts;
    std::vector<UndoHistoryRow> rows;
    if (child) {
        rows = child->history.Rows();
        // A picture never saved has no state on disk to mark; the opened one needs no mark.
        const bool onDisk = child->Caption() != QString::fromUtf8(kNewImageCaption.data(), kNewImageCaption.size());
        for (const UndoHistoryRow& r : rows) {
            QString text =
                r.firstIsOrigin ? (onDisk ? tr("開いた画像") : tr("新規画像")) : QString::fromStdString(r.name);
            if (r.saved && onDisk && !r.firstIsOrigin) text = tr("%1（保存済み）").arg(text);
            texts.push_back((r.current ? QStringLiteral("▶ ") : QStringLiteral("　 ")) + text);
        }
    }
    // The arrow and the saved mark are part of the texts, so an undo from the fourth row to the
    // third changes two of them and forces a rebuild.
    if (child == shown_ && texts == shownRows_) return;
    shown_ = child;
    shownRows_ = texts;
    QSignalBlocker quiet(lbHistory);
    lbHistory->clear();
    const QColor greyed = palette().color(QPalette::Disabled, QPalette::Text);
    for (qsizetype i = 0; i < texts.size(); ++i) {
        auto* item = new QListWidgetItem(texts[i], lbHistory);
        // Each row added exactly one text above, so the same index serves both lists.
        const UndoHistoryRow& r = rows[static_cast<std::size_t>(i)];
        if (r.current) {
            QFont bold = item->font();
            bold.setBold(true);
            item->setFont(bold);
            lbHistory->setCurrentItem(item);
        }
        if (r.redo) item->setForeground(greyed);
    }
    if (QListWidgetItem* current = lbHistory->currentItem()) lbHistory->scrollToItem(current);
}

// The row number only means something for the picture the list was built from, so a click is
// ignored when another has become current since. A non-null child also proves that Host() is set,
// which is why host is used unchecked. The item must not be touched after Refresh, since a rebuild
// deletes it.
void HistoryPanel::lbHistoryClick(QListWidgetItem* item)
{
    TMDIChild* child = CurrentPicture();
    if (!item || !child || child != shown_ || child->busy) return;
    CommandHost* host = Host();
    PanelDisabledScope busy(host);
    if (child->GoToUndoRow(lbHistory->row(item))) {
        child->RefreshImageInfo();
        host->FitImageWindow(child);
    }
    Refresh();
}

HistoryPanel& HistoryPanelOf(TMainForm& frame)
{
    // The search relies on the panel being a direct child of the frame; otherwise each call would
    // make another one.
    if (auto* panel = frame.findChild<HistoryPanel*>(QString(), Qt::FindDirectChildrenOnly)) return *panel;
    auto* panel = new HistoryPanel(frame);
    panel->hide();
    panel->FollowScreen(frame.Screen() == ScreenLayout::Normal);
    return *panel;
}
