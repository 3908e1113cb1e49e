// The main window's file commands: open, dropped files, reload, close, save, delete the source
// file, options.

#include "app/TMainForm.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <unistd.h>

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "app/PictureView.h"
#include "app/TMDIChild.h"
#include "app/SaveQualityForm.h"
#include "app/TOptionForm.h"
#include "services/recent_files.h"
#include "app/ToolForm.h"
#include "app/command_support.h"
#include "services/data_folder.h"
#include "services/file_helpers.h"
#include "services/file_names.h"
#include "services/handover_failures.h"
#include "app/single_instance.h"
#include "app/message_box.h"
#include "app/progressive_open.h"
#include "services/save_name.h"
#include "services/settings_store.h"
#include "services/spi_loader.h"
#include "services/zoom_table.h"
#include "imagekit/imgkit.h"
#include "imagekit/atomic_file.h"
#include "imagekit/photo_metadata.h"

namespace {

// The caption that marks a picture with no file behind it. Elsewhere a window's caption is its
// full file name, and the open, reload, save and delete commands take the path from there; they
// compare with this text first where a path would make no sense. The constant is converted by
// pointer and length, so it needs no terminating zero.
QString NewImageCaption()
{
    return QString::fromUtf8(kNewImageCaption.data(), static_cast<qsizetype>(kNewImageCaption.size()));
}

// Goes through the name's bytes, not through a QString conversion, so that the path keeps the
// spelling the file system uses.
std::filesystem::path PathOf(const QString& name)
{
    return std::filesystem::path(BytesOfName(name));
}

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// Every format the kit reads comes first; the file system's names are case-sensitive, so both
// spellings of each extension are listed.
const char* const kOpenFilter = QT_TRANSLATE_NOOP(
    "TMainForm", "画像ファイル (*.jpg *.jpeg *.jpe *.bmp *.tif *.tiff *.png *.gif *.webp *.heic *.heif *.avif *.jxl "
                 "*.JPG *.JPEG *.JPE *.BMP *.TIF *.TIFF *.PNG *.GIF *.WEBP *.HEIC *.HEIF *.AVIF *.JXL "
                 "*.dng *.cr2 *.cr3 *.nef *.arw *.raf *.orf *.rw2 *.pef *.DNG *.CR2 *.CR3 *.NEF *.ARW *.RAF *.ORF "
                 "*.RW2 *.PEF);;全てのファイル (*)");
const char* const kSaveFilter =
    QT_TRANSLATE_NOOP("TMainForm", "JPEG ﾌｧｲﾙ (*.jpg *.jpeg *.jpe);;ﾋﾞｯﾄﾏｯﾌﾟﾌｧｲﾙ (*.bmp);;TIFF ﾌｧｲﾙ (*.tif *.tiff);;"
                                   "PNG ﾌｧｲﾙ (*.png);;WebP ﾌｧｲﾙ (*.webp);;JPEG XL ﾌｧｲﾙ (*.jxl)");
const char* const kEmptyFileText = QT_TRANSLATE_NOOP("TMainForm", "サイズが０のファイルは読み込みできません。");
const char* const kDamagedFileText =
    QT_TRANSLATE_NOOP("TMainForm", "ファイルが壊れているか、途中までしかありません。読み込めた部分を表示します。");
const char* const kUnreadableText = QT_TRANSLATE_NOOP("TMainForm", "読込めないデータ形式です");
const char* const kNotSavedText = QT_TRANSLATE_NOOP("TMainForm", "この画像はまだ保存されていません");
const char* const kCannotSaveText = QT_TRANSLATE_NOOP("TMainForm", "ファイルを保存できません");

// The first of the folders that exists, else the home folder. A folder that is gone (a remembered
// one, or the pictures folder a fresh account lacks) would land in the dialog's name field.
QString ExistingFolder(std::initializer_list<QString> candidates)
{
    for (const QString& folder : candidates)
        if (!folder.isEmpty() && QFileInfo(folder).isDir()) return folder;
    return QDir::homePath();
}

} // namespace

QString TMainForm::DamagedFileText()
{
    return tr(kDamagedFileText);
}

QString TMainForm::UnreadableFileText()
{
    return tr(kUnreadableText);
}

void TMainForm::BuildFileMess()
{
    FileMess = new QFrame(centralWidget());
    FileMess->setObjectName(QStringLiteral("FileMess"));
    FileMess->setFrameShape(QFrame::Panel);
    FileMess->setFrameShadow(QFrame::Raised);
    FileMess->setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(FileMess);
    auto* picture = new QLabel(FileMess);
    picture->setPixmap(QIcon(Q(DataFolder()) + QStringLiteral("icons/Image29.svg")).pixmap(40, 40));
    auto* texts = new QVBoxLayout;
    auto* line1 = new QLabel(tr("画像ファイルを読込んでいます"), FileMess);
    QFont bold = line1->font();
    bold.setBold(true);
    line1->setFont(bold);
    texts->addWidget(line1);
    texts->addWidget(new QLabel(QStringLiteral("Reading File ..."), FileMess));
    // The decoder's progress shows here: one display while a file is read, not a second window.
    auto* bar = new QProgressBar(FileMess);
    bar->setObjectName(QStringLiteral("FileMessBar"));
    bar->setTextVisible(false);
    bar->setRange(0, 100);
    bar->setValue(0);
    texts->addWidget(bar);
    layout->addWidget(picture);
    layout->addLayout(texts);
    FileMess->adjustSize();
    FileMess->hide();
}

void TMainForm::ShowFileMess(bool visible)
{
    if (visible) {
        const QRect area = centralWidget()->rect();
        if (auto* bar = FileMess->findChild<QProgressBar*>(QStringLiteral("FileMessBar"))) bar->setValue(0);
        // Centred across, and with a third of the spare height above. In an area of 900 by 600, a
        // notice of 300 by 90 lands at x = 300, y = 170. The position is worked out at each
        // showing because the window may have been resized.
        FileMess->move((area.width() - FileMess->width()) / 2, (area.height() - FileMess->height()) / 3);
        FileMess->raise();
        FileMess->show();
        // Painted at once, since decoding follows in the same call and the event loop may not get
        // a turn before it begins.
        FileMess->repaint();
    } else {
        FileMess->hide();
    }
}

namespace {

// The kit's progress while a file is decoded, on the loading notice's own bar. Names handed over
// meanwhile wait (CommandRunning), so the repaints may let events run.
class FileMessProgress : public Progress {
public:
    explicit FileMessProgress(QFrame* notice) : bar_(notice->findChild<QProgressBar*>(QStringLiteral("FileMessBar"))) {}
    void Begin(std::string_view, std::string_view, int maximum) override
    {
        if (!bar_) return;
        // A maximum of 0 becomes 1, because QProgressBar treats the range 0 to 0 as a busy
        // indicator with no measurable progress.
        bar_->setRange(0, std::max(1, maximum));
        bar_->setValue(0);
    }
    void Step(int count) override
    {
        if (!bar_) return;
        // Capped at the maximum, since QProgressBar ignores a value outside its range. At 95 of
        // 100, a step of 10 gives 100; without the cap the bar would stay at 95.
        bar_->setValue(std::min(bar_->maximum(), bar_->value() + count));
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        // Events are run at most once every 40 ms, so a decoder that reports many small steps is
        // not slowed by repainting. lastPump_ starts at 0, which lets the first step through.
        if (now - lastPump_ < 40) return;
        lastPump_ = now;
        // Clicks and keys are held back, so the user cannot start a command on the half-loaded
        // window. Timers and other events do still run, and they can re-enter the main window.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

private:
    QProgressBar* bar_;
    qint64 lastPump_ = 0;
};

// A name as the path compared for "already open": absolute, symbolic links and "." resolved, as
// the file system's bytes; case matters.
std::string CanonicalBytes(const QString& name)
{
    std::error_code error;
    const std::filesystem::path path(AbsoluteBytes(BytesOfName(name)));
    // Unlike canonical, this form accepts a path whose last parts do not exist, so the name of a
    // deleted file can still be compared. The error code keeps a failure from throwing; the
    // fallback then tidies the text alone, turning /a/./b/../c.jpg into /a/c.jpg without following
    // links.
    std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
    if (error) canonical = path.lexically_normal();
    return canonical.string();
}

} // namespace

bool TMainForm::OpenImageFile(const QString& requested)
{
    // A relative name (the program's own command line, a test) becomes absolute first, as the
    // hand-over makes them: a caption must name the file wherever the working folder moves.
    const QString fileName = NameFromBytes(AbsoluteBytes(BytesOfName(requested)));
    const std::string canonical = CanonicalBytes(fileName);
    for (TMDIChild* child : Children()) {
        if (child->Caption() != NewImageCaption() && CanonicalBytes(child->Caption()) == canonical) {
            MDIClient->setActiveSubWindow(child);
            child->setFocus();
            return true;
        }
    }
    TMDIChild* before = ActiveChild();
    if (!NameExists(fileName)) {
        if (!CollectOpenFailure(OpenFailure::Missing, DisplayName(fileName).toStdString()))
            ShowMessage(this, tr("指定されたファイルは存在しません。"), tr("確認"));
        return false;
    }
    TracePaint("open");
    ++opening_;
    ImgKitFileInfo info;
    const bool typeKnown = ImgKitFileType(PathOf(fileName), info);
    TMDIChild* child = CreateImageWindow(fileName);
    if (typeKnown) {
        child->fileInfo = info;
        child->pictureWidth = info.width;
        child->pictureHeight = info.height;
        child->bitDepth = info.bitCount;
        child->SetClientSize(QSize(info.width, info.height));
        FitImageWindow(child);
        ShowFileMess(true);
    }
    // A large JPEG shows a reduced decode first; the full picture follows from a worker thread.
    FullPictureResult prefetched;
    bool havePrefetched = false;
    if (typeKnown && OpenReducedFirst(child, fileName, prefetched, havePrefetched)) {
        ShowFileMess(false);
        --opening_;
        NoteRecentFile(BytesOfName(fileName));
        return true;
    }
    // A file cut short or damaged part-way opens with what it holds, the rest grey, as viewers
    // show it; the user is told once the window is up.
    bool damaged = false;
    if (havePrefetched) {
        child->picture = std::move(prefetched.picture);
        child->metadata = std::move(prefetched.metadata);
        damaged = child->picture && prefetched.damaged;
    } else {
        FileMessProgress progress(FileMess);
        Progress* previous = SetKitProgress(&progress);
        ImgKitDamagedFileScope damagedScope;
        child->picture = LoadPictureWithMetadata(PathOf(fileName), child->metadata, Settings().FollowOrientation != 0,
                                                 "Kumirona", QT_TRANSLATE_NOOP("Kit", "画像読込中"));
        damaged = child->picture && damagedScope.Damaged();
        SetKitProgress(previous);
    }
    // A picture beyond the decode memory budget is told as such, not as an unknown format.
    const bool outOfMemory = !child->picture && (havePrefetched ? prefetched.outOfMemory : ImgKitOutOfMemory());
    if (!child->picture) { // a format only a plug-in reads: it comes back as 24 bits
        UsePluginFolder(Settings().SusiePluginPath);
        child->picture = LoadPictureWithPlugins(PathOf(fileName), [this] { ShowFileMess(true); });
        if (child->picture) child->bitDepth = 24;
    }
    if (!child->picture) {
        ShowFileMess(false);
        child->closeWithoutAsking = true;
        child->close();
        // The window that was active stays the one the next command edits.
        if (before && Children().contains(before)) {
            MDIClient->setActiveSubWindow(before);
            before->setFocus();
        }
        --opening_;
        if (!CollectOpenFailure(OpenFailure::Unreadable, DisplayName(fileName).toStdString()))
            ShowMessage(this, outOfMemory ? Q(ImgKitOutOfMemoryMessage()) : UnreadableFileText());
        return false;
    }
    // What the decoder gave decides, not the header's promise.
    if (const int bits = child->picture.BitCount(); bits == 16 || bits == 32)
        child->picture = ImgKitConvertColor(std::move(child->picture), 24, 0, 0, "", "");
    // A damaged file's picture is not its blocks: no lossless save then.
    if (Settings().JpegLossless != 0 && !damaged)
        BeginLosslessJpeg(child->losslessJpeg, PathOf(fileName), child->picture, Settings().FollowOrientation != 0);
    child->zoomStep = kDefaultZoomStep;
    child->RefreshImageInfo();
    child->RefreshDisplay();
    child->RebuildPreviewImage();
    ShowFileMess(false);
    FitImageWindow(child);
    // A photo larger than its window shows whole rather than its top-left corner.
    if (Settings().OpenLargeFitted != 0) {
        const QSize room = FitRoom(child);
        const QSize shown = child->DisplaySize();
        if (shown.width() > room.width() || shown.height() > room.height()) {
            SetZoom(child, kFitStep);
            FitImageWindow(child);
        }
    }
    --opening_;
    NoteRecentFile(BytesOfName(fileName));
    if (TracingPaint()) child->Image->TraceNextPaint(true, true);
    if (damaged) ShowMessage(this, tr(kDamagedFileText), kAppTitle, QMessageBox::Ok, QMessageBox::Warning);
    return true;
}

void TMainForm::FileOpenItemClick()
{
    PanelDisabledScope busy(this);
    TMDIChild* before = ActiveChild();
    // The dialog and the messages take the focus; a command that opened nothing gives it back to
    // the window the next command edits.
    const auto giveBack = [this, before] {
        if (before && Children().contains(before)) {
            MDIClient->setActiveSubWindow(before);
            before->setFocus();
        }
        UpdateMenuItems();
    };
    FileRequest request;
    request.caption = tr("画像ﾌｧｲﾙを開く");
    // Nothing remembered yet: the user's pictures folder.
    request.folder = ExistingFolder(
        {Q(ReadSetting("LastOpenPath", "")), QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)});
    request.filter = tr(kOpenFilter);
    const FileAnswer answer = AskFileName(this, request);
    if (answer.fileName.isEmpty()) return giveBack();
    const QString name = answer.fileName;
    if (!DialogNameIsExact(name)) {
        ShowMessage(this, tr("指定されたファイルは存在しません。"), tr("確認"));
        return giveBack();
    }
    if (FileSizeOf(BytesOfName(name)) < 1) {
        ShowMessage(this, tr(kEmptyFileText), tr("確認"));
        return giveBack();
    }
    if (!OpenImageFile(name)) return giveBack();
    WriteSetting("LastOpenPath", FolderOf(name.toStdString()));
    UpdateMenuItems();
}

void TMainForm::mReloadClick()
{
    TMDIChild* child = ActiveChild();
    if (!child) return;
    if (child->Caption() == NewImageCaption()) {
        ShowMessage(this, tr(kNotSavedText));
        return;
    }
    if (ShowMessage(this, tr("編集中の画像は破棄されます。\nよろしいですか？"), kAppTitle,
                    QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Question) != QMessageBox::Ok)
        return;
    const QString caption = child->Caption();
    child->closeWithoutAsking = true;
    child->close();
    OpenImageFile(caption);
    UpdateMenuItems();
}

void TMainForm::FileCloseItemClick()
{
    if (TMDIChild* child = ActiveChild()) child->close();
}

// Closes the windows one after another through their normal close(), so each can ask about its
// changes. The number of turns is fixed beforehand, which ends the loop even if a window stays
// open. With three windows, a cancel at the second leaves the third unasked.
void TMainForm::CloseAllLoop()
{
    closeCancelled = false;
    const int count = static_cast<int>(Children().size());
    for (int i = 0; i < count; ++i) {
        MDIClient->activateNextSubWindow();
        TMDIChild* child = ActiveChild();
        if (!child) {
            // With no window active although some remain, the first in the list is taken, so the
            // turn is not wasted.
            const QList<TMDIChild*> rest = Children();
            if (rest.isEmpty()) break;
            child = rest.first();
        }
        child->close();
        if (closeCancelled) break;
    }
}

void TMainForm::mCloseAllClick()
{
    CloseAllLoop();
}

void TMainForm::FileSaveItemClick()
{
    if (TMDIChild* child = ActiveChild()) SaveOverwrite(child);
}

void TMainForm::FileSaveAsItemClick()
{
    if (TMDIChild* child = ActiveChild()) SaveAs(child);
}

bool TMainForm::SaveTo(TMDIChild* child, const QString& file, SaveFormat format, const SaveQualityChoice* choice)
{
    const GlobalSettings& s = Settings();
    const MetadataPolicy policy = SaveMetadataPolicy(s);
    PictureFileFormat kind = PictureFileFormat::Jpeg;
    switch (format) {
    case SaveFormat::Jpeg: kind = PictureFileFormat::Jpeg; break;
    case SaveFormat::Bmp: kind = PictureFileFormat::Bmp; break;
    case SaveFormat::Tiff: kind = PictureFileFormat::Tiff; break;
    case SaveFormat::Png: kind = PictureFileFormat::Png; break;
    case SaveFormat::Webp: kind = PictureFileFormat::Webp; break;
    case SaveFormat::Jxl: kind = PictureFileFormat::Jxl; break;
    default: return false;
    }
    // An unchanged JPEG saved as JPEG XL is carried losslessly, so the same JPEG can be had back,
    // while it is what the window shows: opened upright by its orientation, every tag kept. A
    // JPEG libjxl cannot carry is saved from its pixels.
    if (kind == PictureFileFormat::Jxl && !child->Modified() && child->fileInfo.format == "JPEG" &&
        policy == MetadataPolicy::Keep && s.FollowOrientation != 0 &&
        ImgKitJpegFileToJxl(PathOf(child->Caption()), PathOf(file), kit::LinkAtTarget::Follow))
        return true;
    if (choice && !choice->bytes.empty())
        return kit::WriteFileAtomically(PathOf(file), choice->bytes, kit::LinkAtTarget::Follow);
    const int quality = choice ? choice->quality : s.JpegQuality;
    // Turns, flips and crops of the opened JPEG: its blocks moved, no loss (unless this save asks
    // for a quality of its own).
    if (kind == PictureFileFormat::Jpeg && s.JpegLossless != 0 && quality == s.JpegQuality) {
        switch (SaveLosslessJpeg(child->losslessJpeg, child->picture, child->metadata,
                                 s.JpegLosslessTrim != 0 ? JpegPartialBlocks::Trim : JpegPartialBlocks::Refuse, policy,
                                 PathOf(file), kit::LinkAtTarget::Follow)) {
        case LosslessSave::Saved: return true;
        case LosslessSave::WriteFailed: return false;
        case LosslessSave::NotTaken: break;
        }
    }
    // The user's own file: a link they opened or chose keeps pointing at the saved picture.
    return SavePictureWithMetadata(PathOf(file), child->picture, child->metadata, kind, quality, policy, "Kumirona",
                                   QT_TRANSLATE_NOOP("Kit", "画像保存中"), kit::LinkAtTarget::Follow);
}

bool TMainForm::SaveOverwrite(TMDIChild* child)
{
    ReadJpegQuality();
    const std::string caption = BytesOfName(child->Caption());
    const SaveFormat format = OverwriteFormat(caption);
    if (format == SaveFormat::Unsupported) return SaveAs(child);
    if (ShowMessage(this, tr("上書保存されます。よろしいですか？"), windowTitle(),
                    QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Question) != QMessageBox::Ok)
        return false;
    if (format == SaveFormat::Jpeg) {
        ReadJpegQuality();
        switch (CheckJpegOverwrite(child->bitDepth, child->gray)) {
        case JpegCheck::NeedsFullColour: ShowError(this, tr("JPEG保存にはフルカラー画像が必要です")); return false;
        case JpegCheck::NeedsGray256: ShowError(this, tr("JPEG保存には256色ｸﾞﾚｰ画像が必要です")); return false;
        case JpegCheck::Ok: break;
        }
    }
    if (!SaveTo(child, child->Caption(), format)) {
        ShowError(this, tr(kCannotSaveText));
        return false;
    }
    child->MarkSaved();
    NoteRecentFile(BytesOfName(child->Caption()));
    return true;
}

bool TMainForm::SaveAs(TMDIChild* child)
{
    ReadJpegQuality();
    const std::string caption = child->Caption().toStdString();
    std::string folder = ReadSetting("LastSavePath", "");
    // Nothing remembered yet: start beside the picture's own file, or in the home folder.
    if (folder.empty() || !QFileInfo(Q(folder)).isDir())
        folder = ExistingFolder({caption != kNewImageCaption ? Q(FolderOf(caption)) : QString()}).toStdString();
    saveFilterIndex_ = SaveFilterIndexFor(caption, saveFilterIndex_);
    const std::string today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd")).toStdString();
    const std::string proposed =
        ProposedSaveName(caption, today, [&folder](const std::string& base) { return BaseNameExists(folder, base); });

    FileRequest request;
    request.save = true;
    request.caption = tr("名前を付けて保存");
    request.folder = Q(folder);
    request.proposedName = Q((std::filesystem::path(folder) / proposed).string());
    request.filter = tr(kSaveFilter);
    request.filterIndex = saveFilterIndex_;
    const FileAnswer answer = AskFileName(this, request);
    if (answer.fileName.isEmpty()) return false;
    PanelDisabledScope busy(this);
    saveFilterIndex_ = std::clamp(answer.filterIndex, 1, 6);
    const QString name = Q(WithFilterExtension(answer.fileName.toStdString(), saveFilterIndex_));
    if (QFileInfo::exists(name) &&
        ShowMessage(this, tr("同じ名前の画像が存在します。上書保存されますがよろしいですか？"), windowTitle(),
                    QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Question) != QMessageBox::Ok)
        return false;
    const SaveFormat format = SaveAsFormat(name.toStdString());
    if (format == SaveFormat::Unsupported) {
        ShowError(this, tr("ファイル名拡張子が未対応のため保存できません"));
        return false;
    }
    if ((format == SaveFormat::Jpeg || format == SaveFormat::Webp || format == SaveFormat::Jxl) &&
        child->bitDepth != 24) {
        MDIClient->setActiveSubWindow(child);
        MakeFullColour(*this, *child);
    }
    SaveQualityChoice choice;
    if ((format == SaveFormat::Jpeg || format == SaveFormat::Webp) &&
        !AskSaveQuality(this, child->picture, child->metadata,
                        format == SaveFormat::Jpeg ? PictureFileFormat::Jpeg : PictureFileFormat::Webp,
                        SaveMetadataPolicy(Settings()), Settings().JpegQuality, choice))
        return false;
    if (!SaveTo(child, name, format, choice.quality > 0 ? &choice : nullptr)) {
        ShowError(this, tr(kCannotSaveText));
        return false;
    }
    WriteSetting("LastSavePath", FolderOf(name.toStdString()));
    child->SetCaption(name);
    child->MarkSaved();
    ImgKitFileType(PathOf(name), child->fileInfo);
    NoteRecentFile(BytesOfName(name));
    return true;
}

void TMainForm::mDeleteFileClick()
{
    TMDIChild* child = ActiveChild();
    if (!child) return;
    if (child->Caption() == NewImageCaption()) {
        ShowMessage(this, tr(kNotSavedText));
        return;
    }
    if (ShowMessage(this, tr("編集中画像の読込み元ファイルが削除されます。\nよろしいですか？"), kAppTitle,
                    QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Question) != QMessageBox::Ok)
        return;
    const QString file = child->Caption();
    // unlink, not a removal that would also take an empty folder put at the name.
    if (::unlink(PathOf(file).c_str()) != 0) {
        const int e = errno;
        // The thumbnail stays with the picture that stays.
        ShowMessage(this,
                    tr("画像ファイルを削除できませんでした") + QLatin1Char('\n') +
                        QString::fromLocal8Bit(std::strerror(e)),
                    kAppTitle, QMessageBox::Ok, QMessageBox::Warning);
        return;
    }
    const QFileInfo info(file);
    const QString thumbnail = info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".sam");
    if (QFileInfo(thumbnail).isFile()) QFile::remove(thumbnail);
    ShowMessage(this, tr("画像ファイルを削除しました"));
}

// The JPEG quality is read before the dialog and written after it. The inner block destroys the
// form before the writing takes place.
void TMainForm::mOptionClick()
{
    ReadJpegQuality();
    {
        TOptionForm form(this);
        form.PageControl1->setCurrentIndex(0);
        ShowModal(form);
    }
    WriteJpegQuality();
}

void TMainForm::FileExitItemClick()
{
    close();
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

// URLs that yield no file name are left out, so a mixed drop still opens its files.
void TMainForm::dropEvent(QDropEvent* event)
{
    QStringList names;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (const QString name = NameFromUrl(url); !name.isEmpty()) names.push_back(name);
    }
    event->acceptProposedAction();
    FormDropFiles(names);
}

void TMainForm::FormDropFiles(const QStringList& names)
{
    if (CommandRunning() || !pendingNames_.empty()) {
        QueuePendingNames(names, false);
        return;
    }
    DropFilesNow(names);
}

void TMainForm::DropFilesNow(const QStringList& names)
{
    activateWindow();
    raise();
    {
        OpenFailureScope collect;
        for (const QString& name : names) {
            if (!NameExists(name)) {
                CollectOpenFailure(OpenFailure::Missing, DisplayName(name).toStdString());
                continue;
            }
            if (FileSizeOf(BytesOfName(name)) < 1) {
                ShowMessage(this, tr(kEmptyFileText), tr("確認"));
                Panel4->setEnabled(true);
                break;
            }
            OpenImageFile(name);
        }
    }
    UpdateMenuItems();
    ReportOpenFailures(this);
}

bool TMainForm::CommandRunning() const
{
    return opening_ > 0 || !Panel4->isEnabled() || fWaitMess->isVisible() ||
           QApplication::activeModalWidget() != nullptr;
}

void TMainForm::QueuePendingNames(const QStringList& names, bool handedOver)
{
    // Hand-overs that wait side by side become one batch; a drop stays a batch of its own (its
    // empty-file rule stops only that drop).
    if (handedOver && !pendingNames_.empty() && pendingNames_.back().second) pendingNames_.back().first += names;
    else pendingNames_.emplace_back(names, handedOver);
    SchedulePendingNames(CommandRunning() ? 100 : 0);
}

void TMainForm::SchedulePendingNames(int delayMs)
{
    if (pendingScheduled_) return; // one timer, however many names wait
    pendingScheduled_ = true;
    QTimer::singleShot(delayMs, this, [this] {
        pendingScheduled_ = false;
        OpenPendingNames();
    });
}

void TMainForm::OpenPendingNames()
{
    // Tried again once the running command has ended; names keep their order of arrival.
    if (pendingNames_.empty()) return;
    if (CommandRunning()) {
        SchedulePendingNames(100);
        return;
    }
    auto [names, handedOver] = std::move(pendingNames_.front());
    pendingNames_.erase(pendingNames_.begin());
    if (handedOver) OpenHandedOverNow(names);
    else DropFilesNow(names);
    if (!pendingNames_.empty()) SchedulePendingNames(0);
}

void TMainForm::RebuildRecentMenu()
{
    recentMenu_->clear();
    const std::vector<std::string> files = ReadRecentFiles();
    for (const std::string& file : files) {
        const QString name = NameFromBytes(file);
        QAction* item = recentMenu_->addAction(DisplayName(name));
        // A picture moved or deleted since stays listed, greyed, so the list does not shift.
        item->setEnabled(NameExists(name));
        connect(item, &QAction::triggered, this, [this, name] {
            if (CommandRunning()) return;
            PanelDisabledScope busy(this);
            OpenImageFile(name);
            UpdateMenuItems();
        });
    }
    if (!files.empty()) recentMenu_->addSeparator();
    QAction* clear = recentMenu_->addAction(tr("履歴を消去"));
    clear->setObjectName(QStringLiteral("mClearRecentFiles"));
    clear->setEnabled(!files.empty());
    connect(clear, &QAction::triggered, this, [] { ClearRecentFiles(); });
}
