// The image browser's file commands on the selected images: copy, move, delete, rename, upright.

#include "browser/TBrowser.h"

#include <filesystem>

#include <QCoreApplication>
#include <QFileInfo>

#include "services/file_names.h"
#include "app/folder_picker.h"
#include "app/message_box.h"
#include "services/settings_store.h"
#include "browser/CImageView.h"
#include "browser/TBrowser_pvt.h"
#include "browser/browser_settings.h"
#include "browser/file_ops.h"
#include "browser/thumbnail_store.h"
#include "browser/trash.h"
#include "imagekit/jpeg_lossless.h"

namespace fs = std::filesystem;

using tbrowser::NameOf;
using tbrowser::PathOf;

namespace {

// The macro only marks the text for translators, in the context TBrowser; tr() translates it where
// it is shown, when the language is known.
const char* const kNothingSelected = QT_TRANSLATE_NOOP("TBrowser", "画像が選択されていません");

} // namespace

// ---- file operations ----------------------------------------------------------------------

QStringList TBrowser::SelectedOrPopup(bool popup, QStringList* thumbnails) const
{
    // Collects the images marked "1", or the one under the popup menu. Flags "1", "0", "1" give
    // images 0 and 2; with popup and a popupIndex of 1 the result is image 1 alone. An index that
    // matches no entry gives an empty list.
    QStringList images;
    for (std::size_t i = 0; i < lists_.size(); ++i) {
        const bool wanted = popup ? static_cast<int>(i) == view_->popupIndex : lists_.flags[i] == "1";
        if (!wanted || lists_.images[i].empty()) continue;
        images.push_back(NameFromBytes(lists_.images[i]));
        // Both lists grow in the same step, so thumbnails[i] belongs to images[i]; the callers
        // index them together. An image without a thumbnail still adds an entry, an empty one.
        if (thumbnails) thumbnails->push_back(NameFromBytes(lists_.thumbnails[i]));
    }
    return images;
}

void TBrowser::CopyOrMove(bool move, bool popup)
{
    if (building_) return;
    QStringList thumbnails;
    const QStringList images = SelectedOrPopup(popup, &thumbnails);
    if (images.isEmpty()) {
        // The popup command ends quietly when no cell belongs to it; the menu command tells the
        // user to select something.
        if (!popup) ShowMessage(this, tr(kNothingSelected));
        return;
    }
    // One line: a window title cannot break, and shows a line break as a box.
    QString title;
    if (popup)
        title = move ? tr("移動先フォルダーの選択（サムネイルも同時に移動します）")
                     : tr("コピー先フォルダーの選択（サムネイルも同時にコピーします）");
    else
        title = move ? tr("画像の移動先フォルダーを選択（サムネイルも同時に移動します）")
                     : tr("画像のコピー先フォルダーを選択（サムネイルも同時にコピーします）");
    const QString target = BrowseForFolder(this, title);
    if (target.isEmpty()) return;
    const fs::path to = PathOf(target);
    QStringList kept;
    for (int i = 0; i < images.size(); ++i) {
        const fs::path image = PathOf(images[i]);
        const fs::path dest = to / image.filename();
        const FileOpResult done = move ? MoveNoReplace(image, dest) : CopyNoReplace(image, dest);
        // A file of the same name in the target folder is not replaced. Such an image is named to
        // the user afterwards, and its thumbnail stays with it, because the loop goes on before
        // reaching the thumbnail.
        if (done != FileOpResult::Done) {
            if (done == FileOpResult::Exists) kept.push_back(DisplayName(NameOf(image.filename())));
            continue;
        }
        const fs::path thumb = PathOf(thumbnails[i]);
        // The thumbnail follows an image that has really been copied or moved. A file that
        // IsOurThumbnailFile does not recognise stays where it is, even though the lists name it.
        if (thumb.empty() || !IsOurThumbnailFile(thumb)) continue;
        const fs::path thumbDest = to / thumb.filename();
        if (move) MoveNoReplace(thumb, thumbDest);
        else CopyNoReplace(thumb, thumbDest);
    }
    if (!kept.isEmpty())
        ShowMessage(this, (move ? tr("同じ名前のファイルがあるため、次の画像は移動しませんでした：\n")
                                : tr("同じ名前のファイルがあるため、次の画像はコピーしませんでした：\n")) +
                              kept.join(QLatin1Char('\n')));
    if (move && !popup) Relist();
}

void TBrowser::mCopyFilesClick()
{
    CopyOrMove(false, false);
}
void TBrowser::mMoveFilesClick()
{
    CopyOrMove(true, false);
}
void TBrowser::pmCopyClick()
{
    CopyOrMove(false, true);
}
void TBrowser::pmMoveClick()
{
    CopyOrMove(true, true);
}

// The question followed by the names of the files, as many as fit a screen, then how many more.
static QString DeleteQuestion(const QString& question, const QStringList& files)
{
    // Longer lists are cut so that the buttons stay on the screen. For 25 files the text has the
    // question, an empty line, 20 names and a line for the remaining 5.
    constexpr int kShown = 20;
    QStringList lines{question, QString()};
    for (int i = 0; i < files.size() && i < kShown; ++i)
        lines.push_back(DisplayName(NameOf(PathOf(files[i]).filename())));
    if (files.size() > kShown)
        lines.push_back(TBrowser::tr("ほか %n 件", nullptr, static_cast<int>(files.size() - kShown)));
    return lines.join(QLatin1Char('\n'));
}

void TBrowser::DeleteFiles(const QStringList& files, const QStringList& thumbnails, const QString& question)
{
    // Closing the box counts as Cancel: nothing but OK goes on to the files.
    if (ShowMessage(this, question, kAppTitle, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Question) !=
        QMessageBox::Ok)
        return;
    const bool toTrash = BrowserOptions().DeleteMethod == 0;
    QStringList failures;
    // Removes one file by the chosen method, notes a failure with its reason and returns whether
    // the file is gone. Images and thumbnails both go through it, so their failures end up in one
    // message.
    const auto remove = [&](const fs::path& file) {
        std::string reason;
        bool done = false;
        if (toTrash) {
            done = trash_->MoveToTrash(file, reason);
        } else {
            std::error_code ec;
            // fs::remove also returns false, with no error set, when the file does not exist; that
            // case needs a reason of its own.
            done = fs::remove(file, ec);
            if (!done) reason = ec ? ec.message() : tr("ファイルが見つかりません").toStdString();
        }
        // The reason is looked up in the context "trash". A text without a translation there, such
        // as a message from the system, comes back unchanged.
        if (!done)
            failures.push_back(tr("%1：%2").arg(DisplayName(NameOf(file.filename())),
                                                QCoreApplication::translate("trash", reason.c_str())));
        return done;
    };
    // A thumbnail goes with its image only: a photo that stays keeps its thumbnail.
    const bool paired = thumbnails.size() == files.size();
    // The images go first and their results are kept, because the second loop needs them to decide
    // on the thumbnails. If image 1 of three could not be removed, thumbnails 0 and 2 go and
    // thumbnail 1 stays.
    std::vector<bool> gone(static_cast<std::size_t>(files.size()), false);
    for (int i = 0; i < files.size(); ++i) gone[static_cast<std::size_t>(i)] = remove(PathOf(files[i]));
    for (int i = 0; i < thumbnails.size(); ++i) {
        const fs::path thumb = PathOf(thumbnails[i]);
        // Lists of different lengths cannot be matched by index, so in that case the thumbnails
        // are not tied to the images' results.
        if (paired && !gone[static_cast<std::size_t>(i)]) continue;
        if (!thumb.empty() && IsOurThumbnailFile(thumb)) remove(thumb);
    }
    if (!failures.isEmpty())
        ShowMessage(this,
                    (toTrash ? tr("次のファイルはごみ箱へ移動できませんでした：\n")
                             : tr("次のファイルは削除できませんでした：\n")) +
                        failures.join(QLatin1Char('\n')),
                    kAppTitle, QMessageBox::Ok, QMessageBox::Warning);
}

void TBrowser::mDeleteFilesClick()
{
    if (building_) return;
    QStringList thumbnails;
    const QStringList images = SelectedOrPopup(false, &thumbnails);
    if (images.isEmpty()) {
        ShowMessage(this, tr(kNothingSelected));
        return;
    }
    const QString question = BrowserOptions().DeleteMethod == 1
                                 ? tr("%n個の画像を削除します", nullptr, static_cast<int>(images.size()))
                                 : tr("%n個の画像をごみ箱へ移動します", nullptr, static_cast<int>(images.size()));
    DeleteFiles(images, thumbnails, DeleteQuestion(question, images));
    // DeleteFiles returns nothing, so the folder is listed again whatever the answer was.
    Relist();
}

void TBrowser::pmDeleteClick()
{
    if (building_) return;
    QStringList thumbnails;
    const QStringList images = SelectedOrPopup(true, &thumbnails);
    if (images.isEmpty()) return;
    // The popup gives a single image, so the one-entry list made here still pairs with it in
    // DeleteFiles.
    if (BrowserOptions().DeleteMethod == 1) {
        // The file beside the image with its name and ".sam".
        thumbnails = {NameOf(ThumbnailPathBeside(PathOf(images.front())))};
        DeleteFiles(images, thumbnails, tr("この画像を削除します"));
    } else {
        DeleteFiles(images, thumbnails, tr("この画像をごみ箱へ移動します"));
    }
    Relist();
}

void TBrowser::mRenameClick()
{
    if (building_) return;
    const QStringList images = SelectedOrPopup(false, nullptr);
    if (images.isEmpty()) {
        ShowMessage(this, tr(kNothingSelected));
        return;
    }
    QStringList thumbnails;
    SelectedOrPopup(false, &thumbnails);
    const fs::path folder = PathOf(folder_);
    for (int i = 0; i < images.size(); ++i) {
        const fs::path image = PathOf(images[i]);
        const TextAnswer answer =
            AskText(this, {tr("ファイル名変更"), tr("変更後のファイル名"), DisplayName(NameOf(image.filename()))});
        // Cancel skips this image and the question for the next one follows; a refused name is
        // skipped in the same way.
        if (!answer.accepted) continue;
        const std::string typed = BytesOfName(answer.text);
        if (!TypedNameRefusal(typed).empty()) continue;
        fs::path newName = fs::path(typed);
        // The image keeps its own extension whatever was typed: for photo.jpg both "beach" and
        // "beach.png" give beach.jpg. The name can change, but the apparent file type cannot.
        newName.replace_extension(image.extension());
        // A name already taken in the folder is not overwritten. The thumbnail is reached only
        // after the image has its new name, so the two do not drift apart when the renaming fails.
        if (RenameNoReplace(image, folder / newName) != FileOpResult::Done) continue;
        fs::path thumbName = fs::path(typed);
        thumbName.replace_extension(std::string(kThumbnailExtension));
        const fs::path thumb = PathOf(thumbnails[i]);
        // A folder only looked at gets no thumbnail from the cache.
        if (!listedWritten_ && thumb.parent_path() != folder) continue;
        if (!thumb.empty() && IsOurThumbnailFile(thumb)) RenameNoReplace(thumb, folder / thumbName);
    }
    // The lists hold the old paths until here. Listing again once after the loop keeps the indexes
    // and names steady while the questions are asked.
    Relist();
}

void TBrowser::mUprightClick()
{
    if (building_) return;
    const QStringList images = SelectedFiles();
    if (images.isEmpty()) {
        ShowMessage(this, tr(kNothingSelected));
        return;
    }
    // A lossless turn moves whole JPEG blocks, so a partial block at an edge cannot always be
    // turned. With blocks of 8 a width of 1001 has 125 whole ones and 1 column over. The setting
    // decides whether such a rest is cut off or the file refused.
    const JpegPartialBlocks partial =
        Settings().JpegLosslessTrim != 0 ? JpegPartialBlocks::Trim : JpegPartialBlocks::Refuse;
    QStringList kept;
    // An image that cannot be turned does not stop the others; its name is kept for the message
    // after the loop.
    for (const QString& image : images)
        if (!UprightJpegFile(PathOf(image), partial).done) kept << QFileInfo(image).fileName();
    if (!kept.isEmpty())
        ShowMessage(this, tr("次の画像は無劣化で回転情報を適用できなかったため、そのままです：\n") +
                              kept.join(QLatin1Char('\n')));
    RunBuild(); // the turned files get new thumbnails
}
