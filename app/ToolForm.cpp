/*
 * Gives picture-operation dialogs their preview, their before/after comparison and their way of
 * changing the picture. Setup copies the child's previewImage into sourcePreview_; the RebuildWith
 * functions work on fresh copies of it, and SetShownPreview turns the result into the image
 * FormPaint draws. Moving the area or switching to the whole picture goes through SourceChanged,
 * which renews that source. The Apply functions all end in ApplyToPicture, which brackets the
 * operation with an undo snapshot, a progress window and a rollback. FormClose frees the preview
 * data, so a window needs Setup again before it can preview anew.
 */
#include "app/ToolForm.h"

#include <algorithm>

#include <new>
#include <utility>

#include <QCoreApplication>
#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>

#include "app/TMDIChild.h"
#include "app/command_host.h"
#include "app/compare_preview.h"
#include "app/TfWaitMess.h"
#include "app/enter_keys.h"
#include "app/help_opener.h"
#include "widgets/image_transfer.h"
#include "app/interface_texts.h"
#include "app/message_box.h"
#include "imagekit/imgkit.h"
#include "services/dialog_memory.h"
#include "services/zoom_table.h"

namespace {

// Only marked for the translators here; the lookup happens in ShowApplyFailure, when the message
// is needed.
const char* const kApplyFailedText = QT_TRANSLATE_NOOP("ToolForm", "画像処理を実行できませんでした");

ModalRunner& Runner()
{
    // Built on first use, so it does not depend on the initialisation order of other files'
    // globals.
    static ModalRunner runner;
    return runner;
}

} // namespace

void ShowApplyFailure(QWidget* parent)
{
    const std::string& reason = ImgKitLastError();
    // Lack of memory takes precedence over the kit's last error text. Otherwise the reason follows
    // the general sentence on a second line, or is left out when empty.
    if (ImgKitOutOfMemory()) ShowError(parent, KitText(ImgKitOutOfMemoryMessage()));
    else
        ShowError(parent, reason.empty() ? QCoreApplication::translate("ToolForm", kApplyFailedText)
                                         : QCoreApplication::translate("ToolForm", kApplyFailedText) +
                                               QLatin1Char('\n') + QString::fromStdString(reason));
}

ModalRunner SetModalRunner(ModalRunner runner)
{
    // Hands back the previous runner so the caller can restore it. An empty runner brings
    // ShowModal back to exec().
    return std::exchange(Runner(), std::move(runner));
}

int ShowModal(QDialog& dialog)
{
    if (Runner()) return Runner()(dialog);
    return dialog.exec();
}

WaitForApply::WaitForApply(TfWaitMess* window, const QString& text, int maximum, bool alwaysOpen) : window_(window)
{
    if (!window_) return;
    // A window already showing belongs to another job: it is neither reset here nor hidden by the
    // destructor, since opened_ stays false. With alwaysOpen it is taken over, restarted at 0 and
    // hidden at the end.
    if (alwaysOpen || !window_->isVisible()) {
        window_->Open(text, maximum);
        opened_ = true;
    }
}

WaitForApply::~WaitForApply()
{
    if (opened_) window_->Finish();
}

void WaitForApply::Step(int count)
{
    // Steps also move a bar that another job opened; visibility is the only condition, not
    // opened_.
    if (window_ && window_->isVisible()) window_->Advance(count);
}

ToolForm::ToolForm(QWidget* parent) : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setModal(true);
    WatchEnterAndEscape(
        this, [this] { bOKClick(); }, [this] { bCancelClick(); });
    WatchHelpKey(this, [this] { return HelpTopic(); });
}

ToolForm::~ToolForm() = default;

void ToolForm::CreateOkCancel()
{
    bOK = new QPushButton(QStringLiteral("OK"), this);
    bOK->setObjectName(QStringLiteral("bOK"));
    bCancel = new QPushButton(tr("キャンセル"), this);
    bCancel->setObjectName(QStringLiteral("bCancel"));
    // Otherwise Enter could press the focused button, Cancel included, instead of meaning OK.
    for (QPushButton* b : {bOK, bCancel}) b->setAutoDefault(false);
    connect(bOK, &QPushButton::clicked, this, [this] { bOKClick(); });
    connect(bCancel, &QPushButton::clicked, this, [this] { bCancelClick(); });
}

void ToolForm::Setup(TMDIChild* child)
{
    child_ = child;
    if (!child_) return;
    if (FollowsArea() && child_->picture && child_->AreaMode()) {
        // The area the preview shows is one the user can see: left where it is when any of it is
        // in view, else moved to the middle of what the image window shows.
        const QRect area(child_->areaLeft, child_->areaTop, kPreviewSide, kPreviewSide);
        if (!area.intersects(child_->VisiblePart())) {
            // The area's origin is its top left corner, hence half a side off the centre. For a
            // picture smaller than the area the upper limit would be negative; max() raises it to
            // 0, which std::clamp needs, and the origin becomes 0.
            const QPoint centre = child_->VisiblePart().center() - QPoint(kPreviewSide / 2, kPreviewSide / 2);
            child_->areaLeft = std::clamp(centre.x(), 0, std::max(0, child_->pictureWidth - kPreviewSide));
            child_->areaTop = std::clamp(centre.y(), 0, std::max(0, child_->pictureHeight - kPreviewSide));
            child_->ApplyZoomLayout();
            // Must precede the copies below, which take whatever previewImage holds at that
            // moment.
            child_->RebuildPreviewImage();
        }
    }
    if (!usesPreview_) return;
    // Two separate copies: this one stays unaltered as the starting point of each rebuild, the
    // other is free to be converted or replaced.
    sourcePreview_ = ImgKitCopy(child_->previewImage, "", "");
    SetShownPreview(ImgKitCopy(child_->previewImage, "", ""));
    // Needs sourcePreview_ for the size, and sets the position that ComparedRect uses in
    // SetUpComparison next.
    SetPreviewFrame(frameTopLeft_, frameSide_);
    SetUpComparison();
}

void ToolForm::SetUpComparison(QRect place)
{
    // The check on cbCompare makes repeated calls harmless to an existing box, and without a shown
    // image there is nothing to compare.
    if (!comparable_ || cbCompare || ComparedRect().isEmpty()) return;
    // A place the window gives is narrow (under a small preview): a short translation goes there.
    cbCompare = new QCheckBox(place.isEmpty() ? tr("元画像と比較") : tr("元画像と比較", "under a small preview"), this);
    cbCompare->setObjectName(QStringLiteral("cbCompare"));
    if (!place.isEmpty()) {
        cbCompare->setGeometry(place);
    } else {
        // A row of its own under everything the window lays out, so no window's controls move.
        const int top = height();
        const int boxWidth = std::max(cbCompare->sizeHint().width(), 120);
        // Lines up with the frame but stays 8 pixels inside the window. With a width of 300 and a
        // box of 120 the limits are 8 and 172: a frame at 16 gives 16, one at 200 gives 172.
        cbCompare->setGeometry(std::clamp(frameTopLeft_.x(), 8, std::max(8, width() - boxWidth - 8)), top, boxWidth,
                               22);
        const QSize grown(width(), top + 28);
        // Equal limits mean a fixed-size window; resize() alone could not get past them, so both
        // are moved together.
        if (minimumSize() == maximumSize()) setFixedSize(grown);
        else {
            setMinimumHeight(std::max(minimumHeight(), grown.height()));
            resize(grown);
        }
    }
    CResumeDialog memory;
    if (memory.Load("Compare") == 0) cbCompare->setChecked(memory.GetInt(0, 0, 1) == 1);
    // Connected after the stored state is set, so restoring it does not run CompareClick and save
    // it again.
    connect(cbCompare, &QCheckBox::toggled, this, [this] { CompareClick(); });
    comparePreview_ = new ComparePreview(this);
    PlaceComparison();
}

void ToolForm::PlaceComparison()
{
    if (!comparePreview_) return;
    comparePreview_->setGeometry(ComparedRect());
    // The comparison is a child widget lying exactly over the painted preview, so it has to be on
    // top to be seen.
    comparePreview_->raise();
    comparePreview_->update();
}

void ToolForm::CompareClick()
{
    CResumeDialog memory;
    memory.AddInt(cbCompare->isChecked() ? 1 : 0);
    // Stored at every toggle under one name, so the choice carries over to the other windows that
    // use this box.
    memory.Save("Compare");
    if (comparePreview_) comparePreview_->update();
}

bool ToolForm::Comparing() const
{
    return cbCompare && cbCompare->isChecked() && comparePreview_;
}

QRect ToolForm::ComparedRect() const
{
    // Empty until an image is shown, which is how SetUpComparison knows to wait.
    return shownImage_.isNull() ? QRect() : QRect(previewPosition_, shownImage_.size());
}

QImage ToolForm::ScreenImage(const ImageBlock& preview) const
{
    QImage image;
    ImageBlock copy = ImgKitCopy(preview, "", "");
    // Same conversion as in SetShownPreview, so that the two sides differ by the operation and not
    // by the palette. It consumes its argument, hence the copy of the const preview.
    if (copy && ImgKitSystemPalette() == 256) copy = ImgKitConvertColor(std::move(copy), 8, 1, 1, "", "");
    if (copy && CopyToImage(copy, image) && child_) ShowInSrgb(image, child_->metadata.icc);
    return image;
}

const QImage& ToolForm::BeforeImage()
{
    // Made on first demand and kept. Whoever replaces sourcePreview_ must clear beforeImage_, as
    // SourceChanged does, or the old picture stays on the "before" side.
    if (beforeImage_.isNull() && sourcePreview_) beforeImage_ = ScreenImage(sourcePreview_);
    return beforeImage_;
}

void ToolForm::RebuildPreview()
{
    SetShownPreview(ImgKitCopy(sourcePreview_, "", ""));
}

void ToolForm::MoveArea(QPoint origin)
{
    if (!child_ || !child_->picture || !FollowsArea()) return;
    const int left = std::clamp(origin.x(), 0, std::max(0, child_->pictureWidth - kPreviewSide));
    const int top = std::clamp(origin.y(), 0, std::max(0, child_->pictureHeight - kPreviewSide));
    // Dragging on beyond an edge clamps to the same origin and ends here without a rebuild. A
    // missing source preview still forces one.
    if (child_->AreaMode() && left == child_->areaLeft && top == child_->areaTop && (sourcePreview_ || !usesPreview_))
        return;
    child_->areaLeft = left;
    child_->areaTop = top;
    child_->SetAreaMode(true);
    child_->ApplyZoomLayout();
    child_->RebuildPreviewImage();
    // Comes last because it copies the previewImage rebuilt just above.
    SourceChanged();
}

void ToolForm::ShowAreaAround(QPoint picturePoint)
{
    if (!child_ || child_->AreaMode()) return;
    // MoveArea wants the top left corner, so half a side is taken off to put the point in the
    // middle.
    MoveArea(picturePoint - QPoint(kPreviewSide / 2, kPreviewSide / 2));
    if (CommandHost* main = Host()) main->UpdateMenuItems(); // the menu's preview item follows
}

void ToolForm::ShowWholePicture()
{
    if (!child_ || !child_->AreaMode() || !FollowsArea()) return;
    child_->SetAreaMode(false);
    child_->RebuildPreviewImage();
    SourceChanged();
    if (CommandHost* main = Host()) main->UpdateMenuItems();
}

void ToolForm::SourceChanged()
{
    if (usesPreview_) {
        sourcePreview_ = ImgKitCopy(child_->previewImage, "", "");
        beforeImage_ = QImage();
        // The new source may differ in size, so the position is worked out again before the
        // preview is rebuilt.
        SetPreviewFrame(frameTopLeft_, frameSide_);
        RebuildPreview();
    } else {
        OwnPreviewSourceChanged();
    }
    // Follows both steps above, since it reads the position and size they have just set.
    PlaceComparison();
    update();
}

bool ToolForm::eventFilter(QObject* watched, QEvent* event)
{
    return QDialog::eventFilter(watched, event);
}

void ToolForm::SetPreviewFrame(QPoint topLeft, int side)
{
    frameTopLeft_ = topLeft;
    frameSide_ = side;
    const int w = sourcePreview_ ? sourcePreview_.Width() : side;
    const int h = sourcePreview_ ? sourcePreview_.Height() : side;
    // Centres the preview in the frame: 60 x 40 in a frame of side 100 at (20, 20) lands at (40,
    // 50). With no source the frame's own size is used, giving topLeft itself.
    previewPosition_ = QPoint(topLeft.x() + (side - w) / 2, topLeft.y() + (side - h) / 2);
    // A preview larger than a small frame is centred on it, but never pushed off the window's
    // edge, and the window grows to show all of it.
    if (side > 0 && sourcePreview_) {
        // A preview 160 wide in a frame of side 100 at x = 20 would start at -10; it is put at 8
        // and the minimum width becomes at least 176.
        previewPosition_ = QPoint(std::max(previewPosition_.x(), 8), std::max(previewPosition_.y(), 8));
        setMinimumSize(std::max(minimumWidth(), previewPosition_.x() + w + 8),
                       std::max(minimumHeight(), previewPosition_.y() + h + 8));
    }
    // Created on the first call only; later calls just move it and switch its visibility.
    if (!Shape1) {
        Shape1 = new QFrame(this);
        Shape1->setObjectName(QStringLiteral("Shape1"));
        Shape1->setFrameShape(QFrame::Box);
        Shape1->setForegroundRole(QPalette::Dark);
        // Lets mouse presses on the preview reach the window underneath the frame.
        Shape1->setAttribute(Qt::WA_TransparentForMouseEvents);
        Shape1->lower();
    }
    // The box is drawn just outside the frame, so a full-size preview keeps every pixel visible.
    Shape1->setGeometry(topLeft.x() - 1, topLeft.y() - 1, side + 2, side + 2);
    // A preview larger than its frame would be crossed by the box.
    Shape1->setVisible(w <= side && h <= side);
    update();
}

void ToolForm::SetShownPreview(ImageBlock preview)
{
    if (preview && ImgKitSystemPalette() == 256) preview = ImgKitConvertColor(std::move(preview), 8, 1, 1, "", "");
    shownPreview_ = std::move(preview);
    // Cleared first, so a null preview leaves nothing to paint and an empty ComparedRect.
    shownImage_ = QImage();
    if (shownPreview_ && CopyToImage(shownPreview_, shownImage_) && child_)
        ShowInSrgb(shownImage_, child_->metadata.icc);
    if (comparePreview_) comparePreview_->update();
    update();
}

void ToolForm::RebuildWith(const std::function<void(ImageBlock& work)>& op)
{
    // Each rebuild starts from the unaltered source, so repeated setting changes do not pile up.
    // If the copy fails, the preview shown before stays.
    ImageBlock work = ImgKitCopy(sourcePreview_, "", "");
    if (!work) return;
    op(work);
    SetShownPreview(std::move(work));
}

void ToolForm::RebuildWithTmdib(const std::function<void(TMDIB& work)>& op)
{
    RebuildWith([&](ImageBlock& work) {
        TMDIB dib(work);
        op(dib);
    });
}

void ToolForm::RebuildWithFilter(const std::function<void(TMDIB& dst, const TMDIB& src)>& op)
{
    RebuildWith([&](ImageBlock& work) {
        // The filter reads the untouched source while writing the copy, so it never takes in
        // pixels it has already changed.
        TMDIB dst(work), src(sourcePreview_);
        op(dst, src);
    });
}

void ToolForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance on restoring a minimised
    // window; they must not centre the window again after the user has moved it.
    if (!event->spontaneous()) FormShow();
}

void ToolForm::FormShow()
{
    QWidget* main = parentWidget() ? parentWidget()->window() : nullptr;
    if (!main) return;
    const QRect m = main->frameGeometry();
    // A main window at 100 with a width of 800 puts a 300 wide dialog at 100 + 250 = 350.
    move(m.left() + (m.width() - frameGeometry().width()) / 2, m.top() + (m.height() - frameGeometry().height()) / 2);
}

void ToolForm::FormPaint(QPaintEvent*)
{
    if (shownImage_.isNull()) return;
    QPainter painter(this);
    painter.drawImage(previewPosition_, shownImage_);
}

void ToolForm::FormKeyDown(QKeyEvent* event)
{
    // Disabled while OK runs: a second Enter must not start the operation twice.
    if (!isEnabled()) return;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: bOKClick(); break;
    case Qt::Key_Escape: bCancelClick(); break;
    default: QDialog::keyPressEvent(event); return;
    }
    event->accept();
}

void ToolForm::bCancelClick()
{
    reject();
}

void ToolForm::closeEvent(QCloseEvent* event)
{
    // Can run twice for one closing: QDialog::closeEvent rejects a visible dialog, which leads to
    // done() and FormClose again. Anything added to FormClose has to bear that.
    FormClose();
    QDialog::closeEvent(event);
}

void ToolForm::done(int result)
{
    FormClose();
    QDialog::done(result);
}

void ToolForm::FormClose()
{
    shownImage_ = QImage();
    beforeImage_ = QImage();
    ImgKitMemFree(shownPreview_);
    ImgKitMemFree(sourcePreview_);
}

TfWaitMess* ToolForm::WaitMessage() const
{
    CommandHost* main = Host();
    return main ? main->WaitMessage() : nullptr;
}

bool ApplyToPicture(QWidget& window, TMDIChild* child,
                    const std::function<bool(ImageBlock& picture, Progress& progress)>& op, const ApplyOptions& options)
{
    if (!child || !child->picture) return false;
    CommandHost* main = Host();
    window.setEnabled(false);
    // A negative maximum stands for the picture's height, so a 480-row picture gets a bar of 480
    // steps.
    const int maximum = options.maximum >= 0 ? options.maximum : child->picture.Height();
    WaitForApply wait(options.openWait && main ? main->WaitMessage() : nullptr, options.waitText, maximum,
                      options.alwaysOpenWait);
    // Taken before the operation touches the picture. With skipUndo no snapshot exists, so a
    // failure below has nothing to restore from.
    const bool snapshot = !options.skipUndo && child->TakeUndoSnapshot();
    bool done = false;
    try {
        // A true result with the picture gone still counts as failure and leads to the rollback.
        done = op(child->picture, wait) && child->picture;
    } catch (const std::bad_alloc&) { // the program's own operations pass it back from their workers
        // Records the cause in the kit, where ShowApplyFailure looks for it.
        ImgKitSetOutOfMemory();
    }
    if (done) {
        child->PictureChanged();
        if (main) main->UpdateMenuItems();
        // Runs only after success, so settings that failed are not remembered.
        if (options.remember) options.remember();
    } else {
        // Nothing happened: the snapshot goes again and the picture comes back from it (a kit
        // call may have lost it or changed it in place before refusing).
        if (snapshot) {
            ImageBlock before = child->DropUndoSnapshot();
            if (before) child->picture = std::move(before);
        }
        if (options.failureMessage) options.failureMessage();
        else ShowApplyFailure(&window);
    }
    window.setEnabled(true);
    // Follows the outcome in either case when closeWindow is set. For a ToolForm accept() runs
    // done() and so frees the previews, which is why it comes after all other work. A window that
    // is not a dialog stays open.
    if (auto* dialog = qobject_cast<QDialog*>(&window); dialog && options.closeWindow) dialog->accept();
    return done;
}

bool ToolForm::ApplyTmdib(const std::function<bool(TMDIB& work, Progress& progress)>& op, const ApplyOptions& options)
{
    return ApplyToPicture(
        *this, child_,
        [&](ImageBlock& picture, Progress& progress) {
            // The operation works on a copy that replaces the picture only on success; a refusal
            // leaves the original as it was, even without a snapshot.
            ImageBlock work = ImgKitCopy(picture, "", "");
            if (!work) return false;
            bool ok = false;
            {
                // The inner block ends the TMDIB's life before the block it was built on is moved
                // away.
                TMDIB dib(work);
                ok = op(dib, progress);
            }
            if (ok) picture = std::move(work);
            return ok;
        },
        options);
}

bool ToolForm::ApplyFilter(const std::function<bool(TMDIB& dst, const TMDIB& src, Progress& progress)>& op,
                           const ApplyOptions& options)
{
    return ApplyToPicture(
        *this, child_,
        [&](ImageBlock& picture, Progress& progress) {
            ImageBlock work = ImgKitCopy(picture, "", "");
            if (!work) return false;
            bool ok = false;
            {
                // Source and target are separate here, as in RebuildWithFilter, but at full
                // picture size.
                TMDIB dst(work), src(picture);
                ok = op(dst, src, progress);
            }
            if (ok) picture = std::move(work);
            return ok;
        },
        options);
}

bool ToolForm::ApplyKit(const std::function<bool(ImageBlock& picture, Progress& progress)>& op,
                        const ApplyOptions& options)
{
    // No working copy here: the operation gets the picture itself, so undoing a failed one rests
    // on ApplyToPicture's snapshot.
    return ApplyToPicture(*this, child_, op, options);
}

const std::vector<std::uint8_t>& ToolForm::PictureProfile() const
{
    // A lasting empty profile, so that a reference can be returned even without a child.
    static const std::vector<std::uint8_t> none;
    return child_ ? child_->metadata.icc : none;
}
