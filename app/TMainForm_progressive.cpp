// The main window's side of the two-step open of a large JPEG: the reduced picture shown at the
// zoom the window opens at, the full one swapped in when the worker has it, and the wait of the
// commands that read pictures.

#include "app/TMainForm.h"

#include <QApplication>
#include <QMdiArea>
#include <QPointer>
#include <QTimer>

#include "app/PictureView.h"
#include "app/TMDIChild.h"
#include "app/compare_view.h"
#include "app/message_box.h"
#include "app/progressive_open.h"
#include "services/file_names.h"
#include "services/lossless_save.h"
#include "services/settings_store.h"
#include "services/zoom_table.h"
#include "imagekit/imgkit.h"

bool TMainForm::OpenReducedFirst(TMDIChild* child, const QString& fileName, FullPictureResult& prefetched,
                                 bool& havePrefetched)
{
    havePrefetched = false;
    // A palette display shows pictures dithered from the full one: the one-step open there.
    if (!ReducedFirstEnabled() || child->screenPaletteSize == 256) return false;
    const bool follow = Settings().FollowOrientation != 0;
    auto bytes = std::make_shared<std::vector<std::uint8_t>>();
    PhotoMetadata metadata;
    const QSize full = LargeJpegSize(std::filesystem::path(BytesOfName(fileName)), follow, *bytes, metadata);
    if (full.isEmpty()) return false;

    // The zoom the window opens at, decided as the one-step open decides it from the picture.
    child->pictureWidth = full.width();
    child->pictureHeight = full.height();
    child->zoomStep = kDefaultZoomStep;
    child->ApplyZoomLayout();
    FitImageWindow(child);
    if (Settings().OpenLargeFitted != 0) {
        const QSize room = FitRoom(child);
        const QSize shown = child->DisplaySize();
        if (shown.width() > room.width() || shown.height() > room.height()) {
            SetZoom(child, kFitStep);
            FitImageWindow(child);
        }
    }
    const QSize device = (QSizeF(child->DisplaySize()) * child->devicePixelRatioF()).toSize();
    if (!ReducedScaleCovers(full, device)) return false;

    // The full decode starts at once beside the reduced one.
    // The worker posts to the window, which joins it before it goes: a closed window's post is
    // dropped with it.
    auto decode = std::make_unique<BackgroundPictureDecode>(bytes, follow, [this, child] {
        QMetaObject::invokeMethod(
            child, [this, child] { FinishOpen(child, false); }, Qt::QueuedConnection);
    });
    ReducedPicture reduced = DecodeReduced(*bytes, metadata, follow, full, device);
    TracePaint("reduced-decoded");
    if (reduced.image.isNull()) {
        // A file the strict reduced decode refuses (cut short, say) takes the ordinary open, with
        // the decode already made under its rules.
        prefetched = decode->Take();
        havePrefetched = true;
        decode.reset();
        return false;
    }
    child->fullDecode = std::move(decode);
    child->Image->SetImage(reduced.image);
    child->Image->show();
    child->ApplyZoomLayout();
    if (TracingPaint()) child->Image->TraceNextPaint(true, false);
    return true;
}

bool TMainForm::FinishOpen(TMDIChild* child, bool wait)
{
    if (!child || !child->fullDecode || child->Closing()) return true;
    if (!wait && (!child->fullDecode->Ready() || opening_ > 0 || QApplication::activeModalWidget())) {
        // Not in the middle of another open or over a dialog: back once they are done.
        QPointer<TMDIChild> guard(child);
        QTimer::singleShot(50, child, [this, guard] {
            if (guard) FinishOpen(guard.data(), false);
        });
        return true;
    }
    TracePaint("full-install");
    FullPictureResult result = child->fullDecode->Take();
    child->fullDecode.reset();
    if (!result.picture) {
        TMDIChild* before = ActiveChild() == child ? nullptr : ActiveChild();
        child->closeWithoutAsking = true;
        child->close();
        if (before && Children().contains(before)) MDIClient->setActiveSubWindow(before);
        UpdateMenuItems();
        ShowMessage(this,
                    result.outOfMemory ? QString::fromStdString(ImgKitOutOfMemoryMessage()) : UnreadableFileText());
        return false;
    }
    child->metadata = std::move(result.metadata);
    child->picture = std::move(result.picture);
    const int decodedBits = child->picture.BitCount();
    const bool converted = decodedBits == 16 || decodedBits == 32;
    if (converted) child->picture = ImgKitConvertColor(std::move(child->picture), 24, 0, 0, "", "");
    if (Settings().JpegLossless != 0 && !result.damaged)
        BeginLosslessJpeg(child->losslessJpeg, std::filesystem::path(BytesOfName(child->Caption())), child->picture,
                          Settings().FollowOrientation != 0);
    const QSize expected(child->pictureWidth, child->pictureHeight);
    child->RefreshImageInfo();
    child->RefreshDisplay();
    ImgKitInfo thumbnail;
    if (!child->AreaMode() && !converted && ImgKitImageInfo(result.thumbnail, thumbnail)) {
        child->previewImage = std::move(result.thumbnail);
        child->previewWidth = thumbnail.width;
        child->previewHeight = thumbnail.height;
    } else {
        child->RebuildPreviewImage();
    }
    // The decoder decides, not the header: a size that differs refits the window.
    if (QSize(child->pictureWidth, child->pictureHeight) != expected) {
        if (child->zoomStep == kFitStep) SetZoom(child, kFitStep);
        FitImageWindow(child);
    }
    if (TracingPaint()) child->Image->TraceNextPaint(false, true);
    child->update();
    UpdateMenuItems();
    if (result.damaged) ShowMessage(this, DamagedFileText(), kAppTitle, QMessageBox::Ok, QMessageBox::Warning);
    return true;
}

bool TMainForm::FinishPendingOpens()
{
    bool all = true;
    for (TMDIChild* child : Children()) {
        if (!child->PictureLoading()) continue;
        QPointer<TMDIChild> guard(child);
        if (!child->fullDecode->WaitFor(150)) {
            // Meanwhile names handed over wait, and a finished decode is swapped in here.
            ++opening_;
            ShowFileMess(true);
            while (guard && guard->fullDecode && !guard->fullDecode->WaitFor(40))
                QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            ShowFileMess(false);
            --opening_;
        }
        if (!guard || !FinishOpen(guard.data(), true) || guard->Closing()) all = false;
    }
    return all;
}
