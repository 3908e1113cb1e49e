/*
 * Lets the user cut a rectangle from a picture shown on a screen-sized window and stores the cut
 * as the wallpaper or as a screen file. Setup has to come first: it takes an sRGB copy of the
 * picture and works out the display scale, and without a picture the cuts and targets return at
 * once. The buttons, presets and mouse drags all end in SetCut, which clips to the picture and has
 * ShowCut write the value texts and move the frame. TargetClick reads the corners back from those
 * texts, so they carry data as well as showing it.
 */
#include "app/TKabegamiForm.h"

#include <algorithm>

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/TMDIChild.h"
#include "widgets/image_transfer.h"
#include "app/message_box.h"
#include "app/named_widget.h"
#include "services/settings_store.h"
#include "services/wallpaper.h"
#include "app/wallpaper_commands.h"
#include "imagekit/colour_output.h"
#include "imagekit/imgkit.h"

namespace {

const QString kCaption = QStringLiteral("Sorvane");

struct Preset {
    const char* name;
    int width, height;
};
// Index i here is also the index in Presets. The grid has four to a row, so the landscape sizes
// fill the first row and the portrait sizes the second.
constexpr Preset kPresets[8] = {{"SpeedButton3", 640, 480},   {"SpeedButton4", 800, 600},  {"SpeedButton5", 1024, 768},
                                {"SpeedButton6", 1280, 1024}, {"SpeedButton7", 320, 480},  {"SpeedButton8", 400, 600},
                                {"SpeedButton9", 512, 768},   {"SpeedButton10", 640, 1024}};
// The index is the target number TargetClick takes, and the texts below follow the same order.
constexpr const char* kTargetNames[5] = {"SpeedButton11", "SpeedButton12", "SpeedButton13", "SpeedButton14",
                                         "SpeedButton15"};
// Only marked for translation here; tr() looks the text up when it is used, after a translator can
// have been installed.
const char* const kTargetTexts[5] = {QT_TRANSLATE_NOOP("TKabegamiForm", "壁紙（中  央）へ登録"),
                                     QT_TRANSLATE_NOOP("TKabegamiForm", "壁紙（タイル）へ登録"),
                                     QT_TRANSLATE_NOOP("TKabegamiForm", "起動中画面  へ登録"),
                                     QT_TRANSLATE_NOOP("TKabegamiForm", "終了中画面  へ登録"),
                                     QT_TRANSLATE_NOOP("TKabegamiForm", "終 了 画 面  へ登録")};
// Indexed by target - 2, as the first two targets are wallpapers.
const char* const kScreenNames[3] = {QT_TRANSLATE_NOOP("TKabegamiForm", "起動中画面"),
                                     QT_TRANSLATE_NOOP("TKabegamiForm", "終了中画面"),
                                     QT_TRANSLATE_NOOP("TKabegamiForm", "終了画面")};

// Bits of the display from its palette size.
int DisplayBits()
{
    // Any other result counts as 24 bits, for which TargetClick leaves the wallpaper's colours
    // alone.
    switch (ImgKitSystemPalette()) {
    case 2: return 1;
    case 16: return 4;
    case 256: return 8;
    default: return 24;
    }
}

// A block whose information cannot be read counts as 24 bits, as does any kind not listed.
int DepthOf(const ImageBlock& image)
{
    ImgKitInfo info;
    if (!ImgKitImageInfo(image, info)) return 24;
    switch (info.kind) {
    case 0: return 1;
    case 1:
    case 2: return 4;
    case 3:
    case 4: return 8;
    default: return 24;
    }
}

} // namespace

TKabegamiForm::TKabegamiForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TKabegamiForm"));
    setWindowTitle(kCaption);
    setStyleSheet(QStringLiteral("TKabegamiForm { background: black; }"));
    Image = Named(new QLabel(this), "Image");
    // A QLabel has no mouse signals, so the drag on the picture is followed in eventFilter.
    Image->installEventFilter(this);
    // A child of Image, so its geometry is counted from the picture's corner and needs no window
    // offset.
    CutShape = Named(new QFrame(Image), "CutShape");
    CutShape->setStyleSheet(QStringLiteral("border: 2px dashed #ffff00; background: transparent;"));
    // The frame lies over the picture; letting the mouse through allows a new drag to begin inside
    // the present cut.
    CutShape->setAttribute(Qt::WA_TransparentForMouseEvents);

    CutPanel = Named(new QFrame(this), "CutPanel");
    CutPanel->setFrameShape(QFrame::Panel);
    CutPanel->setFrameShadow(QFrame::Raised);
    CutPanel->setAutoFillBackground(true);
    auto* panel = new QVBoxLayout(CutPanel);
    CutPanelTab = Named(new QLabel(tr("簡単壁紙作成パネル"), CutPanel), "CutPanelTab");
    CutPanelTab->setStyleSheet(QStringLiteral("background: #000080; color: white; padding: 3px;"));
    CutPanelTab->setCursor(Qt::SizeAllCursor);
    CutPanelTab->installEventFilter(this);
    panel->addWidget(CutPanelTab);
    auto* select = new QGridLayout;
    SpeedButton1 = Named(new QToolButton(CutPanel), "SpeedButton1");
    SpeedButton1->setText(tr("全選択"));
    SpeedButton2 = Named(new QToolButton(CutPanel), "SpeedButton2");
    SpeedButton2->setText(tr("任意選択"));
    SpeedButton2->setCheckable(true);
    select->addWidget(SpeedButton1, 0, 0, 1, 2);
    select->addWidget(SpeedButton2, 0, 2, 1, 2);
    for (int i = 0; i < 8; ++i) {
        Presets[i] = Named(new QToolButton(CutPanel), kPresets[i].name);
        Presets[i]->setText(QStringLiteral("%1*%2").arg(kPresets[i].width).arg(kPresets[i].height));
        select->addWidget(Presets[i], 1 + i / 4, i % 4);
        connect(Presets[i], &QToolButton::clicked, this,
                [this, i] { PresetClick(kPresets[i].width, kPresets[i].height); });
    }
    panel->addLayout(select);
    auto* values = new QGridLayout;
    const char* labels[6] = {
        "x0", "y0", "x1", "y1", QT_TRANSLATE_NOOP("TKabegamiForm", "幅"), QT_TRANSLATE_NOOP("TKabegamiForm", "高")};
    for (int i = 0; i < 6; ++i) {
        StaticText[i] = new QLabel(CutPanel);
        StaticText[i]->setObjectName(QStringLiteral("StaticText%1").arg(i + 1));
        StaticText[i]->setFrameShape(QFrame::StyledPanel);
        StaticText[i]->setMinimumWidth(48);
        // Three rows of two caption and value pairs: i = 3 (y1) goes to row 1, with its caption in
        // column 2 and its value in column 3.
        values->addWidget(new QLabel(tr(labels[i]), CutPanel), i / 2, (i % 2) * 2);
        values->addWidget(StaticText[i], i / 2, (i % 2) * 2 + 1);
    }
    panel->addLayout(values);
    for (int i = 0; i < 5; ++i) {
        Targets[i] = Named(new QToolButton(CutPanel), kTargetNames[i]);
        Targets[i]->setText(tr(kTargetTexts[i]));
        Targets[i]->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        panel->addWidget(Targets[i]);
        connect(Targets[i], &QToolButton::clicked, this, [this, i] { TargetClick(i); });
    }
    CutButton = Named(new QPushButton(tr("キャンセル"), CutPanel), "CutButton");
    panel->addWidget(CutButton);
    CutPanel->adjustSize();

    WaitPanel = Named(new QFrame(this), "WaitPanel");
    WaitPanel->setFrameShape(QFrame::Panel);
    WaitPanel->setAutoFillBackground(true);
    auto* wait = new QVBoxLayout(WaitPanel);
    wait->addWidget(new QLabel(tr("壁紙作成中．．．しばらくお待ちください"), WaitPanel));
    WaitPanel->adjustSize();
    WaitPanel->hide();

    connect(SpeedButton1, &QToolButton::clicked, this, &TKabegamiForm::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TKabegamiForm::SpeedButton2Click);
    connect(CutButton, &QPushButton::clicked, this, &TKabegamiForm::CutButtonClick);
}

TKabegamiForm::~TKabegamiForm() = default;

void TKabegamiForm::Setup(TMDIChild* child)
{
    if (!child || !child->picture) return;
    // The cut goes to the desktop and the screen files, which carry no profile: the window works
    // on the picture in sRGB from the start, so it also shows what will be written.
    picture_ = ConvertPictureToSrgb(ImgKitCopy(child->picture, "", ""), child->metadata.icc);
    // A size set beforehand wins, and the size found here is kept for later calls. Without a
    // screen 1024 x 768 is used.
    if (!screen_.isValid()) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        screen_ = screen ? screen->size() : QSize(1024, 768);
    }
    setGeometry(0, 0, screen_.width(), screen_.height());
    const int w = picture_.Width(), h = picture_.Height(), sw = screen_.width(), sh = screen_.height();
    int dw = w, dh = h;
    // Only reduces; a picture that fits is shown at 100 %. The side that exceeds the screen by the
    // larger ratio decides: 4000 x 3000 on 1920 x 1080 compares 2777 (height) with 2083 (width),
    // so the height becomes 1080 and the width 1440. The products are 64-bit because side times
    // side can exceed an int.
    if (w > sw || h > sh) {
        if (static_cast<long long>(h) * 1000 / sh < static_cast<long long>(w) * 1000 / sw) {
            dw = sw;
            dh = static_cast<int>(static_cast<long long>(sw) * h / w);
        } else {
            dh = sh;
            dw = static_cast<int>(static_cast<long long>(sh) * w / h);
        }
    }
    scale_ = static_cast<double>(dw) / w;
    // Centres the picture. A very long, thin one can round to 0 on its short side, so each side is
    // at least 1.
    shown_ = QRect((sw - dw) / 2, (sh - dh) / 2, std::max(1, dw), std::max(1, dh));
    QImage image;
    if (CopyToImage(picture_, image))
        Image->setPixmap(
            QPixmap::fromImage(image.scaled(shown_.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    Image->setGeometry(shown_);
    CutPanel->move(sw - CutPanel->width() - 8, 8);
    WaitPanel->move((sw - WaitPanel->width()) / 2, (sh - WaitPanel->height()) / 2);
    // Starts with the whole picture as the cut. It comes last because ShowCut needs the new
    // scale_.
    SpeedButton1Click();
}

// Every change of the cut passes here, so a cut never reaches beyond the picture. An empty
// rectangle whose corner is inside becomes a single pixel.
void TKabegamiForm::SetCut(const QRect& cut)
{
    if (!picture_) return;
    const QRect whole(0, 0, picture_.Width(), picture_.Height());
    cut_ = cut.normalized().intersected(whole);
    if (cut_.isEmpty()) cut_ = QRect(cut.normalized().topLeft(), QSize(1, 1)).intersected(whole);
    ShowCut();
}

// Sorts x and y separately, so a drag in any direction works. QRect built from two points includes
// both: (5,5) and (2,9) give x 2 to 5 and y 5 to 9, a cut of 4 x 5.
void TKabegamiForm::SetCutCorners(QPoint a, QPoint b)
{
    SetCut(QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y()))));
}

void TKabegamiForm::ShowCut()
{
    // right() and bottom() are the last pixels inside: a cut 640 wide from x0 = 0 shows x1 = 639.
    const int values[6] = {cut_.left(), cut_.top(), cut_.right(), cut_.bottom(), cut_.width(), cut_.height()};
    for (int i = 0; i < 6; ++i) StaticText[i]->setText(QString::number(values[i]));
    // Picture pixels to display pixels, at least 2 each way so that a tiny cut still has a visible
    // frame.
    const QRect display(static_cast<int>(cut_.left() * scale_), static_cast<int>(cut_.top() * scale_),
                        std::max(2, static_cast<int>(cut_.width() * scale_)),
                        std::max(2, static_cast<int>(cut_.height() * scale_)));
    CutShape->setGeometry(display);
    CutShape->show();
}

// setChecked does not emit clicked, so the drag mode is switched off here by hand.
void TKabegamiForm::SpeedButton1Click()
{
    SpeedButton2->setChecked(false);
    dragMode_ = false;
    if (picture_) SetCut(QRect(0, 0, picture_.Width(), picture_.Height()));
}

void TKabegamiForm::SpeedButton2Click()
{
    dragMode_ = SpeedButton2->isChecked();
}

// A preset that runs over the edge is clipped, not moved: 640 x 480 from (1500, 100) in a 1920 x
// 1080 picture leaves 420 x 480.
void TKabegamiForm::PresetClick(int width, int height)
{
    // The preset's size in picture pixels from the cut's present top left corner.
    SetCut(QRect(cut_.topLeft(), QSize(width, height)));
}

// The inverse of the scaling in ShowCut. On a reduced picture neighbouring display pixels skip
// picture pixels: at a scale of 0.5, 100 gives 200 and 101 gives 202. Points outside the picture
// are left for SetCut to clip.
QPoint TKabegamiForm::ToPicture(QPoint display) const
{
    return {static_cast<int>(display.x() / scale_), static_cast<int>(display.y() / scale_)};
}

bool TKabegamiForm::eventFilter(QObject* watched, QEvent* event)
{
    // Null for events other than mouse events, which then go on to the base class.
    auto* mouse = dynamic_cast<QMouseEvent*>(event);
    if (watched == CutPanelTab && mouse) {
        // Remembers where the title was grabbed. Positions are relative to the title, which moves
        // with the panel, so each move shifts the panel by just the difference: grabbed at x = 10
        // and now at 14 means 4 to the right.
        if (event->type() == QEvent::MouseButtonPress) panelGrab_ = mouse->position().toPoint();
        if (event->type() == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton))
            CutPanel->move(CutPanel->pos() + mouse->position().toPoint() - panelGrab_);
        return false;
    }
    if (watched == Image && mouse && dragMode_) {
        const QPoint at = ToPicture(mouse->position().toPoint());
        if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
            dragging_ = true;
            dragStart_ = at;
            SetCut(QRect(at, QSize(1, 1)));
        } else if (event->type() == QEvent::MouseMove && dragging_) {
            // Always measured from the fixed start point, so the cut can shrink again or turn over
            // to the other side.
            SetCutCorners(dragStart_, at);
        } else if (event->type() == QEvent::MouseButtonRelease && dragging_) {
            dragging_ = false;
            SetCutCorners(dragStart_, at);
        }
        // In drag mode the picture label gets no mouse events itself, whichever button is used.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool TKabegamiForm::TargetClick(int target)
{
    if (!picture_ || CutShape->isHidden()) return false; // only while the rectangle is shown
    WaitPanel->show();
    WaitPanel->raise();
    // Painted at once, since the work below keeps the event loop from running.
    WaitPanel->repaint();
    // Hides the panel on every way out of the function, the early returns included.
    struct HideWait {
        QFrame* panel;
        ~HideWait() { panel->hide(); }
    } hide{WaitPanel};
    // The corners as the value texts show them, in order.
    int x0 = StaticText[0]->text().toInt(), y0 = StaticText[1]->text().toInt();
    int x1 = StaticText[2]->text().toInt(), y1 = StaticText[3]->text().toInt();
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    ImageBlock cut =
        ImgKitRectCut(ImgKitCopy(picture_, "", ""), "Kumirona", QT_TRANSLATE_NOOP("Kit", "画像切取中"), x0, y0, x1, y1);
    // The corners are inclusive, so 0 to 639 must give a width of 640; a cut of another size is
    // refused.
    if (!cut || cut.Width() != x1 - x0 + 1 || cut.Height() != y1 - y0 + 1) {
        ShowMessage(this, tr("切取りに失敗しました"), kCaption);
        return false;
    }
    const int cutBits = DepthOf(cut);
    // Wallpapers keep their size and are reduced only for a palette display: a 24-bit cut on an
    // 8-bit display, and a cut above 4 bits on a 4-bit one.
    if (target <= 1) {
        const int display = DisplayBits();
        const int fixed = Settings().WallPaperPalette == 1 ? 0 : 1;
        if (display == 8 && cutBits == 24)
            cut = ImgKitConvertColor(std::move(cut), 8, fixed, 1, "Kumirona", QT_TRANSLATE_NOOP("Kit", "減色中"));
        else if (display == 4 && cutBits > 4)
            cut = ImgKitConvertColor(std::move(cut), 4, fixed, 1, "Kumirona", QT_TRANSLATE_NOOP("Kit", "減色中"));
        return wallpaper_commands::SetWallpaper(this, cut, target == 1, {});
    }
    // The order matters: palette cuts go up to 24 bits, then the size changes, and the reduction
    // to 8 bits comes last so that it works on the final pixels. The cut's proportions are not
    // kept: 640 x 480 is also asked to become 320 x 400.
    if (cutBits < 24) cut = ImgKitConvertColor(std::move(cut), 24, 0, 1, "", "");
    cut = ImgKitImageSize(std::move(cut), "Kumirona", QT_TRANSLATE_NOOP("Kit", "画像変換中"), 320, 400);
    cut = ImgKitConvertColor(std::move(cut), 8, Settings().StartScreenPalette == 1 ? 0 : 1, 1, "Kumirona",
                             QT_TRANSLATE_NOOP("Kit", "減色中"));
    // Targets 2 to 4 become screens 0 to 2, the same index as in kScreenNames.
    const std::string file = ScreenFile(target - 2);
    // The size and depth are tested before the save in the same condition, so a result in another
    // format is never written to the file.
    if (cut.Width() != 320 || cut.Height() != 400 || cut.BitCount() != 8 ||
        !ImgKitBmpFileSave(file, cut, "Kumirona", QT_TRANSLATE_NOOP("Kit", "画像保存中"), 0)) {
        ShowError(this, tr("ファイルを保存できません"));
        return false;
    }
    ShowMessage(this, tr("%1を %2 に保存しました").arg(tr(kScreenNames[target - 2]), QString::fromStdString(file)),
                kCaption);
    return true;
}

void TKabegamiForm::CutButtonClick()
{
    WaitPanel->hide();
    reject();
}
