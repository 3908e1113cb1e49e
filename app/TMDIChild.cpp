#include "app/TMDIChild.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMdiArea>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include "app/PictureView.h"
#include "app/command_host.h"
#include "app/compare_view.h"
#include "services/file_names.h"
#include "widgets/image_transfer.h"
#include "app/message_box.h"
#include "app/progressive_open.h"
#include "services/save_name.h"
#include "services/settings_store.h"
#include "services/undo_budget.h"
#include "services/zoom_table.h"
#include "core/TMDIB.h"
#include "core/picture_depth.h"
#include "imagekit/colour_profile.h"

namespace {

constexpr int kScrollStep = 10;

// With nothing to scroll the maximum is 0 and the bar stays where it is.
void Nudge(QScrollBar* bar, int delta)
{
    bar->setValue(std::clamp(bar->value() + delta, 0, bar->maximum()));
}

} // namespace

TMDIChild::TMDIChild(QWidget* parent) : QMdiSubWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("MDIChild"));
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    ScrollBox1->setBackgroundRole(QPalette::Dark);
    ScrollBox1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image = new PictureView(nullptr);
    Image->setObjectName(QStringLiteral("Image"));
    ScrollBox1->setWidget(Image);
    ScrollBox1->setWidgetResizable(false);
    sPreview = new AreaMarker(Image);
    sPreview->setObjectName(QStringLiteral("sPreview"));
    setWidget(ScrollBox1);
    compare = new CompareView(this);

    Image->onPress = [this](QMouseEvent* e) { ImageMouseDown(e); };
    Image->onMove = [this](QMouseEvent* e) { ImageMouseMove(e); };
    Image->onRelease = [this](QMouseEvent* e) { ImageMouseUp(e); };
    // The window sees keys and the wheel before the scroll box does.
    for (QObject* o : {static_cast<QObject*>(ScrollBox1), static_cast<QObject*>(ScrollBox1->viewport()),
                       static_cast<QObject*>(Image)})
        o->installEventFilter(this);
    setFocusPolicy(Qt::StrongFocus);
    ScrollBox1->setFocusPolicy(Qt::StrongFocus);
}

TMDIChild::~TMDIChild()
{
    fullDecode.reset(); // the worker gone before anything it reports to
    ClearUndo();
}

void TMDIChild::SetCaption(const QString& caption)
{
    // The full path is kept here; the title is only a shortened form of it.
    filePath_ = caption;
    RefreshTitle();
}

void TMDIChild::MarkSaved()
{
    history.MarkSaved();
    compare->KeepOriginal(Image->DisplayImage());
    RefreshTitle();
    // The enabling rules and the history list know the saved state.
    if (CommandHost* main = Host(); main && !closing_) main->UpdateMenuItems();
    Q_EMIT Saved();
}

void TMDIChild::RefreshTitle()
{
    const QString mark = Modified() ? QStringLiteral("*") : QString();
    const QString name = DisplayName(filePath_);
    // The title bar's room beside its buttons; the middle of a long path goes, so the file name
    // and the mark stay in sight.
    const int bar = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    const int room = std::max(6 * fontMetrics().averageCharWidth(), width() - 4 * bar);
    const QFontMetrics metrics = fontMetrics();
    const int free = room - metrics.horizontalAdvance(mark);
    QString shown = mark + name;
    if (metrics.horizontalAdvance(name) > free) {
        // The folders give way first; the file name only when nothing of them is left.
        const int slash = static_cast<int>(name.lastIndexOf(QLatin1Char('/')));
        const QString folder = slash >= 0 ? name.left(slash + 1) : QString();
        const QString base = slash >= 0 ? name.mid(slash + 1) : name;
        const int folderRoom = free - metrics.horizontalAdvance(base);
        if (!folder.isEmpty() && folderRoom >= metrics.horizontalAdvance(QStringLiteral("…/")))
            shown = mark + metrics.elidedText(folder, Qt::ElideMiddle, folderRoom) + base;
        else shown = mark + metrics.elidedText(base, Qt::ElideMiddle, free);
    }
    if (shown == shownTitle_ && windowTitle() == shown) return;
    shownTitle_ = shown;
    setWindowTitle(shown);
}

void TMDIChild::resizeEvent(QResizeEvent* event)
{
    QMdiSubWindow::resizeEvent(event);
    RefreshTitle();
}

bool TMDIChild::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        FormKeyDown(static_cast<QKeyEvent*>(event));
        return event->isAccepted();
    }
    if (event->type() == QEvent::KeyRelease && compare->CompareKeyReleased(static_cast<QKeyEvent*>(event))) return true;
    if (event->type() == QEvent::Wheel && watched == ScrollBox1->viewport()) {
        FormMouseWheel(static_cast<QWheelEvent*>(event));
        return true;
    }
    return QMdiSubWindow::eventFilter(watched, event);
}

void TMDIChild::RefreshImageInfo()
{
    ImgKitInfo info;
    // On failure the old size, resolution and depth stay.
    if (!ImgKitImageInfo(picture, info)) return;
    pictureWidth = info.width;
    pictureHeight = info.height;
    xDpi = info.xDpi;
    yDpi = info.yDpi;
    // A kind without a known depth leaves bitDepth and gray as they were.
    if (const PictureDepth depth = DepthOfKind(info.kind); depth.bitDepth != 0) {
        bitDepth = depth.bitDepth;
        gray = depth.gray;
    }
}

void TMDIChild::RefreshDisplay()
{
    ImageBlock temporary;
    const ImageBlock* display = &picture;
    if (screenPaletteSize == 256) {
        if (bitDepth >= 16) {
            const int fixed = Settings().Disp8BitSupportsPalette != 0 ? 0 : 1;
            temporary = ImgKitConvertColor(ImgKitCopy(picture, "", ""), 8, fixed, 1, "", "");
        } else {
            temporary = ImgKitCopy(picture, "", "");
        }
        if (temporary) display = &temporary;
    }
    QImage shown;
    if (CopyToImage(*display, shown)) {
        // The colours as the picture's profile means them, on an sRGB monitor; the picture keeps
        // its stored values.
        if (display == &picture && !metadata.icc.empty() && ProfileNeedsDisplayConversion(metadata.icc)) {
            shown = shown.convertToFormat(QImage::Format_RGB32);
            ConvertToDisplay(metadata.icc, shown.bits(), shown.width(), shown.height(), shown.bytesPerLine());
        }
        Image->SetImage(shown);
        directPaint = false;
        displayBits_ = display->BitCount();
        compare->PictureShown(Image->DisplayImage(), !Modified());
    } else {
        // Not enough memory for a display image: paint the picture itself, a band at a time.
        directPaint = true;
        Image->SetDirect(&picture);
        displayBits_ = picture ? picture.BitCount() : 0;
        compare->PictureShown(QImage(), !Modified());
    }
    Image->show();
    ApplyZoomLayout();
}

void TMDIChild::RebuildPreviewImage()
{
    if (!picture) return;
    // Without area mode the preview is the whole picture reduced; with it, a square at 100 % from
    // under the marker.
    if (!AreaMode()) {
        const PreviewSize size = ThumbnailSize(pictureWidth, pictureHeight);
        previewImage = ImgKitImageSize(ImgKitCopy(picture, "", ""), "", "", size.width, size.height);
    } else {
        // The corners are inclusive, hence the - 1.
        previewImage = ImgKitRectCut(ImgKitCopy(picture, "", ""), "", "", areaLeft, areaTop,
                                     areaLeft + kPreviewSide - 1, areaTop + kPreviewSide - 1);
    }
    ImgKitInfo info;
    if (ImgKitImageInfo(previewImage, info)) {
        previewWidth = info.width;
        previewHeight = info.height;
    } else {
        // A failed preview is reported as size 0 x 0.
        previewWidth = previewHeight = 0;
    }
}

QSize TMDIChild::DisplaySize() const
{
    const ZoomScale scale = Scale();
    // At least one pixel each way, so a thin picture does not vanish at small zooms.
    return {std::max(1, ScaledLength(pictureWidth, scale)), std::max(1, ScaledLength(pictureHeight, scale))};
}

ZoomScale TMDIChild::ShownScale() const
{
    return zoomStep == kFitStep ? fitScale : StepScale(zoomStep);
}

ZoomScale TMDIChild::Scale() const
{
    return LogicalScale(ShownScale(), DeviceRatio());
}

ZoomScale TMDIChild::DeviceRatio() const
{
    return DeviceRatioScale(devicePixelRatioF());
}

void TMDIChild::ApplyZoomLayout()
{
    // Resizing the view is what changes the zoom. The marker is then placed afresh from picture
    // coordinates, so it stays on the same part of the picture.
    Image->resize(DisplaySize());
    // The marker is 100 picture pixels at every scale.
    const ZoomScale scale = Scale();
    const int side = std::max(1, ScaledLength(100, scale));
    sPreview->setGeometry(ScaledLength(areaLeft, scale), ScaledLength(areaTop, scale), side, side);
}

// Gives the picture point in the middle of the view, which CentreOn can bring back after a zoom.
// It uses the scale in force, so it has to be called before the step changes.
QPoint TMDIChild::ViewCentre() const
{
    const QWidget* view = ScrollBox1->viewport();
    const ZoomScale scale = Scale();
    // A picture smaller than the view has nothing at the view's middle: 300 wide in a view of 800,
    // the result is 300, its right edge, not 400.
    const int x = std::min(ScrollBox1->horizontalScrollBar()->value() + view->width() / 2, Image->width());
    const int y = std::min(ScrollBox1->verticalScrollBar()->value() + view->height() / 2, Image->height());
    return {UnscaledLength(x, scale), UnscaledLength(y, scale)};
}

QRect TMDIChild::VisiblePart() const
{
    const QWidget* view = ScrollBox1->viewport();
    const ZoomScale scale = Scale();
    const int x = ScrollBox1->horizontalScrollBar()->value(), y = ScrollBox1->verticalScrollBar()->value();
    const int w = std::min(view->width(), Image->width() - x), h = std::min(view->height(), Image->height() - y);
    return QRect(QPoint(UnscaledLength(x, scale), UnscaledLength(y, scale)),
                 QPoint(UnscaledLength(x + std::max(w, 1), scale) - 1, UnscaledLength(y + std::max(h, 1), scale) - 1));
}

void TMDIChild::CentreOn(QPoint picturePoint)
{
    const QWidget* view = ScrollBox1->viewport();
    const ZoomScale scale = Scale();
    QScrollBar* h = ScrollBox1->horizontalScrollBar();
    QScrollBar* v = ScrollBox1->verticalScrollBar();
    // Point 1000 in a view 600 wide puts the bar at 700. Near an edge the clamp wins and the point
    // sits off centre. The bar's range must already be that of the new zoom.
    h->setValue(std::clamp(ScaledLength(picturePoint.x(), scale) - view->width() / 2, 0, h->maximum()));
    v->setValue(std::clamp(ScaledLength(picturePoint.y(), scale) - view->height() / 2, 0, v->maximum()));
}

void TMDIChild::SetClientSize(QSize size)
{
    // The frame around the scroll box: what the sub-window adds to its widget.
    const QMargins m = contentsMargins();
    QSize frame(m.left() + m.right(), m.top() + m.bottom());
    // Once shown, the real difference between window and content is used; before that the margins
    // are the best estimate.
    if (widget() && isVisible()) frame = this->size() - widget()->size();
    resize(size + frame);
}

void TMDIChild::ComputeHistograms()
{
    // The :: reaches the free function; the bare name would find this method.
    histograms = ::ComputeHistograms(picture);
}

namespace {

bool undoMemoryNoticeShown = false;

UndoStackSizes StackSizes(const UndoStack& stack)
{
    UndoStackSizes sizes;
    for (int i = stack.Count(); i >= 1; --i) sizes.push_back({stack.Slot(i).size(), stack.Stamp(i)});
    return sizes;
}

// Every window's copies together stay within the memory budget: the oldest steps anywhere go first.
void KeepUndoWithinBudget(TMDIChild* self, CommandHost* host)
{
    QList<TMDIChild*> windows;
    if (host) windows = host->Children();
    if (!windows.contains(self)) windows.append(self);
    std::vector<UndoStackSizes> stacks;
    for (TMDIChild* w : windows) {
        stacks.push_back(StackSizes(w->history.UndoEntries()));
        stacks.push_back(StackSizes(w->history.RedoEntries()));
    }
    // The originals kept for comparing count too, as stacks of one entry that never goes.
    for (TMDIChild* w : windows)
        if (const std::size_t bytes = w->compare->ExtraBytes(); bytes > 0) stacks.push_back({{bytes, 0}});
    const std::vector<int> drop =
        UndoEntriesToDrop(stacks, UndoMemoryBudget(Settings().UndoMemoryLimit, PhysicalMemoryBytes()));
    bool dropped = false;
    for (qsizetype i = 0; i < windows.size(); ++i) {
        const int undoDrop = drop[static_cast<std::size_t>(2 * i)];
        const int redoDrop = drop[static_cast<std::size_t>(2 * i + 1)];
        if (undoDrop + redoDrop == 0) continue;
        windows[i]->history.DropOldest(undoDrop, redoDrop);
        dropped = true;
    }
    if (!dropped || undoMemoryNoticeShown) return;
    undoMemoryNoticeShown = true;
    ShowMessage(host ? host->Frame() : self, TMDIChild::tr("メモリーを節約するため、古い元に戻す手順を削除しました。"));
}

QString UndoStepName()
{
    // A command of the tables names its steps; an edit started elsewhere takes its window's title.
    QString name = RunningCommandCaption();
    if (name.isEmpty())
        if (QWidget* modal = QApplication::activeModalWidget()) name = PlainCommandCaption(modal->windowTitle());
    return name.isEmpty() ? QCoreApplication::translate("TMDIChild", "編集") : name;
}

} // namespace

void TMDIChild::ResetUndoMemoryNotice()
{
    undoMemoryNoticeShown = false;
}

bool TMDIChild::TakeUndoSnapshot()
{
    const bool kept = history.TakeSnapshot(picture, EffectiveUndoDepth(Settings()), UndoStepName().toStdString());
    if (kept) KeepUndoWithinBudget(this, Host());
    if (CommandHost* main = Host()) main->UpdateMenuItems();
    return kept;
}

ImageBlock TMDIChild::DropUndoSnapshot()
{
    ImageBlock newest = history.DropSnapshot();
    if (CommandHost* main = Host()) main->UpdateMenuItems();
    return newest;
}

void TMDIChild::PictureChanged()
{
    RefreshImageInfo();
    RefreshDisplay();
    RebuildPreviewImage();
    update();
}

void TMDIChild::UndoLast()
{
    if (!history.Undo(picture, EffectiveUndoDepth(Settings()))) return;
    KeepUndoWithinBudget(this, Host());
    PictureChanged();
    if (CommandHost* main = Host()) main->UpdateMenuItems();
}

void TMDIChild::RedoLast()
{
    if (!history.Redo(picture, EffectiveUndoDepth(Settings()))) return;
    KeepUndoWithinBudget(this, Host());
    PictureChanged();
    if (CommandHost* main = Host()) main->UpdateMenuItems();
}

bool TMDIChild::GoToUndoRow(int row)
{
    if (row == history.UndoCount()) return false;
    const bool reached = history.GoTo(picture, row, EffectiveUndoDepth(Settings()));
    KeepUndoWithinBudget(this, Host());
    PictureChanged();
    if (CommandHost* main = Host()) main->UpdateMenuItems();
    return reached;
}

void TMDIChild::ClearUndo()
{
    history.Clear();
    if (CommandHost* main = Host(); main && !closing_) main->UpdateMenuItems();
}

bool TMDIChild::AreaMode() const
{
    // isHidden tells the marker's own setting; isVisible would also be false whenever the window
    // itself is not shown.
    return !sPreview->isHidden();
}

void TMDIChild::SetAreaMode(bool area)
{
    sPreview->setVisible(area);
}

QPoint TMDIChild::MarkerPosition() const
{
    return sPreview->pos();
}

void TMDIChild::FormKeyDown(QKeyEvent* event)
{
    CommandHost* main = Host();
    QScrollBar* h = ScrollBox1->horizontalScrollBar();
    QScrollBar* v = ScrollBox1->verticalScrollBar();
    QMdiArea* area = mdiArea();
    if (compare->CompareKeyPressed(event)) {
        event->accept();
        return;
    }
    switch (event->key()) {
    case Qt::Key_N:
        if (area) area->activatePreviousSubWindow();
        break;
    case Qt::Key_B:
    case Qt::Key_Space:
        if (area) area->activateNextSubWindow();
        break;
    case Qt::Key_Insert:
    case Qt::Key_H:
        if (main) main->RunCommand(QStringLiteral("N12"));
        break;
    case Qt::Key_Delete:
    case Qt::Key_G:
        if (main) main->RunCommand(QStringLiteral("O1"));
        break;
    case Qt::Key_Left: Nudge(h, -kScrollStep); break;
    case Qt::Key_Right: Nudge(h, kScrollStep); break;
    case Qt::Key_Up: Nudge(v, -kScrollStep); break;
    case Qt::Key_Down: Nudge(v, kScrollStep); break;
    case Qt::Key_J: v->setValue(0); break;
    case Qt::Key_M: v->setValue(v->maximum()); break;
    case Qt::Key_A:
        if (main) main->RunCommand(QStringLiteral("DispStrech"));
        break;
    case Qt::Key_F:
        if (main) main->RunCommand(QStringLiteral("ZoomToFit"));
        break;
    default: event->ignore(); return;
    }
    event->accept();
}

void TMDIChild::FormMouseWheel(QWheelEvent* event)
{
    const int dy = event->angleDelta().y();
    // One step of 10 pixels per event, however far the wheel turned; a negative delta scrolls
    // down.
    if (dy != 0) Nudge(ScrollBox1->verticalScrollBar(), dy < 0 ? kScrollStep : -kScrollStep);
    event->accept();
}

void TMDIChild::FormClose(QCloseEvent* event)
{
    setFocus();
    CommandHost* main = Host();
    bool close = true;
    if (history.Modifications() > 0 ||
        Caption() == QString::fromUtf8(kNewImageCaption.data(), kNewImageCaption.size())) {
        if (!closeWithoutAsking) {
            const auto answer =
                ShowMessage(this, tr("画像は変更されています。保存しますか？"), DisplayName(Caption()),
                            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Question);
            // A save that did not happen (its dialog cancelled, or it failed) keeps the picture,
            // as Cancel does: closing would lose it.
            const bool saved = answer == QMessageBox::Yes && main && main->SaveOverwrite(this);
            if (answer != QMessageBox::No && !saved) {
                close = false;
                if (main) main->CancelClose();
            }
        }
    }
    if (close) {
        closing_ = true;
        event->accept();
        // The window used before this one takes over, and the status text with it.
        if (main) main->ActivateBefore(this);
    } else {
        event->ignore();
    }
    if (main) main->UpdateMenuItems();
}

void TMDIChild::ImageMouseDown(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    Image->setCursor(Qt::ClosedHandCursor);
    // The mode at the press decides what the whole drag does, moving the marker or scrolling.
    if (AreaMode()) areaDrag = true;
    else scrollDrag = true;
    // Global coordinates, since the view moves under the pointer while it scrolls.
    pressPoint = event->globalPosition().toPoint();
    markerStart_ = sPreview->pos();
}

void TMDIChild::ImageMouseMove(QMouseEvent* event)
{
    if (busy) return;
    const QPoint now = event->globalPosition().toPoint();
    if (areaDrag) {
        const int dx = ClampMarkerDelta(markerStart_.x(), sPreview->width(), now.x() - pressPoint.x(), Image->width());
        const int dy =
            ClampMarkerDelta(markerStart_.y(), sPreview->height(), now.y() - pressPoint.y(), Image->height());
        sPreview->move(markerStart_ + QPoint(dx, dy));
    } else if (scrollDrag) {
        busy = true;
        QScrollBar* h = ScrollBox1->horizontalScrollBar();
        QScrollBar* v = ScrollBox1->verticalScrollBar();
        h->setValue(h->value() + pressPoint.x() - now.x());
        v->setValue(v->value() + pressPoint.y() - now.y());
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        pressPoint = now;
        busy = false;
    }
}

void TMDIChild::ImageMouseUp(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    Image->setCursor(Qt::OpenHandCursor);
    scrollDrag = false;
    if (areaDrag) {
        areaDrag = false;
        // The area is taken over only at the release, so the preview is rebuilt once per drag. At
        // 50 % a marker at 60 means picture column 120.
        areaLeft = UnscaledLength(sPreview->x(), Scale());
        areaTop = UnscaledLength(sPreview->y(), Scale());
        RebuildPreviewImage();
    }
}
