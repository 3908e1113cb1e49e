/*
 * Connects the browser's selection to the batch, rename and catalogue windows, and holds the hooks
 * through which folder picking, page opening and fallback decoding can be replaced. The commands
 * take the file lists and folder as arguments, choose a parent window through OwnerOr and run
 * their dialog modally. OpenBatchJob and SerialRename turn away an empty selection before a dialog
 * is built. The hooks are static std::function objects shared by the whole program, so a
 * replacement stays in force until another is set.
 */
#include "browser/batch_commands.h"

#include <array>
#include <filesystem>
#include <vector>

#include <QByteArray>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QUrl>

#include "app/command_host.h"
#include "app/ToolForm.h"
#include "services/file_names.h"
#include "services/spi_loader.h"
#include "app/folder_picker.h"
#include "app/message_box.h"
#include "browser/TAlbumForm.h"
#include "browser/TBatchJobForm.h"
#include "browser/TRenameRule.h"
#include "browser/browser_settings.h"
#include "browser/rename_rule.h"

namespace fs = std::filesystem;

namespace {

// The rows stand in menu order, which is not the order of the modes: mode 2 is the eighth row. A
// row must therefore be found by its mode and not by using the mode as an index. The texts are
// only marked for translation here and are translated where they are shown.
constexpr std::array<QuickRetouchCommand, 10> kQuickRetouch = {{
    {"A1", QT_TRANSLATE_NOOP("batch_commands", "輝度ｺﾝﾄﾗｽﾄ自動補正 (&A)"),
     QT_TRANSLATE_NOOP("batch_commands", "輝度・コントラスト自動補正"), 0},
    {"B3", QT_TRANSLATE_NOOP("batch_commands", "輝度ｺﾝﾄﾗｽﾄｶﾗｰﾊﾞﾗﾝｽ自動補正 (&B)"),
     QT_TRANSLATE_NOOP("batch_commands", "輝度・コントラスト・カラーバランス自動補正"), 1},
    {"C1", QT_TRANSLATE_NOOP("batch_commands", "色補正(&C)"), QT_TRANSLATE_NOOP("batch_commands", "色補正"), 5},
    {"G1", QT_TRANSLATE_NOOP("batch_commands", "ガンマ補正(&G)"), QT_TRANSLATE_NOOP("batch_commands", "ガンマ補正"), 6},
    {"B4", QT_TRANSLATE_NOOP("batch_commands", "彩度調整(&U)"), QT_TRANSLATE_NOOP("batch_commands", "彩度調整"), 7},
    {"B5", QT_TRANSLATE_NOOP("batch_commands", "輝度調整(&B)"), QT_TRANSLATE_NOOP("batch_commands", "輝度調整"), 8},
    {"N8", QT_TRANSLATE_NOOP("batch_commands", "ｺﾝﾄﾗｽﾄ調整(&N)"),
     QT_TRANSLATE_NOOP("batch_commands", "コントラスト調整"), 9},
    {"R1", QT_TRANSLATE_NOOP("batch_commands", "回転・反転 (&R)"),
     QT_TRANSLATE_NOOP("batch_commands", "画像の回転・反転"), 2},
    {"S1", QT_TRANSLATE_NOOP("batch_commands", "拡大・縮小 (&S)"),
     QT_TRANSLATE_NOOP("batch_commands", "画像の拡大・縮小"), 3},
    {"F1", QT_TRANSLATE_NOOP("batch_commands", "画像ﾌｧｲﾙ形式変換 (&F)"),
     QT_TRANSLATE_NOOP("batch_commands", "画像ファイル形式の変換"), 4},
}};

const char* const kNothingSelected = QT_TRANSLATE_NOOP("batch_commands", "画像が選択されていません");

// The static is made on first use, so it does not depend on the order in which other globals are
// initialised. It starts empty, which PickFolder takes to mean the normal folder dialog.
FolderPicker& Picker()
{
    static FolderPicker picker;
    return picker;
}

// Starts empty as well; OpenPage then goes to the desktop's handler.
PageOpener& Opener()
{
    static PageOpener opener;
    return opener;
}

// Unlike the two hooks above, this one starts with a working function, so callers get the plug-in
// decoder without testing for an empty one.
FallbackDecoder& Fallback()
{
    static FallbackDecoder decoder = [](const fs::path& file) { return LoadPictureWithPlugins(file); };
    return decoder;
}

QWidget* OwnerOr(CommandHost& main, QWidget* owner)
{
    return owner ? owner : main.Frame();
}

} // namespace

// The span refers to the constant table itself, so it stays valid for the whole run of the
// program.
std::span<const QuickRetouchCommand> QuickRetouchCommands()
{
    return kQuickRetouch;
}

const QuickRetouchCommand& QuickRetouchFor(int mode)
{
    for (const QuickRetouchCommand& c : kQuickRetouch)
        if (c.mode == mode) return c;
    // A mode that is not in the table gives the first row, so the returned reference is always
    // valid.
    return kQuickRetouch[0];
}

QString RetouchFolderOf(const QString& folder)
{
    // Trailing slashes are removed so that the subfolder is joined by exactly one: "/pics//"
    // becomes "/pics" and then "/pics/レタッチ後". The root keeps its only slash and is handled
    // separately, as it would otherwise lead to a double one.
    QString f = folder;
    while (f.size() > 1 && f.endsWith(QLatin1Char('/'))) f.chop(1);
    if (f == QLatin1String("/")) return QStringLiteral("/レタッチ後");
    return f + QStringLiteral("/レタッチ後");
}

int OpenBatchJob(CommandHost& main, const QStringList& files, const QString& folder, int mode, QWidget* owner)
{
    QWidget* parent = OwnerOr(main, owner);
    if (files.isEmpty()) {
        ShowMessage(parent, QCoreApplication::translate("batch_commands", kNothingSelected));
        // The same value as a cancelled window, so the caller needs no separate case for an empty
        // selection.
        return QDialog::Rejected;
    }
    TBatchJobForm form(parent);
    form.SetupJob(QCoreApplication::translate("batch_commands", QuickRetouchFor(mode).jobName), folder,
                  RetouchFolderOf(folder), files, mode);
    return ShowModal(form);
}

bool SerialRename(CommandHost& main, const QStringList& images, const QStringList& thumbnails, const QString& folder,
                  QWidget* owner)
{
    QWidget* parent = OwnerOr(main, owner);
    if (images.isEmpty()) {
        ShowMessage(parent, QCoreApplication::translate("batch_commands", kNothingSelected));
        return false;
    }
    // Declared outside the block below because the dialog is destroyed at its end, before the
    // renames run and a message may appear.
    RenameRuleValues rule;
    {
        TRenameRule dialog(main.Frame());
        dialog.SetImages(images);
        if (ShowModal(dialog) != QDialog::Accepted) return false;
        rule = dialog.Values();
    }
    // Images and thumbnails are paired by index. A thumbnail list shorter than the image list is
    // allowed: the images beyond its end get an empty path, meaning no thumbnail.
    std::vector<RenameItem> items;
    for (qsizetype i = 0; i < images.size(); ++i)
        items.push_back({fs::path(BytesOfName(images[i])),
                         i < thumbnails.size() ? fs::path(BytesOfName(thumbnails[i])) : fs::path()});
    const std::vector<RenameOutcome> outcomes = RunSerialRename(items, fs::path(BytesOfName(folder)), rule);
    // The two lists name different things: for a taken name it is the new name that was wanted,
    // for a failure the image's old name. Other outcomes are not reported.
    QStringList taken, failed;
    for (const RenameOutcome& o : outcomes) {
        if (o.result == FileOpResult::Exists) taken << DisplayName(NameFromBytes(o.newImage.filename().string()));
        else if (o.result == FileOpResult::Failed) failed << DisplayName(NameFromBytes(o.image.filename().string()));
    }
    if (!taken.isEmpty() || !failed.isEmpty()) {
        QString text;
        constexpr int kListed = 10;
        // Keeps the message box to a manageable height: of 12 names the first ten are shown,
        // followed by a line with "…". The number in the sentence above the list still counts all
        // 12.
        auto list = [](const QStringList& names) {
            QStringList shown = names.mid(0, kListed);
            if (names.size() > kListed) shown << QStringLiteral("…");
            return shown.join(QLatin1Char('\n'));
        };
        if (!taken.isEmpty())
            text += QCoreApplication::translate(
                        "batch_commands", "次の名前はすでに使われているため、%n 枚の画像の名前を変更しませんでした:\n",
                        nullptr, static_cast<int>(taken.size())) +
                    list(taken);
        if (!failed.isEmpty()) {
            if (!text.isEmpty()) text += QStringLiteral("\n\n");
            text += QCoreApplication::translate("batch_commands", "次の %n 枚の画像の名前を変更できませんでした:\n",
                                                nullptr, static_cast<int>(failed.size())) +
                    list(failed);
        }
        ShowMessage(parent, text, kAppTitle, QMessageBox::Ok, QMessageBox::Warning);
    }
    // True even when some renames failed, because others may have changed the folder and the
    // browser's lists must be rebuilt.
    return true;
}

int MakeAlbum(CommandHost& main, const QString& folder, QWidget* owner)
{
    TAlbumForm form(OwnerOr(main, owner));
    // Stays empty when ThumbSave is 0, which stands for thumbnails kept beside the images.
    QString thumbnails;
    if (BrowserOptions().ThumbSave != 0) thumbnails = NameFromBytes(ThumbnailCacheFolder().string());
    form.Setup(folder, thumbnails, main.WaitMessage());
    return ShowModal(form);
}

// Returns the previous picker so that a test can put it back afterwards. Setting an empty function
// brings back the normal dialog.
FolderPicker SetFolderPicker(FolderPicker picker)
{
    return std::exchange(Picker(), std::move(picker));
}

QString PickFolder(QWidget* owner, const QString& title)
{
    return Picker() ? Picker()(owner, title) : BrowseForFolder(owner, title);
}

PageOpener SetPageOpener(PageOpener opener)
{
    return std::exchange(Opener(), std::move(opener));
}

bool OpenPage(const QString& file)
{
    // A replacement receives the plain file name, not the URL built below.
    if (Opener()) return Opener()(file);
    // The name's own bytes, percent-encoded, so that no byte is lost on the way to the handler.
    const QByteArray bytes = QByteArray::fromStdString(BytesOfName(file));
    return QDesktopServices::openUrl(QUrl::fromEncoded("file://" + bytes.toPercentEncoding("/")));
}

// Does not return the previous decoder as the other two setters do. To restore it later, copy the
// result of BatchFallbackDecoder first: that reference points to the shared object and shows the
// new decoder after this call.
void SetBatchFallbackDecoder(FallbackDecoder decoder)
{
    Fallback() = std::move(decoder);
}

const FallbackDecoder& BatchFallbackDecoder()
{
    return Fallback();
}

CommandTable BatchCommands()
{
    return {};
}
