/*
 * Places a pasted picture over a window's picture, previews the mix and writes it back. Prepare
 * must succeed first: it makes 24-bit versions of both, base_ and pasted_, and gives the two views
 * pointers to them. The place is kept as x_, y_ in picture pixels, while the widgets move in view
 * pixels; scale_ converts between the two. Compose reads the controls for the preview, which works
 * on a copy of base_, and for OK, which works on base_ itself and moves it into the window's
 * picture.
 */
#include "compose/TGouseiForm.h"

#include <algorithm>
#include <cmath>

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QToolButton>

#include "app/PictureView.h"
#include "widgets/RadioGroup.h"
#include "app/TMDIChild.h"
#include "app/command_host.h"
#include "app/ToolForm.h"
#include "app/clipboard_transfer.h"
#include "services/dialog_memory.h"
#include "app/enter_keys.h"
#include "app/help_opener.h"
#include "widgets/image_transfer.h"
#include "app/param_controls.h"
#include "imagekit/imgkit.h"

namespace {

// Longer side of the base picture, in view pixels, when shown whole. The scroll box is 24 larger
// each way, so the fitted picture needs no scroll bars.
constexpr int kFitSide = 336;

ImageBlock To24(ImageBlock image)
{
    if (!image || image.BitCount() == 24) return image;
    return ImgKitConvertColor(std::move(image), 24, 0, 0, "", "");
}

} // namespace

PastedView::PastedView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Image2"));
    setCursor(Qt::SizeAllCursor);
}

// The exposed rectangle is mapped back to a range of picture pixels, which are converted in bands
// and scaled on drawing. With no picture attached, as after OK, nothing is drawn.
void PastedView::paintEvent(QPaintEvent* event)
{
    if (!picture_ || !*picture_ || width() <= 0 || height() <= 0) return;
    QPainter painter(this);
    const QRect exposed = event->rect();
    const int pw = picture_->Width(), ph = picture_->Height();
    const double sx = double(width()) / pw, sy = double(height()) / ph;
    // right() is the last column inside, hence + 1. At sx = 0.5, exposed columns 10 to 19 give x0
    // = 10 / 0.5 = 20 and x1 = 20 / 0.5 + 1 = 41; the clamp keeps the range inside the picture.
    const int x0 = std::clamp(int(std::floor(exposed.left() / sx)), 0, pw);
    const int x1 = std::clamp(int(std::ceil((exposed.right() + 1) / sx)) + 1, 0, pw);
    const int y0 = std::clamp(int(std::floor(exposed.top() / sy)), 0, ph);
    const int y1 = std::clamp(int(std::ceil((exposed.bottom() + 1) / sy)) + 1, 0, ph);
    if (x1 <= x0 || y1 <= y0) return;
    painter.setClipRect(exposed);
    // The key colour: the first stored pixel (bottom-left).
    const std::uint8_t* k = picture_->MemoryRow(0);
    // Pixels are stored blue, green, red; qRgb wants red first.
    const QRgb key = qRgb(k[2], k[1], k[0]);
    // Only the exposed source pixels are converted, a band of rows at a time.
    constexpr int kBand = 64;
    // Bands limit the memory a large picture needs: 150 rows come as 64, 64 and 22.
    for (int y = y0; y < y1; y += kBand) {
        const int count = std::min(kBand, y1 - y);
        QImage band = PictureRowsToImage(*picture_, y, count);
        if (band.isNull()) return;
        band = band.copy(x0, 0, x1 - x0, count);
        if (keyed_) {
            // An alpha channel is needed, because a pixel of the key colour is made transparent by
            // setting it to 0. The comparison masks the alpha byte out.
            band = band.convertToFormat(QImage::Format_ARGB32);
            for (int r = 0; r < band.height(); ++r) {
                auto* line = reinterpret_cast<QRgb*>(band.scanLine(r));
                for (int c = 0; c < band.width(); ++c)
                    if ((line[c] & 0xFFFFFF) == (key & 0xFFFFFF)) line[c] = 0;
            }
        }
        // The target is worked out from the picture pixels, not from the exposed rectangle, so
        // bands meet and partial repaints land in the same place; the clip cuts off the surplus.
        painter.drawImage(QRectF(x0 * sx, y * sy, (x1 - x0) * sx, count * sy), band);
    }
}

TGouseiForm::TGouseiForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("GouseiForm"));
    setWindowTitle(tr("画像貼付"));
    setModal(true);
    auto* grid = new QGridLayout(this);

    auto* viewLabel = new QLabel(tr("位置合わせウィンドウ"), this);
    grid->addWidget(viewLabel, 0, 0, 1, 2);
    ScrollBox = new QScrollArea(this);
    ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    ScrollBox->setFixedSize(kFitSide + 24, kFitSide + 24);
    ScrollBox->setBackgroundRole(QPalette::Dark);
    ViewArea = new QWidget;
    ViewArea->setObjectName(QStringLiteral("ViewArea"));
    Image1 = new PictureView(ViewArea);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setCursor(Qt::ArrowCursor);
    // Created after Image1, so it is stacked above it. Its mouse events go to the form, which
    // keeps the position.
    Image2 = new PastedView(ViewArea);
    Image2->onPress = [this](QMouseEvent* e) { Image2MouseDown(e); };
    Image2->onMove = [this](QMouseEvent* e) { Image2MouseMove(e); };
    Image2->onRelease = [this](QMouseEvent* e) { Image2MouseUp(e); };
    ScrollBox->setWidget(ViewArea);
    grid->addWidget(ScrollBox, 1, 0, 6, 2);

    rbZentai = new QRadioButton(tr("全体表示"), this);
    rbZentai->setObjectName(QStringLiteral("rbZentai"));
    rbJissun = new QRadioButton(tr("実寸表示"), this);
    rbJissun->setObjectName(QStringLiteral("rbJissun"));
    rbZentai->setChecked(true);
    // setChecked does not send clicked, so Prepare calls this handler itself after restoring the
    // choice.
    connect(rbZentai, &QRadioButton::clicked, this, [this] { rbZentaiClick(); });
    connect(rbJissun, &QRadioButton::clicked, this, [this] { rbZentaiClick(); });
    grid->addWidget(rbZentai, 7, 0);
    grid->addWidget(rbJissun, 7, 1);

    auto* nudge = new QGridLayout;
    const auto arrow = [this](const char* name, const QString& caption) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setText(caption);
        return b;
    };
    SpeedButton2 = arrow("SpeedButton2", tr("中央に配置"));
    SpeedButton3 = arrow("SpeedButton3", QStringLiteral("←"));
    SpeedButton4 = arrow("SpeedButton4", QStringLiteral("↑"));
    SpeedButton5 = arrow("SpeedButton5", QStringLiteral("↓"));
    SpeedButton6 = arrow("SpeedButton6", QStringLiteral("→"));
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { MoveBy(-1, 0); });
    connect(SpeedButton4, &QToolButton::clicked, this, [this] { MoveBy(0, -1); });
    connect(SpeedButton5, &QToolButton::clicked, this, [this] { MoveBy(0, 1); });
    connect(SpeedButton6, &QToolButton::clicked, this, [this] { MoveBy(1, 0); });
    nudge->addWidget(new QLabel(tr("微調整"), this), 0, 0, 1, 3);
    nudge->addWidget(SpeedButton4, 1, 1);
    nudge->addWidget(SpeedButton3, 2, 0);
    nudge->addWidget(SpeedButton6, 2, 2);
    nudge->addWidget(SpeedButton5, 3, 1);
    nudge->addWidget(SpeedButton2, 4, 0, 1, 3);
    grid->addLayout(nudge, 8, 0, 1, 2);

    GouseiHouhou = new RadioGroup(tr("画像合成方法"),
                                  {tr("通常合成"), tr("元画像へ貼付画像を加算"), tr("貼付画像から元画像を減算"),
                                   tr("貼付画像を反転"), tr("元画像を反転"), tr("高輝度優先"), tr("低輝度優先"),
                                   tr("ＡＮＤ"), tr("ＯＲ"), tr("ＸＯＲ")},
                                  this);
    GouseiHouhou->setObjectName(QStringLiteral("GouseiHouhou"));
    GouseiHouhou->SetItemIndex(FirstPosition(DeclaredParam("combine", "method")));
    grid->addWidget(GouseiHouhou, 0, 2, 4, 2);

    auto* clear = new QLabel(tr("透明度"), this);
    TrackBar = new QSlider(Qt::Horizontal, this);
    TrackBar->setObjectName(QStringLiteral("TrackBar"));
    ConfigureSlider(TrackBar, DeclaredParam("combine", "transparency"));
    TrackBar->setSingleStep(5);
    TrackBar->setPageStep(10);
    TrackBar->setValue(FirstPosition(DeclaredParam("combine", "transparency")));
    StaticText = new QLabel(this);
    StaticText->setObjectName(QStringLiteral("StaticText"));
    connect(TrackBar, &QSlider::valueChanged, this, [this] { TrackBarChange(); });
    grid->addWidget(clear, 4, 2);
    grid->addWidget(StaticText, 4, 3);
    grid->addWidget(TrackBar, 5, 2, 1, 2);

    Toumeika = new RadioGroup(tr("背景の透明化"), {tr("透明化しない"), tr("左下隅点の色を透明化")}, this);
    Toumeika->setObjectName(QStringLiteral("Toumeika"));
    Toumeika->SetItemIndex(FirstPosition(DeclaredParam("combine", "key")));
    connect(Toumeika, &RadioGroup::Clicked, this, [this] { ToumeikaClick(); });
    grid->addWidget(Toumeika, 6, 2, 1, 2);
    CheckBox = new QCheckBox(tr("文字入れアンチエイリアス対応"), this);
    CheckBox->setObjectName(QStringLiteral("CheckBox"));
    connect(CheckBox, &QCheckBox::clicked, this, [this] { CheckBoxClick(); });
    grid->addWidget(CheckBox, 7, 2, 1, 2);

    SpeedButton1 = new QPushButton(tr("プレビュー"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    bCancel = new QPushButton(tr("キャンセル"), this);
    bCancel->setObjectName(QStringLiteral("bCancel"));
    bOK = new QPushButton(QStringLiteral("OK"), this);
    bOK->setObjectName(QStringLiteral("bOK"));
    // Push buttons in a dialog are auto-default, so Enter could press the one with the focus; here
    // Enter has to mean OK.
    for (QPushButton* b : {SpeedButton1, bCancel, bOK}) b->setAutoDefault(false);
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(bCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(bOK, &QPushButton::clicked, this, [this] { bOKClick(); });
    WatchEnterAndEscape(
        this, [this] { bOKClick(); }, [this] { reject(); });
    WatchHelpKey(this, {});
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SpeedButton1);
    buttons->addStretch(1);
    buttons->addWidget(bCancel);
    buttons->addWidget(bOK);
    grid->addLayout(buttons, 9, 0, 1, 4);
    TrackBarChange();
}

TGouseiForm::~TGouseiForm() = default;

bool TGouseiForm::Prepare(TMDIChild* child)
{
    return Prepare(child, ImgKitGetFromClipBrd(this));
}

// Both pictures are checked as locals before the fields are touched, so a false return leaves the
// form as it was.
bool TGouseiForm::Prepare(TMDIChild* child, ImageBlock pasted)
{
    if (!child || !child->picture || !pasted) return false;
    ImageBlock base = To24(ImgKitCopy(child->picture, "", ""));
    pasted = To24(std::move(pasted));
    if (!base || base.BitCount() != 24 || !pasted || pasted.BitCount() != 24) return false;
    child_ = child;
    base_ = std::move(base);
    pasted_ = std::move(pasted);
    // The views get the addresses of these members, so bOKClick has to detach them when it gives
    // the blocks up.
    Image1->SetDirect(&base_);
    Image2->SetPicture(&pasted_);

    CResumeDialog memory;
    if (memory.Load("Gousei") == 0) {
        // The four values are read before one is applied, so a failed read leaves the controls as
        // they are. Positions 0 to 3 must match the order in which bOKClick saves them.
        const int method = RememberedPosition(memory, 0, DeclaredParam("combine", "method"));
        const int transparency = RememberedPosition(memory, 1, DeclaredParam("combine", "transparency"));
        const int keyed = RememberedPosition(memory, 2, DeclaredParam("combine", "key"));
        const int actual = memory.GetInt(3, 0, 1);
        if (!memory.Failed()) {
            GouseiHouhou->SetItemIndex(method);
            TrackBar->setValue(transparency);
            Toumeika->SetItemIndex(keyed);
            (actual == 1 ? rbJissun : rbZentai)->setChecked(true);
        }
    }
    ToumeikaClick();
    // Zeroed before rbZentaiClick, which positions the pasted picture from these.
    x_ = y_ = 0;
    rbZentaiClick();
    TrackBarChange();
    CheckBox->setChecked(antiAliased_);
    return true;
}

void TGouseiForm::SetTextColours(bool antiAliased, const TextColours& colours)
{
    antiAliased_ = antiAliased;
    colours_ = colours;
    CheckBox->setChecked(antiAliased);
    // The remembered keying choice applies again now that the picture is known to be text.
    ToumeikaClick();
}

void TGouseiForm::rbZentaiClick()
{
    if (!base_ || !pasted_) return;
    const int w = base_.Width(), h = base_.Height();
    QSize baseSize(w, h), pastedSize(pasted_.Width(), pasted_.Height());
    if (rbZentai->isChecked()) {
        scale_ = double(kFitSide) / std::max(w, h);
        baseSize =
            w >= h ? QSize(kFitSide, std::max(1, int(h * scale_))) : QSize(std::max(1, int(w * scale_)), kFitSide);
        pastedSize = QSize(std::max(1, int(pasted_.Width() * scale_)), std::max(1, int(pasted_.Height() * scale_)));
    } else {
        scale_ = 1.0;
    }
    Image1->setGeometry(0, 0, baseSize.width(), baseSize.height());
    ViewArea->resize(baseSize);
    Image2->resize(pastedSize);
    // The pasted picture keeps its place in picture pixels.
    Image2->move(int(std::lround(x_ * scale_)), int(std::lround(y_ * scale_)));
}

// Takes view pixels. The widget stays exactly where it is put, but x_ and y_ are cut towards zero:
// at scale_ 2, view position 5 gives 2, and the next rbZentaiClick would show it at 4. Negative
// places are kept, so the pasted picture may hang over the left or top edge.
void TGouseiForm::PlacePasted(QPoint topLeft)
{
    Image2->move(topLeft);
    x_ = int(std::trunc(topLeft.x() / scale_));
    y_ = int(std::trunc(topLeft.y() / scale_));
}

void TGouseiForm::SpeedButton2Click()
{
    // Comes out negative when the pasted picture is the larger one, which then overhangs on both
    // sides.
    PlacePasted(QPoint((Image1->width() - Image2->width()) / 2, (Image1->height() - Image2->height()) / 2));
}

// A step is one view pixel: at scale_ 0.25 it moves the place by 4 picture pixels. It starts from
// the widget's position, so at scale_ 2 two steps add up to one picture pixel.
void TGouseiForm::MoveBy(int dx, int dy)
{
    PlacePasted(Image2->pos() + QPoint(dx, dy));
}

// In text mode keying and anti-aliasing go together: choosing the key checks the box, selects
// method 0 and locks the method group, while dropping it disables the box and frees the methods.
// Otherwise just the view changes.
void TGouseiForm::ToumeikaClick()
{
    const bool keyed = Toumeika->ItemIndex() == 1;
    if (antiAliased_) {
        CheckBox->setChecked(keyed);
        CheckBox->setEnabled(keyed);
        if (keyed) GouseiHouhou->SetItemIndex(0);
        GouseiHouhou->setEnabled(!keyed);
    }
    Image2->SetKeyed(keyed);
}

void TGouseiForm::CheckBoxClick()
{
    if (CheckBox->isChecked()) GouseiHouhou->SetItemIndex(0);
    GouseiHouhou->setEnabled(!CheckBox->isChecked());
}

void TGouseiForm::TrackBarChange()
{
    StaticText->setText(QString::number(TrackBar->value()));
}

// Changes base in place. The check box and the text colours count only with the key, as Combine is
// not given them. A negative item index becomes method 0.
bool TGouseiForm::Compose(ImageBlock& base, Progress& progress) const
{
    const int method = std::max(GouseiHouhou->ItemIndex(), 0);
    const int transparency = TrackBar->value();
    if (Toumeika->ItemIndex() == 1)
        return CombineKeyed(base, pasted_, x_, y_, method, transparency, CheckBox->isChecked(), colours_, progress);
    return Combine(base, pasted_, x_, y_, method, transparency, progress);
}

// Works on a copy, so repeated previews do not build on one another; a failed copy or composition
// gives an empty block.
ImageBlock TGouseiForm::Composed() const
{
    ImageBlock copy = ImgKitCopy(base_, "", "");
    if (!copy || !Compose(copy, NoProgress())) return {};
    return copy;
}

void TGouseiForm::SpeedButton1Click()
{
    ImageBlock preview = Composed();
    if (!preview) return;
    if (ImgKitSystemPalette() != 0) preview = ImgKitConvertColor(std::move(preview), 8, 0, 1, "", "");
    QImage shown;
    if (!CopyToImage(preview, shown)) return;
    preview = ImageBlock();
    if (CommandHost* main = Host()) main->ShowFullScreen(this, shown);
    // The full-screen view took the activation; without a window manager to hand it back, the
    // first key (Enter for OK) or click went to no window. Take it back.
    activateWindow();
}

void TGouseiForm::bOKClick()
{
    if (!child_ || !base_) return;
    ApplyOptions options;
    options.maximum = base_.Height();
    options.alwaysOpenWait = true;
    options.waitText = tr("画像合成中");
    // Read now and captured by value, so remember does not depend on the controls at the time it
    // is called.
    const int method = std::max(GouseiHouhou->ItemIndex(), 0), transparency = TrackBar->value();
    const int keyed = std::max(Toumeika->ItemIndex(), 0), actual = rbJissun->isChecked() ? 1 : 0;
    options.remember = [=] {
        CResumeDialog memory;
        for (int v : {method, transparency, keyed, actual}) memory.AddInt(v);
        memory.Save("Gousei");
    };
    ApplyToPicture(
        *this, child_,
        [this](ImageBlock& picture, Progress& progress) {
            // base_ is a copy of the picture, composed on; a refusal leaves the picture untouched.
            if (!Compose(base_, progress)) return false;
            // Both blocks are given up here, so the views are detached in the same step; a later
            // repaint would otherwise go to blocks that no longer hold these pictures.
            picture = std::move(base_);
            pasted_ = ImageBlock();
            Image1->SetDirect(nullptr);
            Image2->SetPicture(nullptr);
            return true;
        },
        options);
}

void TGouseiForm::Image2MouseDown(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    dragging_ = true;
    // Offset from the cursor to the widget's corner, in ViewArea coordinates: a widget at (40, 30)
    // pressed at (50, 45) gives (-10, -15), and a cursor at (70, 45) then puts it at (60, 30).
    // Global positions are used because the widget itself moves during the drag.
    grip_ = Image2->pos() - ViewArea->mapFromGlobal(event->globalPosition().toPoint());
}

// Moves just the widget; x_ and y_ follow on release, through PlacePasted.
void TGouseiForm::Image2MouseMove(QMouseEvent* event)
{
    if (!dragging_) return;
    Image2->move(ViewArea->mapFromGlobal(event->globalPosition().toPoint()) + grip_);
}

void TGouseiForm::Image2MouseUp(QMouseEvent* event)
{
    if (!dragging_) return;
    dragging_ = false;
    PlacePasted(ViewArea->mapFromGlobal(event->globalPosition().toPoint()) + grip_);
}

// Enter and Escape end here and are not passed on to QDialog, which has its own handling for them.
void TGouseiForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) bOKClick();
    else if (event->key() == Qt::Key_Escape) reject();
    else QDialog::keyPressEvent(event);
}
