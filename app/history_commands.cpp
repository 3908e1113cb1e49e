/*
 * Defines one menu command that toggles the history panel, with the menu item's check mark
 * following the panel.
 */
#include "app/history_commands.h"

#include <QAction>

#include "app/HistoryPanel.h"
#include "app/TMainForm.h"
#include "app/command_host.h"

namespace {

void mHistoryClick(CommandHost& main, QObject*)
{
    auto* frame = qobject_cast<TMainForm*>(main.Frame());
    if (!frame) return;
    HistoryPanel& panel = HistoryPanelOf(*frame);
    // Being checkable also marks the item as connected, so later clicks do not connect it again.
    // This comes before the toggle, so that a ShownChanged from the first click already reaches
    // the item.
    if (QAction* item = main.Action(QStringLiteral("mHistory")); item && !item->isCheckable()) {
        item->setCheckable(true);
        QObject::connect(&panel, &SidePanel::ShownChanged, item, &QAction::setChecked);
    }
    panel.setVisible(panel.isHidden());
    if (!panel.isHidden()) panel.raise();
}

} // namespace

CommandTable HistoryCommands()
{
    return {
        // A key as well: the start and guidance screens have no menu.
        {.name = "mHistory",
         .caption = QT_TRANSLATE_NOOP("Commands", "履歴(&Y)"),
         .shortcut = "Ctrl+H",
         .menu = "Show1",
         .handler = mHistoryClick},
    };
}
