/*
 * Lays a widget over the picture of an image window, on which a crop frame is drawn, moved and
 * resized, with a small tool window for the aspect, the size and the buttons. Mouse positions are
 * turned into picture pixels and handed to frame_, which keeps the box; FrameRect turns the box
 * back into widget pixels for painting. A finished drag, an arrow key or a new aspect passes
 * through SnapToBlockGrid and then FrameChanged, so that label and drawing show the snapped box.
 * An event filter keeps the layer on the picture's size, and leaving_ guards the time between
 * Leave and the deferred deletion.
 */
#include "app/CropOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <QCoreApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>

#include "adjust/TCutForm.h"
#include "app/PictureView.h"
#include "app/TMDIChild.h"
#include "app/command_host.h"
#include "services/dialog_memory.h"

namespace {

constexpr int kHandleSide = 8;                   // logical pixels
constexpr double kGrabReach = 6.0;               // how near a handle the pointer takes it, in logical pixels
constexpr const char* kMemoryName = "CropFrame"; // the aspect's index, the thirds lines 0/1

Qt::CursorShape CursorFor(CropHandle handle)
{
    switch (handle) {
    case CropHandle::Inside: return Qt::SizeAllCursor;
    case CropHandle::TopLeft:
    case CropHandle::BottomRight: return Qt::SizeFDiagCursor;
    case CropHandle::TopRight:
    case CropHandle::BottomLeft: return Qt::SizeBDiagCursor;
    case CropHandle::Left:
    case CropHandle::Right: return Qt::SizeHorCursor;
    case CropHandle::Top:
    case CropHandle::Bottom: return Qt::SizeVerCursor;
    case CropHandle::None: break;
    }
    return Qt::CrossCursor;
}

// Must list the keys FormKeyDown handles: a key added only there could be taken by a menu shortcut
// before it arrives.
bool IsCropKey(int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: return true;
    default: return false;
    }
}

} // namespace

CropOverlay::CropOverlay(TMDIChild* child)
    : QWidget(child->Image), child_(child), image_(child->Image), frame_(child->pictureWidth, child->pictureHeight)
{
    setObjectName(QStringLiteral("CropOverlay"));
    setAttribute(Qt::WA_NoSystemBackground);
    // Without tracking, move events come only while a button is held, and the cursor would not
    // change over the handles.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::CrossCursor);
    setGeometry(child->Image->rect());
    child->Image->installEventFilter(this);

    // The controls in a small tool window of their own, so that they hide no part of the picture.
    Bar = new QWidget(child->window(), Qt::Tool);
    bar_ = Bar;
    Bar->setObjectName(QStringLiteral("CropBar"));
    Bar->setWindowTitle(tr("切り取り枠"));
    // Brings the bar's key presses and its closing to eventFilter, so the keys work while the bar
    // is the active window.
    Bar->installEventFilter(this);
    auto* grid = new QGridLayout(Bar);
    grid->setContentsMargins(8, 8, 8, 8);
    auto* aspectLabel = new QLabel(tr("縦横比"), Bar);
    AspectBox = new QComboBox(Bar);
    AspectBox->setObjectName(QStringLiteral("AspectBox"));
    // The box's index is the index into CropAspects(), on which AspectBoxChange and the remembered
    // value rely. The std::string supplies the terminating null that translate needs.
    for (const CropAspect& a : CropAspects())
        AspectBox->addItem(QCoreApplication::translate("crop_frame", std::string(a.label).c_str()));
    ThirdsBox = new QCheckBox(tr("三分割線"), Bar);
    ThirdsBox->setObjectName(QStringLiteral("ThirdsBox"));
    ThirdsBox->setChecked(true);
    SizeLabel = new QLabel(Bar);
    SizeLabel->setObjectName(QStringLiteral("SizeLabel"));
    SizeLabel->setMinimumWidth(150);
    CropButton = new QPushButton(tr("切り取り"), Bar);
    CropButton->setObjectName(QStringLiteral("CropButton"));
    LeaveButton = new QPushButton(tr("キャンセル"), Bar);
    LeaveButton->setObjectName(QStringLiteral("LeaveButton"));
    auto* keys = new QLabel(tr("矢印キー：移動（Shift：10ピクセル、Ctrl：大きさ）"), Bar);
    // The keys stay with the picture: no control of the bar takes the focus.
    for (QWidget* w : {static_cast<QWidget*>(AspectBox), static_cast<QWidget*>(ThirdsBox),
                       static_cast<QWidget*>(CropButton), static_cast<QWidget*>(LeaveButton)})
        w->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(aspectLabel, 0, 0);
    grid->addWidget(AspectBox, 0, 1);
    grid->addWidget(ThirdsBox, 0, 2);
    grid->addWidget(SizeLabel, 1, 0, 1, 2);
    grid->addWidget(CropButton, 1, 2);
    grid->addWidget(LeaveButton, 1, 3);
    grid->addWidget(keys, 2, 0, 1, 4);

    // activated and clicked are sent for the user's actions only. The setCurrentIndex and
    // setChecked calls below do not reach these slots, so the remembered aspect is applied by a
    // direct call.
    connect(AspectBox, &QComboBox::activated, this, &CropOverlay::AspectBoxChange);
    connect(ThirdsBox, &QCheckBox::clicked, this, &CropOverlay::ThirdsBoxClick);
    connect(CropButton, &QPushButton::clicked, this, &CropOverlay::CropToFrame);
    connect(LeaveButton, &QPushButton::clicked, this, &CropOverlay::Leave);
    // The bar belongs to this window: it goes while another image window is the active one.
    if (QMdiArea* area = child->mdiArea())
        connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* active) {
            // A null active window leaves the bar as it is.
            if (bar_ && !leaving_ && active) bar_->setVisible(active == child_);
        });

    CResumeDialog memory;
    if (memory.Load(kMemoryName) == 0) {
        // Both values are read before either is used, so a record that fails changes no control.
        const int aspect = memory.GetInt(0, 0, static_cast<int>(CropAspects().size()) - 1);
        const int thirds = memory.GetInt(1, 0, 1);
        if (!memory.Failed()) {
            AspectBox->setCurrentIndex(aspect);
            AspectBoxChange(aspect);
            ThirdsBox->setChecked(thirds == 1);
        }
    }
    FrameChanged();
    // After FrameChanged, because the label's text counts towards the size the bar is placed by.
    PlaceBar();
    Bar->show();
}

// The integers have no names, so their order here must be the order in which the constructor reads
// them.
void CropOverlay::Remember() const
{
    CResumeDialog memory;
    memory.AddInt(AspectBox->currentIndex());
    memory.AddInt(ThirdsBox->isChecked() ? 1 : 0);
    memory.Save(kMemoryName);
}

CropOverlay::~CropOverlay()
{
    // The bar is a child of the top-level window, not of this widget, so Qt would not delete it
    // along with the overlay.
    delete bar_.data();
}

CropOverlay* CropOverlay::Of(const TMDIChild* child)
{
    if (!child || !child->Image) return nullptr;
    // After Leave the old overlay remains a child until its deferred deletion; skipping it lets a
    // new crop mode start in the meantime.
    for (CropOverlay* o : child->Image->findChildren<CropOverlay*>(Qt::FindDirectChildrenOnly))
        if (!o->leaving_) return o;
    return nullptr;
}

void CropOverlay::PlaceBar()
{
    // Outside the image window where the screen has room (right, below, left, above), else over
    // its bottom right corner, where a frame is least often drawn.
    Bar->adjustSize();
    const QRect window(child_->mapToGlobal(QPoint(0, 0)), child_->size());
    const QSize size = Bar->size() + QSize(0, 32); // and a title bar, under a window manager
    const QScreen* screen = child_->screen();
    // With no screen known, the room is just the bar's size at the window's top left corner: none
    // of the outside places fits, and the clamping below puts the bar in that corner.
    const QRect room = screen ? screen->availableGeometry() : QRect(window.topLeft(), size);
    const QPoint places[] = {{window.right() + 8, window.top()},
                             {window.left(), window.bottom() + 8},
                             {window.left() - 8 - size.width(), window.top()},
                             {window.left(), window.top() - 8 - size.height()}};
    for (const QPoint& at : places) {
        if (room.contains(QRect(at, size))) {
            Bar->move(at);
            return;
        }
    }
    QPoint at(window.right() - 8 - size.width(), window.bottom() - 8 - size.height());
    // The inner max keeps the upper bound from falling below the lower one when the bar is wider
    // than the room; std::clamp is undefined for crossed bounds.
    at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - size.width())));
    at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - size.height())));
    Bar->move(at);
}

// Both edges are scaled and rounded on their own, not the width. With a picture 1000 wide shown at
// 500, x 101 and w 50 give edges 50.5 and 75.5, rounded to 51 and 76. The right side becomes 75,
// as QRect's corner points are inclusive. The max keeps a box that shrinks to nothing one pixel
// wide.
QRect CropOverlay::FrameRect() const
{
    if (!frame_.HasBox() || frame_.PictureWidth() <= 0 || frame_.PictureHeight() <= 0) return {};
    const CropBox& b = frame_.Box();
    const double sx = double(width()) / frame_.PictureWidth(), sy = double(height()) / frame_.PictureHeight();
    const int l = static_cast<int>(std::lround(b.x * sx)), t = static_cast<int>(std::lround(b.y * sy));
    const int r = static_cast<int>(std::lround((b.x + b.w) * sx));
    const int bottom = static_cast<int>(std::lround((b.y + b.h) * sy));
    return QRect(QPoint(l, t), QPoint(std::max(l, r - 1), std::max(t, bottom - 1)));
}

// The inverse of FrameRect's scaling, unrounded and not limited to the picture. A layer without
// area gives the origin instead of a division by zero.
QPointF CropOverlay::PicturePoint(QPointF layerPoint) const
{
    if (width() <= 0 || height() <= 0) return {};
    return {layerPoint.x() * frame_.PictureWidth() / width(), layerPoint.y() * frame_.PictureHeight() / height()};
}

// The frame works in picture pixels, so the reach grows as the picture is shown smaller: 1000
// pixels shown at 500 give 12. The horizontal scale serves both directions.
double CropOverlay::Tolerance() const
{
    return width() > 0 ? kGrabReach * frame_.PictureWidth() / width() : kGrabReach;
}

void CropOverlay::FollowPicture()
{
    setGeometry(child_->Image->rect());
    // A mere zoom changes the layer's geometry but not the picture's size, and then the frame is
    // left alone.
    if (frame_.PictureWidth() != child_->pictureWidth || frame_.PictureHeight() != child_->pictureHeight)
        frame_.SetPictureSize(child_->pictureWidth, child_->pictureHeight);
    FrameChanged();
}

void CropOverlay::FrameChanged()
{
    if (frame_.HasBox()) SizeLabel->setText(tr("%1 × %2 ピクセル").arg(frame_.Box().w).arg(frame_.Box().h));
    else SizeLabel->setText(tr("画像の上をドラッグして枠を作ります"));
    CropButton->setEnabled(frame_.HasBox());
    update();
}

void CropOverlay::SnapToBlockGrid()
{
    JpegBlockGrid grid;
    // Does nothing without a box or when CropBlockGrid returns false; grid is read only after it
    // returned true.
    if (!frame_.HasBox() || !CropBlockGrid(*child_, grid)) return;
    const CropBox& b = frame_.Box();
    const CropRect r = SnapCropCorner({b.x, b.y, b.w, b.h}, frame_.PictureWidth(), frame_.PictureHeight(), grid.originX,
                                      grid.originY, grid.stepX, grid.stepY);
    frame_.SetBox({r.x, r.y, r.w, r.h});
}

void CropOverlay::AspectBoxChange(int index)
{
    const auto& aspects = CropAspects();
    if (index < 0 || index >= static_cast<int>(aspects.size())) return;
    const CropAspect& a = aspects[static_cast<std::size_t>(index)];
    // The picture's own proportions are passed as its size in pixels, read when the choice is
    // made.
    if (a.picture) frame_.SetAspect(frame_.PictureWidth(), frame_.PictureHeight());
    else frame_.SetAspect(a.width, a.height);
    SnapToBlockGrid();
    FrameChanged();
    Remember();
}

void CropOverlay::ThirdsBoxClick()
{
    Remember();
    update();
}

// Snaps once more, so the box that is cut lies on the grid whatever the last change was. When the
// cut fails, the mode stays open with its frame.
bool CropOverlay::CropToFrame()
{
    if (!frame_.HasBox() || leaving_) return false;
    SnapToBlockGrid();
    const CropBox b = frame_.Box();
    if (!CutImageWindow(*this, child_, {b.x, b.y, b.w, b.h})) return false;
    Leave();
    return true;
}

// Called from the overlay's own key handler and from the bar's button and close event, so the
// object must outlive the call: deleteLater waits for the event loop. leaving_ is set before
// anything is hidden, so a second call on the way returns at once.
void CropOverlay::Leave()
{
    if (leaving_) return;
    leaving_ = true;
    hide();
    if (bar_) bar_->hide();
    child_->ScrollBox1->setFocus();
    deleteLater();
}

void CropOverlay::FormPaint(QPaintEvent*)
{
    const QRect r = FrameRect();
    if (r.isEmpty()) return;
    QPainter painter(this);
    // The part that goes, shaded; the frame white over black, visible on any picture.
    const QRegion outside = QRegion(rect()).subtracted(QRegion(r));
    // The rectangles of a region do not overlap, so the half-transparent shade is laid on each
    // pixel once.
    for (const QRect& part : outside) painter.fillRect(part, QColor(0, 0, 0, 128));
    // Moves the lines to pixel centres: a frame over pixels 10 to 19 is drawn from 10.5 to 19.5.
    const QRectF edge = QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
    // The wide dark line goes first; the white one over it leaves a dark rim on both sides.
    painter.setPen(QPen(QColor(0, 0, 0, 200), 3));
    painter.drawRect(edge);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(edge);
    if (ThirdsBox->isChecked()) {
        painter.setPen(QPen(QColor(255, 255, 255, 170), 1));
        for (int k = 1; k <= 2; ++k) {
            const double x = edge.left() + edge.width() * k / 3, y = edge.top() + edge.height() * k / 3;
            painter.drawLine(QPointF(x, edge.top()), QPointF(x, edge.bottom()));
            painter.drawLine(QPointF(edge.left(), y), QPointF(edge.right(), y));
        }
    }
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    const QPointF c = edge.center();
    // Drawn last, to lie over the frame and the thirds. Each square reaches 4 pixels from its
    // point, less than the 6 of kGrabReach, so a handle can be taken from slightly outside it.
    for (const QPointF& at :
         {edge.topLeft(), QPointF(c.x(), edge.top()), edge.topRight(), QPointF(edge.right(), c.y()), edge.bottomRight(),
          QPointF(c.x(), edge.bottom()), edge.bottomLeft(), QPointF(edge.left(), c.y())})
        painter.drawRect(QRectF(at.x() - kHandleSide / 2.0, at.y() - kHandleSide / 2.0, kHandleSide, kHandleSide));
}

void CropOverlay::FormKeyDown(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        CropToFrame();
        // Accepted even when nothing was cut, so that Enter does not travel on to the parent
        // widget.
        event->accept();
        return;
    }
    if (key == Qt::Key_Escape) {
        Leave();
        event->accept();
        return;
    }
    int dx = 0, dy = 0;
    switch (key) {
    case Qt::Key_Left: dx = -1; break;
    case Qt::Key_Right: dx = 1; break;
    case Qt::Key_Up: dy = -1; break;
    case Qt::Key_Down: dy = 1; break;
    default: event->ignore(); return;
    }
    // Without a frame the arrows scroll the picture, as outside the crop mode.
    if (!frame_.HasBox()) {
        event->ignore();
        return;
    }
    const bool resize = event->modifiers() & Qt::ControlModifier;
    const int step = event->modifiers() & Qt::ShiftModifier ? 10 : 1;
    // On a JPEG's block grid a move goes a block at a time, so the corner stays on it.
    JpegBlockGrid grid;
    // With Ctrl the grid is not asked for, and the step stays in pixels. Shift and Right on blocks
    // 16 wide move the frame 1 * 10 * 16 = 160 pixels; with Ctrl as well, the size is nudged by
    // 10.
    const bool blocks = !resize && CropBlockGrid(*child_, grid);
    frame_.Nudge(dx * step * (blocks ? grid.stepX : 1), dy * step * (blocks ? grid.stepY : 1), resize);
    SnapToBlockGrid();
    FrameChanged();
    event->accept();
}

void CropOverlay::FormMouseDown(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Takes the keys back to the picture after a click elsewhere.
    setFocus();
    const QPointF p = PicturePoint(event->position());
    setCursor(CursorFor(frame_.Press(p.x(), p.y(), Tolerance())));
    FrameChanged();
}

void CropOverlay::FormMouseMove(QMouseEvent* event)
{
    const QPointF p = PicturePoint(event->position());
    // During a drag the cursor stays the one set at the press, and the box follows the pointer
    // unsnapped until the button is let go.
    if (frame_.Grabbed() != CropHandle::None) {
        frame_.Drag(p.x(), p.y());
        FrameChanged();
        return;
    }
    setCursor(CursorFor(frame_.HandleAt(p.x(), p.y(), Tolerance())));
}

void CropOverlay::FormMouseUp(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || frame_.Grabbed() == CropHandle::None) return;
    const QPointF p = PicturePoint(event->position());
    // The release may lie beyond the last move event, so its position is applied before the handle
    // is let go.
    frame_.Drag(p.x(), p.y());
    frame_.Release();
    SnapToBlockGrid();
    FrameChanged();
}

bool CropOverlay::event(QEvent* event)
{
    // Enter, Escape and the arrows are the crop mode's while it has the keys, whatever the menus bind.
    if (event->type() == QEvent::ShortcutOverride && IsCropKey(static_cast<QKeyEvent*>(event)->key())) {
        // Accepting the override makes Qt deliver the key as an ordinary key press instead of
        // triggering a shortcut.
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

bool CropOverlay::eventFilter(QObject* watched, QEvent* event)
{
    // Compared as pointers only: the image window may be part way through its destruction.
    if (watched == image_ && event->type() == QEvent::Resize && !leaving_) {
        FollowPicture();
    } else if (watched == bar_ && event->type() == QEvent::KeyPress) {
        FormKeyDown(static_cast<QKeyEvent*>(event));
        // True stops the bar from seeing a key that was used; keys FormKeyDown ignored go on to
        // it.
        return event->isAccepted();
    } else if (watched == bar_ && event->type() == QEvent::Close) {
        Leave();
    }
    return QWidget::eventFilter(watched, event);
}

void ToggleCropMode(CommandHost& main, TMDIChild& child)
{
    if (CropOverlay* mode = CropOverlay::Of(&child)) {
        mode->Leave();
        return;
    }
    if (!child.picture) return;
    // No pointer is kept: the overlay belongs to the image widget, is found again through Of and
    // deletes itself after Leave.
    auto* mode = new CropOverlay(&child);
    mode->show();
    mode->raise();
    mode->setFocus();
    main.UpdateMenuItems();
}
