/*
 * Draws the kept original over the current picture of an image window, either whole or left of a
 * divider. The setters for held, split and divider fraction store their value and call Place(),
 * which decides from the shared state whether the overlay and the divider show and where.
 * FormPaint then draws only the exposed part, at the current picture's scale. The split state
 * exists twice: one flag for the whole program, which a new view copies, and one in each view,
 * which the menu handler keeps in step.
 */
#include "app/compare_view.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

#include "app/PictureView.h"
#include "app/TMDIChild.h"
#include "app/command_host.h"

namespace {

// Changing this leaves the open windows as they are; mCompareSplitClick goes through them itself.
bool splitEverywhere = false;

// The JIS keyboard's backslash key gives the yen sign.
bool IsCompareKey(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Backslash || event->key() == Qt::Key_yen;
}

// The divider's grip: a line the mouse drags; it paints only the line, the pictures show around it.
class DividerHandle : public QWidget {
public:
    DividerHandle(QWidget* parent, std::function<void(int)> dragged) : QWidget(parent), dragged_(std::move(dragged))
    {
        setObjectName(QStringLiteral("CompareDivider"));
        setCursor(Qt::SplitHCursor);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // Place() makes the handle 9 pixels wide, so this is 4 and the white line falls exactly on
        // DividerX(), with one dark pixel on each side.
        const int x = width() / 2;
        painter.fillRect(x - 1, 0, 3, height(), QColor(0, 0, 0, 150));
        painter.fillRect(x, 0, 1, height(), Qt::white);
    }
    void mousePressEvent(QMouseEvent* event) override { Drag(event); }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        // A move event has no button of its own, so the held buttons are tested; a drag with
        // another button leaves the divider alone.
        if (event->buttons() & Qt::LeftButton) Drag(event);
    }

private:
    void Drag(QMouseEvent* event)
    {
        event->accept();
        // The handle moves along with the drag, so the position is given in the parent's
        // coordinates, which stay put. With the handle at 96 and the mouse at 4 in it, dragged_
        // gets 100.
        dragged_(mapToParent(event->position().toPoint()).x());
    }

    std::function<void(int)> dragged_;
};

} // namespace

// View and divider are both children of the picture control, so they scroll with it and use its
// coordinates. The divider is a sibling of the view rather than its child because the view lets
// the mouse through and the divider must catch it. It is created before the filters and
// connections below, since Place() uses it.
CompareView::CompareView(TMDIChild* window) : QWidget(window->Image), window_(window)
{
    setObjectName(QStringLiteral("CompareView"));
    // The picture under it keeps its mouse: scrolling and the preview marker work as before.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // This promises Qt that every exposed pixel gets painted; FormPaint keeps the promise by
    // filling the exposed rectangle before it can return.
    setAttribute(Qt::WA_OpaquePaintEvent);
    divider_ = new DividerHandle(window->Image, [this](int x) { DragDividerTo(x); });
    hide();
    for (QObject* o : {static_cast<QObject*>(window->Image), static_cast<QObject*>(window->ScrollBox1->viewport())})
        o->installEventFilter(this);
    // The divider's fraction refers to the visible part of the picture, so each scroll step gives
    // it a new place on the picture control.
    for (QScrollBar* bar : {window->ScrollBox1->horizontalScrollBar(), window->ScrollBox1->verticalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, [this] { Place(); });
    // A key let go in another window never reaches this one.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // The new focus widget is null when the program loses the focus altogether. Testing
        // keyHeld_ rather than held_ keeps a hold by the tool button going when the focus changes.
        if (keyHeld_ && (!now || !window_->isAncestorOf(now))) {
            keyHeld_ = false;
            SetHeld(false);
        }
    });
    split_ = splitEverywhere;
}

void CompareView::PictureShown(const QImage& display, bool unmodified)
{
    // An edited picture leaves the original as it is, but the overlay is placed again for what is
    // now shown.
    if (unmodified) KeepOriginal(display);
    else Place();
}

void CompareView::KeepOriginal(const QImage& display)
{
    original_ = display;
    // FormPaint rebuilds the reduced copy only when its size differs, so a copy of the previous
    // original at the same size would still be drawn without this.
    scaled_ = QImage();
    Place();
    update();
}

std::size_t CompareView::ExtraBytes() const
{
    // QImage copies share their pixels until one is written to; equal data pointers mean the
    // original takes no memory of its own.
    if (original_.isNull() || original_.constBits() == window_->Image->DisplayImage().constBits()) return 0;
    return static_cast<std::size_t>(original_.sizeInBytes());
}

void CompareView::SetHeld(bool held)
{
    held_ = held;
    Place();
}

void CompareView::SetSplit(bool split)
{
    split_ = split;
    Place();
}

void CompareView::SetDividerFraction(double fraction)
{
    fraction_ = std::clamp(fraction, 0.0, 1.0);
    Place();
}

// With the scroll bar at 200, a viewport 600 wide, a picture control 1000 wide and fraction 0.5,
// the result is 200 + 300 = 500. A picture narrower than the viewport counts with its own width.
int CompareView::DividerX() const
{
    const QWidget* image = window_->Image;
    const QScrollArea* box = window_->ScrollBox1;
    const int left = std::clamp(box->horizontalScrollBar()->value(), 0, image->width());
    const int visible = std::min(box->viewport()->width(), image->width() - left);
    return std::clamp(left + static_cast<int>(std::lround(fraction_ * visible)), 0, image->width());
}

void CompareView::DragDividerTo(int pictureViewX)
{
    const QWidget* image = window_->Image;
    const QScrollArea* box = window_->ScrollBox1;
    const int left = std::clamp(box->horizontalScrollBar()->value(), 0, image->width());
    const int visible = std::min(box->viewport()->width(), image->width() - left);
    // The inverse of DividerX(): with left at 200 and 600 visible, an x of 350 gives 0.25.
    // Positions outside the visible part are clamped by SetDividerFraction, and a width of zero
    // must not reach the division.
    if (visible <= 0) return;
    SetDividerFraction(double(pictureViewX - left) / visible);
}

bool CompareView::CompareKeyPressed(const QKeyEvent* event)
{
    if (!IsCompareKey(event)) return false;
    if (!event->isAutoRepeat()) {
        keyHeld_ = true;
        SetHeld(true);
    }
    return true;
}

bool CompareView::CompareKeyReleased(const QKeyEvent* event)
{
    if (!IsCompareKey(event)) return false;
    // A key held down can send repeated releases as well as presses. They are consumed but change
    // nothing, otherwise the overlay would flicker.
    if (!event->isAutoRepeat()) {
        keyHeld_ = false;
        SetHeld(false);
    }
    return true;
}

bool CompareView::SplitEverywhere()
{
    return splitEverywhere;
}

void CompareView::SetSplitEverywhere(bool split)
{
    splitEverywhere = split;
}

bool CompareView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize) Place();
    return QWidget::eventFilter(watched, event);
}

void CompareView::Place()
{
    QWidget* image = window_->Image;
    if (original_.isNull() || (!held_ && !split_)) {
        hide();
        divider_->hide();
        return;
    }
    // Held wins over split. split_ stays untouched, so letting go brings the divided view back.
    if (held_) {
        setGeometry(image->rect());
        divider_->hide();
    } else {
        const int x = DividerX();
        setGeometry(0, 0, x, image->height());
        divider_->setGeometry(x - 4, 0, 9, image->height());
        divider_->show();
    }
    show();
    // The view goes to the top first and the divider after it, so the line stays visible over the
    // original.
    raise();
    divider_->raise();
    update();
}

void CompareView::FormPaint(QPaintEvent* event)
{
    QPainter painter(this);
    const QWidget* image = window_->Image;
    painter.fillRect(event->rect(), palette().dark());
    if (original_.isNull() || window_->pictureWidth <= 0 || window_->pictureHeight <= 0) return;
    // The current picture's scale, so an original of another size (before a crop, say) shows at
    // the zoom the user chose.
    const double sx = double(image->width()) / window_->pictureWidth;
    const double sy = double(image->height()) / window_->pictureHeight;
    // If a picture 800 wide was cropped to 400 and is shown 800 wide, sx is 2 and the original
    // spans 1600; the widget's edge cuts off the rest.
    const QRectF shown(0, 0, original_.width() * sx, original_.height() * sy);
    const QRect exposed = event->rect() & shown.toAlignedRect();
    if (exposed.isEmpty()) return;
    painter.setClipRect(exposed);
    const qreal ratio = devicePixelRatioF();
    const QSize device = (shown.size() * ratio).toSize();
    const QSize pic = original_.size();
    const QRectF exposedDevice(QPointF(exposed.topLeft()) * ratio, QSizeF(exposed.size()) * ratio);
    // At one picture pixel per screen pixel, rounding may leave a difference of one; the original
    // is then drawn directly, without resampling.
    if (std::abs(device.width() - pic.width()) <= 1 && std::abs(device.height() - pic.height()) <= 1) {
        painter.drawImage(QRectF(exposed), original_, exposedDevice);
        return;
    }
    if (device.width() < pic.width() || device.height() < pic.height()) {
        // The copy is kept at the size in device pixels, so scrolling and divider drags reuse it
        // and only another zoom or screen ratio builds it anew.
        if (scaled_.size() != device)
            scaled_ = original_.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        painter.drawImage(QRectF(exposed), scaled_, exposedDevice);
        return;
    }
    // Enlargements: only the original's pixels under the exposed part, shown as blocks.
    const int x0 = std::max(0, int(std::floor(exposed.left() / sx)));
    const int y0 = std::max(0, int(std::floor(exposed.top() / sy)));
    // One pixel more than needed covers rounding, and the clip hides the surplus. At sx 4, an
    // exposed range of 10 to 21 gives x0 = 2 and x1 = 6 + 1 = 7.
    const int x1 = std::min(pic.width(), int(std::ceil((exposed.right() + 1) / sx)) + 1);
    const int y1 = std::min(pic.height(), int(std::ceil((exposed.bottom() + 1) / sy)) + 1);
    painter.drawImage(QRectF(x0 * sx, y0 * sy, (x1 - x0) * sx, (y1 - y0) * sy), original_,
                      QRectF(x0, y0, x1 - x0, y1 - y0));
}

namespace {

void mCompareSplitClick(CommandHost& host, QObject* sender)
{
    const auto* action = qobject_cast<QAction*>(sender);
    // A checkable action has already changed its state when it arrives here, so that state is
    // taken over; a sender that is no action toggles the flag instead.
    const bool split = action ? action->isChecked() : !CompareView::SplitEverywhere();
    CompareView::SetSplitEverywhere(split);
    if (QAction* item = host.Action(QStringLiteral("mCompareSplit")); item && item != action) item->setChecked(split);
    for (TMDIChild* child : host.Children()) child->compare->SetSplit(split);
}

} // namespace

CommandTable CompareCommands()
{
    return {
        {.name = "mCompareSplit",
         .caption = QT_TRANSLATE_NOOP("Commands", "元画像と分割して比較(&K)"),
         .menu = "Show1",
         .handler = mCompareSplitClick,
         .hint = QT_TRANSLATE_NOOP("Commands", "左に開いたとき（保存したとき）の画像、右に今の画像を並べて表示します")},
        // The button acts while it is held (BindCompareControls); a click alone does nothing more.
        {.name = "sbCompare",
         .caption = QT_TRANSLATE_NOOP("Commands", "比較"),
         .tools = {"sbCompare"},
         .handler = [](CommandHost&, QObject*) {},
         .hint = QT_TRANSLATE_NOOP("Commands", "押している間、開いたとき（保存したとき）の画像を表示します")},
    };
}

void BindCompareControls(CommandHost& host)
{
    if (QAction* item = host.Action(QStringLiteral("mCompareSplit"))) {
        item->setCheckable(true);
        item->setChecked(CompareView::SplitEverywhere());
    }
    QAbstractButton* button = host.ToolButton(QStringLiteral("sbCompare"));
    if (!button) return;
    // The window pressed on is the one let go, even if another became active meanwhile.
    auto held = std::make_shared<QPointer<TMDIChild>>();
    QObject::connect(button, &QAbstractButton::pressed, button, [&host, held] {
        *held = host.ActiveChild();
        if (*held) (*held)->compare->SetHeld(true);
    });
    QObject::connect(button, &QAbstractButton::released, button, [held] {
        // The pointer is shared by both handlers and becomes null by itself if the window is
        // destroyed while the button is down.
        if (*held) (*held)->compare->SetHeld(false);
        *held = nullptr;
    });
}
