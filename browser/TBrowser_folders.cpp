// The image browser's folder side: the drive box and folder tree, the file list, and the folder
// commands.

#include "browser/TBrowser.h"

#include <filesystem>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QListWidget>
#include <QTimer>
#include <QTreeView>

#include "services/file_names.h"
#include "app/message_box.h"
#include "browser/TBrowser_pvt.h"
#include "browser/browser_settings.h"
#include "browser/file_ops.h"
#include "browser/folder_listing.h"
#include "browser/thumbnail_store.h"
#include "browser/trash.h"

namespace fs = std::filesystem;

using tbrowser::NameOf;
using tbrowser::PathOf;

namespace {

// Only marked for translation here; FolderChanged passes it to tr() when it is shown, so the
// language in use then applies.
const char* const kFolderHint =
    QT_TRANSLATE_NOOP("TBrowser", "［サムネイルの作成／更新／表示］で、現在のフォルダーをサムネイル表示します");

} // namespace

// Returns false and changes nothing when the name is empty or isn't a folder. Otherwise the drive
// box, the tree and folder_ are moved together before FolderChanged runs.
bool TBrowser::SetCurrentFolder(const QString& folder)
{
    if (folder.isEmpty()) return false;
    const QFileInfo info(folder);
    if (!info.isDir()) return false;
    const QString path = QDir::cleanPath(info.absoluteFilePath());
    // The drive: the volume with the longest root that holds the folder.
    int best = 0, bestLength = -1;
    // With roots "/" and "/media/usb", the path "/media/usb/a" matches both and takes the longer
    // one. The slash added to the prefix keeps "/media/usb2" from matching "/media/usb". If
    // nothing matches, entry 0 stays chosen.
    for (int i = 0; i < DriveComboBox1->count(); ++i) {
        QString root = DriveComboBox1->itemData(i).toString();
        const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
        if ((path == root || path.startsWith(prefix)) && root.size() > bestLength) {
            best = i;
            bestLength = static_cast<int>(root.size());
        }
    }
    DriveComboBox1->setCurrentIndex(best);
    const QString root = DriveComboBox1->itemData(best).toString();
    folders_->setRootPath(root);
    DirectoryListBox1->setRootIndex(folders_->index(root));
    // Has to be set before FolderChanged, which lists folder_ and compares it with the folder the
    // grid shows.
    folder_ = path;
    const QModelIndex index = folders_->index(path);
    if (index.isValid()) {
        DirectoryListBox1->setCurrentIndex(index);
        DirectoryListBox1->scrollTo(index);
        DirectoryListBox1->expand(index);
    }
    FolderChanged();
    return true;
}

QString TBrowser::CurrentFolder() const
{
    return folder_;
}

void TBrowser::FolderChanged()
{
    RefreshFileList();
    Status(tr(kFolderHint));
    if (BrowserOptions().AutoThumbnail == 0 || folder_ == listedFolder_) return;
    // The new folder is shown as soon as the window is; a build still running is cut short.
    autoPending_ = true;
    // The running build isn't replaced here: abort_ makes it return, and the loop in Build then
    // finds autoPending_ still set. A hidden window starts no timer, but the flag stays set.
    if (building_) {
        if (folder_ != buildFolder_) abort_ = true;
    } else if (isVisible()) {
        autoTimer_->start();
    }
}

void TBrowser::RefreshFolderTree()
{
    // The model watches the folders it has listed; a new folder shows once it has looked again.
    const QModelIndex index = folders_->index(folder_);
    if (index.isValid()) {
        DirectoryListBox1->expand(index);
        folders_->fetchMore(index);
    }
    RefreshFileList();
}

// Fills the list from the disk again. The item shows a display name, while Qt::UserRole carries
// the full path for code that needs the file itself.
void TBrowser::RefreshFileList()
{
    FileListBox1->clear();
    std::vector<ListedImage> images = ListFolderImages(PathOf(folder_), BrowserOptions().EnableFile);
    SortListedImages(images);
    for (const ListedImage& i : images) {
        auto* item = new QListWidgetItem(DisplayName(NameOf(i.path.filename())), FileListBox1);
        item->setData(Qt::UserRole, NameOf(i.path));
        item->setToolTip(PlainToolTip(item->text()));
    }
}

// A refused name ends the command silently. create_directory also returns false for a folder that
// already exists, and then the tree isn't refreshed.
void TBrowser::mMakeFolderClick()
{
    const TextAnswer answer = AskText(this, {tr("新規フォルダーの作成"), tr("フォルダー名"), {}});
    if (!answer.accepted) return;
    const std::string typed = BytesOfName(answer.text);
    if (!TypedNameRefusal(typed).empty()) return;
    std::error_code ec;
    if (fs::create_directory(PathOf(folder_) / typed, ec)) RefreshFolderTree();
}

// A null sender means no question and no message: the thumbnails are removed at once, whatever
// DeleteMethod says. With a sender, the user confirms first and DeleteMethod 0 selects the trash.
void TBrowser::mDeleteFolderClick(QObject* sender)
{
    // Only our own thumbnails: a ".sam" file of the user's stays.
    std::vector<fs::path> found;
    std::error_code ec;
    // The files are collected before any is removed, so the folder doesn't change under the
    // iterator. An error ends the loop with what was found so far.
    for (fs::directory_iterator it(PathOf(folder_), ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path p = it->path();
        if (HasThumbnailExtension(p.filename().string()) && IsOurThumbnailFile(p)) found.push_back(p);
    }
    if (!sender) {
        for (const fs::path& p : found) fs::remove(p, ec);
        return;
    }
    const bool toTrash = BrowserOptions().DeleteMethod == 0;
    const QString question = toTrash
                                 ? tr("%n個のサムネイルをごみ箱へ移動します", nullptr, static_cast<int>(found.size()))
                                 : tr("%n個のサムネイルを削除します", nullptr, static_cast<int>(found.size()));
    if (ShowMessage(this, question, kAppTitle, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Question) !=
        QMessageBox::Ok)
        return;
    int failed = 0;
    std::string reason, first; // the first failure's reason stands for all
    for (const fs::path& p : found) {
        // fs::remove returns false for a file that has already gone too, so that also counts as
        // failed. One failure doesn't stop the rest.
        if (toTrash ? trash_->MoveToTrash(p, reason) : fs::remove(p, ec)) continue;
        if (++failed == 1) first = reason;
    }
    if (failed > 0)
        ShowMessage(
            this,
            (toTrash ? tr("%n個のサムネイルをごみ箱へ移動できませんでした", nullptr, failed)
                     : tr("%n個のサムネイルを削除できませんでした", nullptr, failed)) +
                (toTrash ? QStringLiteral("\n") + QCoreApplication::translate("trash", first.c_str()) : QString()),
            kAppTitle, QMessageBox::Ok, QMessageBox::Warning);
}
