/*
 * Shows one picture on a black window covering the screen, either just to look at, where a press
 * on it closes the window, or in cut mode, where a part can be chosen and put on the clipboard.
 * The selection is kept in display pixels and changed through SetSelection, which moves the frame
 * and refreshes the readout. Rx and Ry turn it into source pixels for the readout labels, and
 * CutButtonClick reads the corners back from those labels. Zooming changes what is displayed,
 * while the cut comes from the source picture.
 */
#include "browser/TFullScreenView.h"

#include <algorithm>

#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/PictureView.h"
#include "app/command_host.h"
#include "app/ToolForm.h"
#include "app/clipboard_transfer.h"
#include "widgets/image_transfer.h"
#include "app/message_box.h"
#include "core/TMDIB.h"
#include "core/dib_create.h"
#include "imagekit/imgkit.h"

namespace {

// Takes the place of the real screen's size when both sides are above 0.
ScreenSize g_testScreen;

constexpr int kPanelWidth = 111;
constexpr int kPanelHeight = 487;

// The parent owns the button. Checkable buttons made here aren't exclusive among themselves, so
// the click handlers set the checks of a group by hand.
QToolButton* MakeButton(QWidget* parent, const char* name, const QString& caption, bool checkable = true)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(caption);
    button->setCheckable(checkable);
    button->setAutoRaise(false);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

QLabel* MakeReadout(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// Empty text and text that isn't a number both give 0, which Edit1Change treats as no size given.
int Decimal(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

// The picture resized to size for the display: plain scaling for palette pictures, the
// area-average reduction (with the wait message) for full colour. Empty when memory ran out.
ImageBlock ResizedForDisplay(const ImageBlock& source, ScreenSize size)
{
    // The steps below take their block over by move, so they work on a copy and the source stays
    // whole.
    ImageBlock copy = ImgKitCopy(source, "", "");
    if (!copy) return {};
    ImgKitInfo info;
    ImgKitImageInfo(copy, info);
    if (info.kind < 5) {
        ImageBlock kept = ImgKitImageSize(std::move(copy), "Kumirona", QT_TRANSLATE_NOOP("Kit", "画像縮小中"),
                                          size.width, size.height);
        // The callers place the picture by the size they asked for, so a result of another size
        // counts as a failure.
        if (!kept || kept.Width() != size.width || kept.Height() != size.height) return {};
        if (ImgKitSystemPalette() != 0) kept = ImgKitConvertColor(std::move(kept), 8, 1, 1, "", "");
        return kept;
    }
    // The averaging gets 24-bit pixels; other depths are converted first.
    if (copy.BitCount() != 24) copy = ImgKitConvertColor(std::move(copy), 24, 0, 0, "", "");
    ImageBlock result = CreateBlankDib(size.width, size.height, 3);
    if (!result) return {};
    CommandHost* main = Host();
    // Without a host the wait object gets no message to show, and the reduction still runs.
    WaitForApply wait(main ? main->WaitMessage() : nullptr, TFullScreenView::tr("画像縮小中"), size.height, false);
    if (!ResampleAreaAverage(result, copy, wait)) return {};
    return result;
}

} // namespace

// The constructor reads the size, so it has to be set before the view is made; an open view
// doesn't change. A side of 0 or less brings the real screen back.
void SetFullScreenSizeForTesting(ScreenSize size)
{
    g_testScreen = size;
}

CutShapeFrame::CutShapeFrame(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CutShape"));
    // Lets the picture show through inside the frame.
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::SizeAllCursor);
}

void CutShapeFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Yellow over the picture: a dark line inside keeps it visible on light pictures too.
    painter.setPen(QPen(Qt::yellow, 1));
    // A one-pixel pen draws a rectangle one pixel wider and higher than its size. For a 100 by 50
    // frame, 99 by 49 is drawn, which covers pixels 0 to 99 and 0 to 49.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    // A smaller frame has no room for the inner line, which would fill it up.
    if (width() > 4 && height() > 4) {
        painter.setPen(QPen(QColor(0, 0, 0, 128), 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}

TFullScreenView::TFullScreenView(QWidget* parent) : QDialog(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FullScreenView"));
    setWindowTitle(QStringLiteral("FullScreenView"));
    setModal(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    setCursor(Qt::ForbiddenCursor);

    // The parent's screen comes first, so the view opens with the size of the monitor the program
    // is on; the primary screen is next, and 1024 by 768 stands in when there is no screen at all.
    const QScreen* screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    if (g_testScreen.width > 0 && g_testScreen.height > 0) screen_ = g_testScreen;
    else if (screen) screen_ = {screen->geometry().width(), screen->geometry().height()};
    else screen_ = {1024, 768};

    Image = new PictureView(this);
    Image->setObjectName(QStringLiteral("Image"));
    Image->setCursor(Qt::ArrowCursor);
    Image->onPress = [this](QMouseEvent* e) { ImageMouseDown(e); };
    Image->onMove = [this](QMouseEvent* e) { ImageMouseMove(e); };
    Image->onRelease = [this](QMouseEvent* e) { ImageMouseUp(e); };

    // A child of the window and not of Image, so its position is the selection's plus that of
    // Image. The event filter below turns mouse events on it into moving and resizing.
    CutShape = new CutShapeFrame(this);
    CutShape->hide();
    CutShape->installEventFilter(this);

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    // Setting the interval doesn't start the timer. Once started, it closes the view as rejected
    // after 10 seconds.
    Timer->setInterval(10000);
    connect(Timer, &QTimer::timeout, this, [this] { done(QDialog::Rejected); });

    BuildCutPanel();
}

void TFullScreenView::BuildCutPanel()
{
    CutPanel = new QFrame(this);
    CutPanel->setObjectName(QStringLiteral("CutPanel"));
    CutPanel->setFixedSize(kPanelWidth, kPanelHeight);
    CutPanel->setFrameShape(QFrame::Panel);
    CutPanel->setFrameShadow(QFrame::Raised);
    CutPanel->setAutoFillBackground(true);
    // The palette's own light face, not the black of the window around it.
    QPalette face = QGuiApplication::palette();
    face.setColor(QPalette::Window, QColor(212, 208, 200));
    face.setColor(QPalette::WindowText, Qt::black);
    CutPanel->setPalette(face);
    CutPanel->setCursor(Qt::ArrowCursor);
    QFont small = CutPanel->font();
    small.setPixelSize(11);
    CutPanel->setFont(small);

    auto* column = new QVBoxLayout(CutPanel);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(2);

    CutPanelTab = new QLabel(QStringLiteral("Cut Tool"), CutPanel);
    CutPanelTab->setObjectName(QStringLiteral("CutPanelTab"));
    CutPanelTab->setFrameShape(QFrame::Panel);
    CutPanelTab->setFrameShadow(QFrame::Sunken);
    CutPanelTab->setAutoFillBackground(true);
    QPalette tab = CutPanelTab->palette();
    tab.setColor(QPalette::Window, QColor(0, 0, 128));
    tab.setColor(QPalette::WindowText, Qt::white);
    CutPanelTab->setPalette(tab);
    CutPanelTab->setCursor(Qt::SizeAllCursor);
    // Lets the label act as a title bar: TabEvent drags the whole panel by it.
    CutPanelTab->installEventFilter(this);
    column->addWidget(CutPanelTab);

    SpeedButton1 = MakeButton(CutPanel, "SpeedButton1", tr("全選択"));
    SpeedButton2 = MakeButton(CutPanel, "SpeedButton2", tr("任意選択"));
    SpeedButton3 = MakeButton(CutPanel, "SpeedButton3", QStringLiteral("640*480"));
    SpeedButton4 = MakeButton(CutPanel, "SpeedButton4", QStringLiteral("800*600"));
    SpeedButton5 = MakeButton(CutPanel, "SpeedButton5", QStringLiteral("1024*768"));
    SpeedButton6 = MakeButton(CutPanel, "SpeedButton6", QStringLiteral("1280*1024"));
    SpeedButton2->setChecked(true);
    // All six share one handler, which tells them apart by the button passed in.
    for (QToolButton* b : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton5, SpeedButton6}) {
        column->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, b] { SpeedButton1Click(b); });
    }

    auto* readouts = new QGridLayout;
    readouts->setSpacing(1);
    // Addresses of the members, so that the loop can both create the labels and store them.
    QLabel** texts[] = {&StaticText1, &StaticText2, &StaticText3, &StaticText4, &StaticText5, &StaticText6};
    const char* names[] = {"StaticText1", "StaticText2", "StaticText3", "StaticText4", "StaticText5", "StaticText6"};
    const QString labels[] = {
        QStringLiteral("x0"), QStringLiteral("y0"), QStringLiteral("x1"), QStringLiteral("y1"), tr("幅"), tr("高")};
    for (int i = 0; i < 6; ++i) {
        *texts[i] = MakeReadout(CutPanel, names[i]);
        readouts->addWidget(new QLabel(labels[i], CutPanel), i, 0);
        readouts->addWidget(*texts[i], i, 1);
    }
    column->addLayout(readouts);

    auto* edits = new QGridLayout;
    edits->setSpacing(1);
    Edit1 = new QLineEdit(CutPanel);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2 = new QLineEdit(CutPanel);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    int row = 0;
    for (QLineEdit* e : {Edit1, Edit2}) {
        e->setMaxLength(4);
        e->setToolTip(tr("マニュアルでサイズを設定する場合ここに入力"));
        // textEdited is sent for typing but not for clear(), so PrepareCutMode can empty the edits
        // without setting off a selection.
        connect(e, &QLineEdit::textEdited, this, [this] { Edit1Change(); });
        e->installEventFilter(this);
        edits->addWidget(new QLabel(row == 0 ? tr("幅") : tr("高"), CutPanel), row, 0);
        edits->addWidget(e, row, 1);
        ++row;
    }
    column->addLayout(edits);

    CutButton = new QPushButton(tr("切り取り"), CutPanel);
    CutButton->setObjectName(QStringLiteral("CutButton"));
    // In a dialog, Enter in an edit would otherwise press an auto-default button and could cut or
    // cancel by accident.
    CutButton->setAutoDefault(false);
    CancelButton = new QPushButton(tr("ｷｬﾝｾﾙ"), CutPanel);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setAutoDefault(false);
    connect(CutButton, &QPushButton::clicked, this, [this] { CutButtonClick(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButtonClick(); });
    column->addWidget(CutButton);
    column->addWidget(CancelButton);

    column->addWidget(new QLabel(tr("表示倍率"), CutPanel));
    auto* zooms = new QGridLayout;
    zooms->setSpacing(1);
    sbFit = MakeButton(CutPanel, "sbFit", tr("縮小"));
    sb1 = MakeButton(CutPanel, "sb1", tr("×１"));
    sb2 = MakeButton(CutPanel, "sb2", tr("×２"));
    sb4 = MakeButton(CutPanel, "sb4", tr("×４"));
    sb8 = MakeButton(CutPanel, "sb8", tr("×８"));
    sb16 = MakeButton(CutPanel, "sb16", QStringLiteral("FULL"));
    sb1->setChecked(true);
    // The zoom's number gives its place, two to a row: zoom 3 goes to row 1, column 1.
    for (int z = kZoomFit; z < kCutZooms; ++z) {
        QToolButton* b = ZoomButton(static_cast<CutZoom>(z));
        zooms->addWidget(b, z / 2, z % 2);
        // "縮小" only shows that the picture was reduced.
        if (z != kZoomFit) connect(b, &QToolButton::clicked, this, [this, z] { ZoomClick(static_cast<CutZoom>(z)); });
        else connect(b, &QToolButton::clicked, this, [this] { sbFit->setChecked(true); });
    }
    column->addLayout(zooms);
    column->addStretch(1);
    CutPanel->hide();
}

// Any value without a case of its own gives sb16, so the loops over the zooms get a button each
// time once the panel is built.
QToolButton* TFullScreenView::ZoomButton(CutZoom zoom) const
{
    switch (zoom) {
    case kZoomFit: return sbFit;
    case kZoom1: return sb1;
    case kZoom2: return sb2;
    case kZoom4: return sb4;
    case kZoom8: return sb8;
    default: return sb16;
    }
}

void TFullScreenView::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The keyboard should reach the window itself, not a control of the panel.
    activateWindow();
    setFocus();
}

// display_ is what Rx, Ry and the selection helpers work with, so it is changed together with the
// geometry. A selection made at another size no longer fits afterwards.
void TFullScreenView::PlaceImage(ScreenSize size)
{
    display_ = size;
    Image->setGeometry(CentreOffset(screen_.width, size.width), CentreOffset(screen_.height, size.height), size.width,
                       size.height);
}

void TFullScreenView::ShowImage(const QImage& image, ScreenSize size)
{
    resize(screen_.width, screen_.height);
    move(0, 0);
    setWindowState(windowState() | Qt::WindowFullScreen);
    Image->SetImage(image);
    PlaceImage(size);
}

// Prepares the window for cutting; it doesn't show it. The width and height given are those of the
// source, on which all cut coordinates are based.
void TFullScreenView::PrepareCutMode(int width, int height, const ImageBlock& picture)
{
    sourceWidth_ = width;
    sourceHeight_ = height;
    // Just the address is kept: the picture must outlive the cut, because zooming and cutting read
    // it again.
    source_ = &picture;
    cutMode_ = true;
    resize(screen_.width, screen_.height);
    move(0, 0);
    setWindowState(windowState() | Qt::WindowFullScreen);
    // Two pixels from the right edge: on a screen 1024 wide the panel's left edge is at 1024 - 111
    // - 2 = 911.
    CutPanel->move(screen_.width - kPanelWidth - 2, 2);
    CutPanel->show();
    CutPanel->raise();
    Edit1->clear();
    Edit2->clear();

    // Decides the first display size, whether the picture has to be reduced for it, and which zoom
    // buttons can be used.
    const CutStart start = PrepareCutStart(width, height, screen_.width, screen_.height);
    for (int z = kZoomFit; z < kCutZooms; ++z) ZoomButton(static_cast<CutZoom>(z))->setEnabled(start.enabled[z]);
    if (!start.reduced) {
        QImage shown;
        CopyToImage(picture, shown);
        Image->SetImage(shown);
        sb1->setChecked(true);
        sbFit->setChecked(false);
    } else {
        QImage reduced;
        const ImageBlock small = ResizedForDisplay(picture, start.display);
        if (!small || !CopyToImage(small, reduced)) CopyToImage(picture, reduced); // the control scales
        Image->SetImage(reduced);
        sbFit->setChecked(true);
        sb1->setChecked(false);
    }
    // Comes before UpdateReadout, which needs display_ for its ratios.
    PlaceImage(start.display);
    // The order matters: the frame has to lie over the picture, and the panel over both, or a
    // selection could cover its buttons.
    CutShape->raise();
    CutPanel->raise();
    UpdateReadout();
}

// Source pixels per display pixel: a picture 3000 wide shown 1000 wide gives 3.0, and one shown at
// double size gives 0.5. Before a size is set, 1.0 avoids a division by zero.
double TFullScreenView::Rx() const
{
    return display_.width > 0 ? static_cast<double>(sourceWidth_) / display_.width : 1.0;
}

double TFullScreenView::Ry() const
{
    return display_.height > 0 ? static_cast<double>(sourceHeight_) / display_.height : 1.0;
}

// A negative width or height is kept in selection_ and turned round just for the frame: left 100
// with width -40 is drawn from 60, 40 wide.
void TFullScreenView::SetSelection(const Selection& selection)
{
    selection_ = selection;
    const int left = std::min(selection.left, selection.left + selection.width);
    const int top = std::min(selection.top, selection.top + selection.height);
    CutShape->setGeometry(Image->x() + left, Image->y() + top, std::abs(selection.width), std::abs(selection.height));
    UpdateReadout();
}

// These labels aren't just for show, since CutButtonClick takes its corners from them. An empty
// selection blanks all six.
void TFullScreenView::UpdateReadout()
{
    const CutReadout r = ReadOut(selection_, Rx(), Ry(), sourceWidth_, sourceHeight_);
    QLabel* texts[] = {StaticText1, StaticText2, StaticText3, StaticText4, StaticText5, StaticText6};
    const int values[] = {r.x0, r.y0, r.x1, r.y1, r.width, r.height};
    for (int i = 0; i < 6; ++i) texts[i]->setText(r.empty ? QString() : QString::number(values[i]));
}

void TFullScreenView::SpeedButton1Click(QAbstractButton* sender)
{
    if (!cutMode_) return;
    // Sets the whole group, so clicking a button that is already checked doesn't switch it off.
    for (QToolButton* b : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton5, SpeedButton6})
        b->setChecked(b == sender);
    struct Preset {
        QToolButton* button;
        int width, height;
    };
    // Sizes in source pixels. CentredSelection gets the ratios along with them, so the cut keeps
    // this size whatever the zoom.
    const Preset presets[] = {
        {SpeedButton3, 640, 480}, {SpeedButton4, 800, 600}, {SpeedButton5, 1024, 768}, {SpeedButton6, 1280, 1024}};
    if (sender == SpeedButton1) {
        SetSelection({0, 0, display_.width, display_.height});
        CutShape->show();
        return;
    }
    // Starts with no selection; the next press on the picture begins one.
    if (sender == SpeedButton2) {
        SetSelection({});
        CutShape->hide();
        return;
    }
    for (const Preset& p : presets) {
        if (sender != p.button) continue;
        SetSelection(CentredSelection(p.width, p.height, Rx(), Ry(), display_));
        CutShape->show();
    }
}

void TFullScreenView::Edit1Change()
{
    if (!cutMode_) return;
    const int width = Decimal(Edit1->text());
    const int height = Decimal(Edit2->text());
    // A typed size belongs to none of the buttons. With SpeedButton2 off, a press on the picture
    // doesn't start a new selection and replace the typed one.
    for (QToolButton* b : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton5, SpeedButton6})
        b->setChecked(false);
    // With "640" typed and the height still empty, the height is 0, so the view goes back to free
    // selection until both are given.
    if (width <= 0 || height <= 0) {
        SpeedButton2->setChecked(true);
        SetSelection({});
        CutShape->hide();
        return;
    }
    SetSelection(CentredSelection(width, height, Rx(), Ry(), display_));
    CutShape->show();
}

void TFullScreenView::ZoomClick(CutZoom zoom)
{
    if (!cutMode_ || !source_ || !*source_) return;
    const ScreenSize size = CutZoomSize(zoom, sourceWidth_, sourceHeight_, display_, screen_.width, screen_.height);
    // Made from the source each time, not from the picture on display, so going from one zoom to
    // another doesn't add up losses.
    const ImageBlock resized = ResizedForDisplay(*source_, size);
    QImage image;
    // The old picture, its size and the selection stay in use, and the clicked button isn't left
    // checked.
    if (!resized || !CopyToImage(resized, image)) {
        ZoomButton(zoom)->setChecked(false);
        return;
    }
    for (int z = kZoomFit; z < kCutZooms; ++z) ZoomButton(static_cast<CutZoom>(z))->setChecked(z == zoom);
    Image->SetImage(image);
    PlaceImage(size);
    // The old selection is in display pixels of the former zoom, so it is dropped through the free
    // selection button. PlaceImage has to come before this, so that the readout uses the new
    // ratios.
    SpeedButton2->setChecked(true);
    SpeedButton1Click(SpeedButton2);
}

void TFullScreenView::CutButtonClick()
{
    // A hidden frame means there is no selection.
    if (!cutMode_ || CutShape->isHidden() || !source_ || !*source_) return;
    // The labels already hold source pixels, so no ratio is applied here.
    CutRect r = OrderCut(Decimal(StaticText1->text()), Decimal(StaticText2->text()), Decimal(StaticText3->text()),
                         Decimal(StaticText4->text()));
    // A shape moved off the picture leaves nothing to cut, like a flat one.
    const bool outside = r.x1 < 0 || r.y1 < 0 || r.x0 >= sourceWidth_ || r.y0 >= sourceHeight_;
    if (r.degenerate || outside) {
        ShowMessage(this, tr("指定された範囲では切取りができません"), tr("確認"));
        return;
    }
    // Both corners belong to the cut. In a source 800 wide, x0 = -20 and x1 = 900 become 0 and
    // 799, which is 800 pixels.
    r.x0 = std::max(r.x0, 0);
    r.y0 = std::max(r.y0, 0);
    r.x1 = std::min(r.x1, sourceWidth_ - 1);
    r.y1 = std::min(r.y1, sourceHeight_ - 1);
    // The cut takes its block over, and the source belongs to the caller.
    ImageBlock copy = ImgKitCopy(*source_, "", "");
    if (!copy) return;
    const ImageBlock cut = ImgKitRectCut(std::move(copy), "", "", r.x0, r.y0, r.x1, r.y1);
    // Checked before the clipboard is cleared, so a cut that failed or has the wrong size leaves
    // the user's clipboard alone.
    if (!cut || cut.Width() != r.x1 - r.x0 + 1 || cut.Height() != r.y1 - r.y0 + 1) return;
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->clear();
    // On failure the window stays open and cutDone_ isn't set, so the user can try again or
    // cancel.
    if (!ImgKitSetToClipBrd(this, cut)) return;
    cutDone_ = true;
    done(QDialog::Accepted);
}

void TFullScreenView::CancelButtonClick()
{
    cutDone_ = false;
    done(QDialog::Rejected);
}

void TFullScreenView::ImageMouseDown(QMouseEvent* event)
{
    if (!cutMode_) {
        done(QDialog::Rejected);
        return;
    }
    // In Image's own coordinates, which are display pixels like the selection.
    pressPoint_ = event->position().toPoint();
    // With a preset or typed size, a press on the picture leaves the selection as it is.
    if (!SpeedButton2->isChecked()) return;
    selecting_ = true;
    // An empty selection at the pressed point also replaces the one before.
    SetSelection({pressPoint_.x(), pressPoint_.y(), 0, 0});
    CutShape->show();
}

void TFullScreenView::ImageMouseMove(QMouseEvent* event)
{
    if (!cutMode_ || !selecting_ || !SpeedButton2->isChecked()) return;
    const QPoint p = event->position().toPoint();
    // Measured from the pressed point each time and not from the last move, so dragging back
    // shrinks the selection again.
    SetSelection(DragSelection(pressPoint_.x(), pressPoint_.y(), p.x(), p.y(), display_));
}

void TFullScreenView::ImageMouseUp(QMouseEvent* event)
{
    // Takes the release point as the last move; selecting_ must still be set for that, so it is
    // cleared afterwards.
    if (selecting_) ImageMouseMove(event);
    selecting_ = false;
}

void TFullScreenView::mousePressEvent(QMouseEvent* event)
{
    // Presses on the black around the picture do nothing.
    event->accept();
}

// When only viewing, any key closes the window. In cut mode Escape cancels and other keys do
// nothing here.
void TFullScreenView::FormKeyDown(QKeyEvent* event)
{
    if (!cutMode_) {
        done(QDialog::Rejected);
        return;
    }
    if (event->key() == Qt::Key_Escape) CancelButtonClick();
}

bool TFullScreenView::ShapeEvent(QEvent* event)
{
    auto* mouse = static_cast<QMouseEvent*>(event);
    // Global, because the frame moves under the pointer and positions inside it would shift along
    // with it.
    const QPoint global = mouse->globalPosition().toPoint();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        shapePress_ = global;
        // Moves are worked out from the state at the press, so rounding and skipped events don't
        // add up.
        shapeAtPress_ = selection_;
        if (mouse->button() == Qt::LeftButton) moving_ = true;
        else if (mouse->button() == Qt::RightButton) {
            resizing_ = true;
            CutShape->setCursor(Qt::SizeHorCursor);
        }
        return true;
    case QEvent::MouseMove: {
        const QPoint d = global - shapePress_;
        if (moving_) {
            // Pressed at (500, 300) and now at (520, 290), the frame lies 20 to the right of and
            // 10 above its first place. It may leave the picture; CutButtonClick clips it.
            Selection s = shapeAtPress_;
            s.left += d.x();
            s.top += d.y();
            SetSelection(s);
        } else if (resizing_) {
            // Just the sideways distance counts, which is why the cursor shows horizontal arrows.
            SetSelection(ResizeSelection(shapeAtPress_, d.x()));
        }
        return true;
    }
    case QEvent::MouseButtonRelease:
        moving_ = resizing_ = false;
        CutShape->setCursor(Qt::SizeAllCursor);
        return true;
    default: return false;
    }
}

bool TFullScreenView::TabEvent(QEvent* event)
{
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint global = mouse->globalPosition().toPoint();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        panelDrag_ = true;
        // The distance from the panel's corner to the pointer stays the same during the drag. With
        // the panel at x 911 and a press at 950 it is 39, so a move to 940 puts the panel at 901.
        panelPress_ = global - CutPanel->pos();
        return true;
    case QEvent::MouseMove:
        if (panelDrag_) CutPanel->move(global - panelPress_);
        return true;
    case QEvent::MouseButtonRelease: panelDrag_ = false; return true;
    default: return false;
    }
}

bool TFullScreenView::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type t = event->type();
    // ShapeEvent and TabEvent cast the event to a mouse event without asking, so nothing but these
    // three types may be passed on to them.
    const bool mouse = t == QEvent::MouseButtonPress || t == QEvent::MouseMove || t == QEvent::MouseButtonRelease;
    if (watched == CutShape && mouse) return ShapeEvent(event);
    if (watched == CutPanelTab && mouse) return TabEvent(event);
    // Delayed until control returns to the event loop, so the edit has handled the press first.
    // The event itself isn't consumed.
    if ((watched == Edit1 || watched == Edit2) && t == QEvent::MouseButtonPress) {
        // A click on a size edit applies what it holds, as a change does.
        QTimer::singleShot(0, this, [this] { Edit1Change(); });
    }
    return QDialog::eventFilter(watched, event);
}
