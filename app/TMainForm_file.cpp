// The main window's file commands: open, dropped files, reload, close, save, delete the source
// file, options.

#include "app/TMainForm.h"

#include <algorithm>
#include <filesystem>

#include <QDate>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMimeData>
#include <QUrl>
#include <QVBoxLayout>

#include "app/TMDIChild.h"
#include "app/TOptionForm.h"
#include "app/ToolForm.h"
#include "app/command_support.h"
#include "app/data_folder.h"
#include "app/file_helpers.h"
#include "app/file_names.h"
#include "app/handover_failures.h"
#include "app/single_instance.h"
#include "app/message_box.h"
#include "app/save_name.h"
#include "app/settings_store.h"
#include "app/spi_loader.h"
#include "app/zoom_table.h"
#include "imagekit/imgkit.h"

namespace {

QString NewImageCaption()
{
    return QString::fromUtf8(kNewImageCaption.data(), static_cast<qsizetype>(kNewImageCaption.size()));
}

std::filesystem::path PathOf(const QString& name)
{
    return std::filesystem::path(BytesOfName(name));
}

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

const QString kOpenFilter =
    QStringLiteral("画像ファイル (*.jpg *.jpeg *.jpe *.bmp *.tif *.tiff);;全てのファイル (*)");
const QString kSaveFilter =
    QStringLiteral("JPEG ﾌｧｲﾙ (*.jpg *.jpeg *.jpe);;ﾋﾞｯﾄﾏｯﾌﾟﾌｧｲﾙ (*.bmp);;TIFF ﾌｧｲﾙ (*.tif *.tiff)");
const QString kEmptyFileText = QStringLiteral("サイズが０のファイルは読み込みできません。");
const QString kNotSavedText = QStringLiteral("この画像はまだ保存されていません");
const QString kCannotSaveText = QStringLiteral("ファイルを保存できません");

} // namespace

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
    auto* line1 = new QLabel(QStringLiteral("画像ファイルを読込んでいます"), FileMess);
    QFont bold = line1->font();
    bold.setBold(true);
    line1->setFont(bold);
    texts->addWidget(line1);
    texts->addWidget(new QLabel(QStringLiteral("Reading File ..."), FileMess));
    layout->addWidget(picture);
    layout->addLayout(texts);
    FileMess->adjustSize();
    FileMess->hide();
}

void TMainForm::ShowFileMess(bool visible)
{
    if (visible) {
        const QRect area = centralWidget()->rect();
        FileMess->move((area.width() - FileMess->width()) / 2, (area.height() - FileMess->height()) / 3);
        FileMess->raise();
        FileMess->show();
        FileMess->repaint();
    } else {
        FileMess->hide();
    }
}

bool TMainForm::OpenImageFile(const QString& fileName)
{
    for (TMDIChild* child : Children()) {
        if (child->Caption().compare(fileName, Qt::CaseInsensitive) == 0) {
            MDIClient->setActiveSubWindow(child);
            child->setFocus();
            return true;
        }
    }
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
    child->picture = ImgKitFileLoad(PathOf(fileName), "Kumirona", "画像読込中");
    if (!child->picture) { // a format only a plug-in reads: it comes back as 24 bits
        UsePluginFolder(Settings().SusiePluginPath);
        child->picture = LoadPictureWithPlugins(PathOf(fileName), [this] { ShowFileMess(true); });
        if (child->picture) child->bitDepth = 24;
    }
    if (!child->picture) {
        ShowFileMess(false);
        child->closeWithoutAsking = true;
        child->close();
        if (!CollectOpenFailure(OpenFailure::Unreadable, DisplayName(fileName).toStdString()))
            ShowMessage(this, QStringLiteral("読込めないデータ形式です"));
        return false;
    }
    if (child->bitDepth == 16 || child->bitDepth == 32)
        child->picture = ImgKitConvertColor(std::move(child->picture), 24, 0, 0, "", "");
    child->zoomStep = kDefaultZoomStep;
    child->RefreshImageInfo();
    child->RefreshDisplay();
    child->RebuildPreviewImage();
    ShowFileMess(false);
    FitImageWindow(child);
    return true;
}

void TMainForm::FileOpenItemClick()
{
    PanelDisabledScope busy(this);
    FileRequest request;
    request.caption = QStringLiteral("画像ﾌｧｲﾙを開く");
    request.folder = Q(ReadSetting("LastOpenPath", ""));
    request.filter = kOpenFilter;
    const FileAnswer answer = AskFileName(this, request);
    if (answer.fileName.isEmpty()) return;
    const QString name = answer.fileName;
    if (!DialogNameIsExact(name)) {
        ShowMessage(this, QStringLiteral("指定されたファイルは存在しません。"), QStringLiteral("確認"));
        return;
    }
    if (FileSizeOf(BytesOfName(name)) < 1) {
        ShowMessage(this, kEmptyFileText, QStringLiteral("確認"));
        return;
    }
    if (OpenImageFile(name)) {
        WriteSetting("LastOpenPath", FolderOf(name.toStdString()));
        UpdateMenuItems();
    }
}

void TMainForm::mReloadClick()
{
    TMDIChild* child = ActiveChild();
    if (!child) return;
    if (child->Caption() == NewImageCaption()) {
        ShowMessage(this, kNotSavedText);
        return;
    }
    if (ShowMessage(this, QStringLiteral("編集中の画像は破棄されます。\nよろしいですか？"), kAppTitle,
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

void TMainForm::CloseAllLoop()
{
    closeCancelled = false;
    const int count = static_cast<int>(Children().size());
    for (int i = 0; i < count; ++i) {
        MDIClient->activateNextSubWindow();
        TMDIChild* child = ActiveChild();
        if (!child) {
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

bool TMainForm::SaveTo(TMDIChild* child, const QString& file, int format)
{
    const auto path = PathOf(file);
    switch (static_cast<SaveFormat>(format)) {
    case SaveFormat::Jpeg:
        return ImgKitJpegFileSave(path, child->picture, "Kumirona", "画像保存中", Settings().JpegQuality, 0);
    case SaveFormat::Bmp: return ImgKitBmpFileSave(path, child->picture, "Kumirona", "画像保存中", 0);
    case SaveFormat::Tiff: return ImgKitTiffFileSave(path, child->picture, "Kumirona", "画像保存中", 0);
    default: return false;
    }
}

void TMainForm::SaveOverwrite(TMDIChild* child)
{
    ReadJpegQuality();
    const std::string caption = child->Caption().toStdString();
    const SaveFormat format = OverwriteFormat(caption);
    if (format == SaveFormat::Unsupported) {
        SaveAs(child);
        return;
    }
    if (ShowMessage(this, QStringLiteral("上書保存されます。よろしいですか？"), windowTitle(),
                    QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Question) != QMessageBox::Ok)
        return;
    if (format == SaveFormat::Jpeg) {
        ReadJpegQuality();
        switch (CheckJpegOverwrite(child->bitDepth, child->gray)) {
        case JpegCheck::NeedsFullColour: ShowError(this, QStringLiteral("JPEG保存にはフルカラー画像が必要です")); return;
        case JpegCheck::NeedsGray256: ShowError(this, QStringLiteral("JPEG保存には256色ｸﾞﾚｰ画像が必要です")); return;
        case JpegCheck::Ok: break;
        }
    }
    if (SaveTo(child, child->Caption(), static_cast<int>(format))) {
        child->history.MarkSaved();
    } else {
        ShowError(this, kCannotSaveText);
    }
}

void TMainForm::SaveAs(TMDIChild* child)
{
    ReadJpegQuality();
    const std::string caption = child->Caption().toStdString();
    std::string folder = ReadSetting("LastSavePath", "");
    // Nothing remembered yet: start beside the picture's own file, or in the home folder.
    if (folder.empty())
        folder = caption != kNewImageCaption ? FolderOf(caption) : QDir::homePath().toStdString();
    saveFilterIndex_ = SaveFilterIndexFor(caption, saveFilterIndex_);
    const std::string today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd")).toStdString();
    const std::string proposed =
        ProposedSaveName(caption, today, [&folder](const std::string& base) { return BaseNameExists(folder, base); });

    FileRequest request;
    request.save = true;
    request.caption = QStringLiteral("名前を付けて保存");
    request.folder = Q(folder);
    request.proposedName = Q((std::filesystem::path(folder) / proposed).string());
    request.filter = kSaveFilter;
    request.filterIndex = saveFilterIndex_;
    const FileAnswer answer = AskFileName(this, request);
    if (answer.fileName.isEmpty()) return;
    PanelDisabledScope busy(this);
    saveFilterIndex_ = std::clamp(answer.filterIndex, 1, 3);
    const QString name = Q(WithFilterExtension(answer.fileName.toStdString(), saveFilterIndex_));
    if (QFileInfo::exists(name) &&
        ShowMessage(this, QStringLiteral("同じ名前の画像が存在します。上書保存されますがよろしいですか？"), windowTitle(),
                    QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Question) != QMessageBox::Ok)
        return;
    const SaveFormat format = SaveAsFormat(name.toStdString());
    if (format == SaveFormat::Unsupported) {
        ShowError(this, QStringLiteral("ファイル名拡張子が未対応のため保存できません"));
        return;
    }
    if (format == SaveFormat::Jpeg && child->bitDepth != 24) {
        MDIClient->setActiveSubWindow(child);
        MakeFullColour(*this, *child);
    }
    if (!SaveTo(child, name, static_cast<int>(format))) {
        ShowError(this, kCannotSaveText);
        return;
    }
    WriteSetting("LastSavePath", FolderOf(name.toStdString()));
    child->history.MarkSaved();
    child->SetCaption(name);
    ImgKitFileType(PathOf(name), child->fileInfo);
}

void TMainForm::mDeleteFileClick()
{
    TMDIChild* child = ActiveChild();
    if (!child) return;
    if (child->Caption() == NewImageCaption()) {
        ShowMessage(this, kNotSavedText);
        return;
    }
    if (ShowMessage(this, QStringLiteral("編集中画像の読込み元ファイルが削除されます。\nよろしいですか？"), kAppTitle,
                    QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Question) != QMessageBox::Ok)
        return;
    const QString file = child->Caption();
    QFile::remove(file);
    const QFileInfo info(file);
    const QString thumbnail = info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".sam");
    if (QFileInfo(thumbnail).isFile()) QFile::remove(thumbnail);
    ShowMessage(this, QStringLiteral("画像ファイルを削除しました"));
}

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
                ShowMessage(this, kEmptyFileText, QStringLiteral("確認"));
                Panel4->setEnabled(true);
                break;
            }
            OpenImageFile(name);
        }
    }
    UpdateMenuItems();
    ReportOpenFailures(this);
}
