#pragma once
// The shape every tool window shares: a modal window over one image window that previews its
// effect on a copy of the image window's preview image (at most 200 x 200), applies the same
// effect to the full picture on OK with an undo snapshot and the wait message, and treats Enter
// as OK wherever the focus is (Cancel on the キャンセル button) and Escape as Cancel. Subclasses build their controls,
// RebuildPreview and bOKClick.
//
// A command opens a window with ShowModal (tests swap the runner, so no test waits on exec), or
// runs it as a quick action: made, set up, one control set, bOKClick, destroyed, never shown.
// Every operation a window applies says whether it succeeded; a failed one leaves the picture and
// the undo history as they were.

#include <functional>
#include <string_view>
#include <vector>

#include <QCoreApplication>
#include <QDialog>
#include <QImage>
#include <QPoint>

#include "base/Progress.h"
#include "core/TMDIB.h"
#include "imagekit/ImageBlock.h"

class ComparePreview;
class QCheckBox;
class QFrame;
class QPushButton;
class TMDIChild;
class TfWaitMess;

// The full-picture apply of a tool window over an image window: disables the window, opens the
// wait message when it is not already open (maximum steps; alwaysOpenWait reinitialises it in any
// case), takes the undo snapshot unless skipUndo, runs the operation on the picture (which it may
// replace), refreshes the image window, stores the dialog memory (remember), enables and closes
// the window (closeWindow), and closes the wait message it opened. False when there is no picture
// or the operation failed (a refusal, or memory): the picture is then put back as it was, the
// snapshot is dropped and the window says so (failureMessage, when set, in place of the usual
// message). Every window that changes the picture goes through it, ToolForm's or not.
struct ApplyOptions {
    int maximum = -1; // -1: the picture's height
    bool alwaysOpenWait = false;
    bool skipUndo = false;
    bool openWait = true; // kit operations show the kit's own progress instead
    bool closeWindow = true;
    QString waitText = QCoreApplication::translate("ToolForm", "画像処理実行中");
    std::function<void()> remember;
    std::function<void()> failureMessage;
};
bool ApplyToPicture(QWidget& window, TMDIChild* child,
                    const std::function<bool(ImageBlock& picture, Progress& progress)>& op,
                    const ApplyOptions& options);

class ToolForm : public QDialog {
    Q_OBJECT
public:
    explicit ToolForm(QWidget* parent);
    ~ToolForm() override;

    // Keeps the image window, copies its preview image twice (source and shown preview; the
    // shown one in 8 bits on a 256-colour display) and places the preview in its frame.
    virtual void Setup(TMDIChild* child);
    TMDIChild* ImageWindow() const { return child_; }
    // The picture's colour profile (empty without a window), for previews shown in sRGB.
    const std::vector<std::uint8_t>& PictureProfile() const;

    void FormShow();
    void FormPaint(QPaintEvent* event);
    virtual void FormKeyDown(QKeyEvent* event);
    virtual void bOKClick() = 0;
    virtual void bCancelClick();
    void FormClose();
    // The window's topic of the help page (F1); 0 for the page's top.
    virtual int HelpTopic() const { return 0; }

    const ImageBlock& SourcePreview() const { return sourcePreview_; }
    const ImageBlock& ShownPreview() const { return shownPreview_; }
    // The frame the preview is centred in (the window's Shape1), in client coordinates.
    void SetPreviewFrame(QPoint topLeft, int side);
    QPoint PreviewPosition() const { return previewPosition_; }
    bool SetupDone() const { return setupDone_; }

    // Before and after side by side in the preview ("元画像と比較"), and the part of the picture
    // the preview shows, chosen with the mouse on it (ComparePreview). The check box is made by
    // Setup, under the window's own controls, and remembered under "Compare".
    bool Comparing() const;
    const QImage& ShownImage() const { return shownImage_; }
    const QImage& BeforeImage(); // the source preview as shown, made when first needed
    // The two pictures compared and where the preview is, in client coordinates; windows that
    // draw their preview themselves give their own.
    virtual QImage ComparedBefore() { return BeforeImage(); }
    virtual QImage ComparedAfter() { return shownImage_; }
    virtual QRect ComparedRect() const;
    bool FollowsArea() const { return comparable_ && (usesPreview_ || followsArea_); }
    // The preview area's origin moved (clamped into the picture), or centred on a picture point
    // (the image window goes to its area preview), or back to the whole-picture thumbnail; the
    // image window's marker and preview image follow and the preview is rebuilt.
    void MoveArea(QPoint origin);
    void ShowAreaAround(QPoint picturePoint);
    void ShowWholePicture();

    QFrame* Shape1 = nullptr;       // made by SetPreviewFrame
    QCheckBox* cbCompare = nullptr; // made by Setup in windows with a preview
    QPushButton* bOK = nullptr;     // made by CreateOkCancel
    QPushButton* bCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override { FormPaint(event); }
    void keyPressEvent(QKeyEvent* event) override { FormKeyDown(event); }
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The window's "OK" and "キャンセル" buttons, named, wired to bOKClick and bCancelClick, and
    // never the dialog's default button (Enter is the window's own OK); the subclass places them.
    void CreateOkCancel();
    // Windows without a preview (the histogram display) make no copies and draw none.
    void SetUsesPreview(bool uses) { usesPreview_ = uses; }
    // Windows whose preview is not the tool's result on the preview image (the crop frame) have
    // no comparison and keep their preview where it is.
    void SetComparable(bool comparable) { comparable_ = comparable; }
    // Windows that reduce the image window's preview image into a preview of their own (set
    // before Setup) follow the area chosen on it too; they take the new preview image in
    // OwnPreviewSourceChanged.
    void SetFollowsArea(bool follows) { followsArea_ = follows; }
    virtual void OwnPreviewSourceChanged() {}
    // The preview made again from the source preview with the controls' values (after the source
    // changed); a window without its own shows the source unchanged.
    virtual void RebuildPreview();
    // The check box and the split over the preview (Setup makes them in windows whose preview is
    // the shared one; the others call it once their preview shows), and its place again after
    // the preview changed. The check box goes in place, or in a new row under the window's
    // controls when place is empty.
    void SetUpComparison(QRect place = QRect());
    void PlaceComparison();
    // A preview block as the screen shows it (8 bits on a 256-colour display, in sRGB).
    QImage ScreenImage(const ImageBlock& preview) const;

    // Preview rebuild: a working copy of the source preview goes through op, then replaces the
    // shown preview and the window repaints.
    void RebuildWith(const std::function<void(ImageBlock& work)>& op);
    void RebuildWithTmdib(const std::function<void(TMDIB& work)>& op);
    // For neighbourhood filters: op(dst, src) with the working copy as dst and the source preview as src.
    void RebuildWithFilter(const std::function<void(TMDIB& dst, const TMDIB& src)>& op);
    void SetShownPreview(ImageBlock preview);

    // The full-picture paths of OK (ApplyToPicture, below). The operation returns whether it
    // succeeded.
    using ApplyOptions = ::ApplyOptions;
    // On a working copy of the picture, which replaces the picture only on success.
    bool ApplyTmdib(const std::function<bool(TMDIB& work, Progress& progress)>& op, const ApplyOptions& options);
    bool ApplyFilter(const std::function<bool(TMDIB& dst, const TMDIB& src, Progress& progress)>& op,
                     const ApplyOptions& options);
    // On the picture itself, which the operation may replace (kit calls). The wait message is
    // opened only when options.openWait is set.
    bool ApplyKit(const std::function<bool(ImageBlock& picture, Progress& progress)>& op, const ApplyOptions& options);

    TfWaitMess* WaitMessage() const;

    bool setupDone_ = false;

private:
    TMDIChild* child_ = nullptr;
    ImageBlock sourcePreview_;
    ImageBlock shownPreview_;
    QImage shownImage_;
    QPoint frameTopLeft_{8, 8};
    int frameSide_ = 200;
    QPoint previewPosition_{8, 8};
    bool usesPreview_ = true;
    bool comparable_ = true;
    bool followsArea_ = false;
    ComparePreview* comparePreview_ = nullptr;
    QImage beforeImage_;

    void CompareClick();
    void SourceChanged();
};

// Owns the Progress for one apply: opens the wait message when it is not open yet and closes only
// what it opened, so an outer job (an automatic correction) keeps its window and its bar.
class WaitForApply : public Progress {
public:
    WaitForApply(TfWaitMess* window, const QString& text, int maximum, bool alwaysOpen);
    ~WaitForApply() override;
    WaitForApply(const WaitForApply&) = delete;
    WaitForApply& operator=(const WaitForApply&) = delete;
    void Step(int count = 1) override;

private:
    TfWaitMess* window_;
    bool opened_ = false;
};

// The message of an apply that failed: short of memory, or the kit's reason when it gave one.
void ShowApplyFailure(QWidget* parent);

// Shows a window modally and returns its result. Tests install a runner that drives the window
// (sets controls, calls its handlers) in place of exec; an empty runner restores exec.
using ModalRunner = std::function<int(QDialog& dialog)>;
ModalRunner SetModalRunner(ModalRunner runner);
int ShowModal(QDialog& dialog);
