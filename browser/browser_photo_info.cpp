/*
 * Docks a photo information panel at the right of the browser and feeds it the photo chosen among
 * the thumbnails or in the file list. AttachPhotoInfo creates the dock hidden, puts its toggle
 * action into the window and the view menu, then connects the two sources of choices. Both end in
 * Choose, which reads the photo at once or leaves that to the moment the dock becomes visible.
 */
#include "browser/browser_photo_info.h"

#include <QAction>
#include <QCoreApplication>
#include <QDockWidget>
#include <QListWidget>
#include <QMenuBar>

#include "browser/CImageView.h"
#include "browser/TBrowser.h"
#include "services/file_names.h"
#include "widgets/PhotoInfoPanel.h"

namespace {

constexpr int kPanelWidth = 280;

// Reads the photo only while the panel is shown; a hidden panel keeps the name for later.
class BrowserInfoDock : public QDockWidget {
public:
    explicit BrowserInfoDock(TBrowser& browser)
        : QDockWidget(QCoreApplication::translate("browser_photo_info", "写真の情報"), &browser)
    {
        // BrowserPhotoInfo finds the dock by this name, so the two strings must stay equal.
        setObjectName(QStringLiteral("PhotoInfoDock"));
        setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
        panel_ = new PhotoInfoPanel(this);
        setWidget(panel_);
        connect(this, &QDockWidget::visibilityChanged, this, [this](bool visible) {
            if (visible) Refresh();
        });
    }
    void Choose(const QString& file)
    {
        chosen_ = file;
        if (!isHidden()) Refresh();
    }

private:
    void Refresh()
    {
        // Showing the panel again for the same name does not read the file again. Both names start
        // empty, so a first show without a choice does nothing.
        if (chosen_ == shown_) return;
        shown_ = chosen_;
        if (shown_.isEmpty()) panel_->Clear();
        else panel_->Show(ReadPhotoInfo(std::filesystem::path(BytesOfName(shown_))));
    }

    PhotoInfoPanel* panel_;
    // chosen_ is the latest choice, shown_ the name last given to the panel; they differ while the
    // dock is hidden.
    QString chosen_, shown_;
};

} // namespace

QDockWidget* BrowserPhotoInfo(TBrowser& browser)
{
    return browser.findChild<QDockWidget*>(QStringLiteral("PhotoInfoDock"), Qt::FindDirectChildrenOnly);
}

void AttachPhotoInfo(TBrowser& browser)
{
    auto* dock = new BrowserInfoDock(browser);
    browser.addDockWidget(Qt::RightDockWidgetArea, dock);
    // The toggled handler is connected further down, so this hide cannot shrink the window.
    dock->hide();

    QAction* item = dock->toggleViewAction();
    item->setObjectName(QStringLiteral("mPhotoInfo"));
    item->setText(QCoreApplication::translate("browser_photo_info", "写真の情報(&I)"));
    item->setShortcut(QKeySequence(Qt::Key_I));
    item->setShortcutContext(Qt::WindowShortcut);
    browser.addAction(item);
    // The menu is recognised by its translated title, which must match the text and context used
    // here.
    for (QAction* menu : browser.menuBar()->actions())
        if (menu->menu() && menu->text() == QCoreApplication::translate("TBrowser", "表示(&V)"))
            menu->menu()->addAction(item);

    TBrowser* b = &browser;
    QObject::connect(item, &QAction::toggled, dock, [b, dock](bool shown) {
        // A floating panel takes no room inside the window.
        if (dock->isFloating()) return;
        // The thumbnails keep their room: the window grows by the panel and shrinks back.
        b->resize(b->width() + (shown ? kPanelWidth : -kPanelWidth), b->height());
        if (shown) b->resizeDocks({dock}, {kPanelWidth}, Qt::Horizontal);
    });
    // An unselected or out-of-range cell falls back to the first selected file; with no selection
    // value(0) is an empty name, which clears the panel.
    QObject::connect(&browser.View(), &CImageView::CellChosen, dock, [dock, b](int index) {
        const BrowserLists& lists = b->Lists();
        const auto i = static_cast<std::size_t>(index);
        if (index >= 0 && i < lists.size() && i < lists.flags.size() && lists.flags[i] == "1")
            dock->Choose(QString::fromStdString(lists.images[i]));
        else dock->Choose(b->SelectedFiles().value(0));
    });
    QObject::connect(browser.FileListBox1, &QListWidget::currentItemChanged, dock, [dock](QListWidgetItem* current) {
        if (current) dock->Choose(current->data(Qt::UserRole).toString());
    });
}
