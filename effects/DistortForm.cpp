/*
 * Runs a dialog that previews a mapping on a reduced copy of the picture and then applies it to
 * the full one. Setup builds the reduced source and loads the remembered values, and until it has
 * finished Refresh does nothing. Each Refresh maps again from the unchanged source into working_,
 * so successive control changes do not add up. OK hands the same subclass Map to ApplyKit, and
 * done releases the preview blocks.
 */
#include "effects/DistortForm.h"

#include <algorithm>

#include <QColorDialog>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

#include "app/TMDIChild.h"
#include "services/dialog_memory.h"
#include "widgets/image_transfer.h"
#include "imagekit/imgkit.h"

namespace {

// A copy of the picture in 24 bits, reduced so that its longer side is 100.
ImageBlock MakePreviewSource(const ImageBlock& picture)
{
    ImageBlock copy = ImgKitCopy(picture, "", "");
    if (!copy) return {};
    if (copy.BitCount() != 24) copy = ImgKitConvertColor(std::move(copy), 24, 0, 0, "", "");
    const int w = copy.Width(), h = copy.Height();
    // A very long, thin picture keeps at least one pixel across.
    const int pw = h < w ? 100 : std::max(1, w * 100 / h);
    // A 400 x 300 picture becomes 100 x 75 (300 * 100 / 400). For 2000 x 10 the integer division
    // gives 0, which is raised to 1. A square picture takes the other branch and becomes 100 x
    // 100.
    const int ph = h < w ? std::max(1, h * 100 / w) : 100;
    return ImgKitImageSize(std::move(copy), "", "", pw, ph);
}

// Red is in the lowest byte: 0x0080FF gives red 255, green 128 and blue 0. Bits above the third
// byte are ignored.
QColor FromColourValue(std::uint32_t c)
{
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

} // namespace

DistortForm::DistortForm(QWidget* parent) : ToolForm(parent)
{
    SetUsesPreview(false);
    Shape = new QFrame(this);
    Shape->setObjectName(QStringLiteral("Shape"));
    Shape->setFrameShape(QFrame::Box);
    Shape->setForegroundRole(QPalette::Dark);
    // One pixel larger than the preview area on each side, so the box line runs around the 150 x
    // 150 area and not over it.
    Shape->setGeometry(kShapeLeft - 1, kShapeTop - 1, kShapeSide + 2, kShapeSide + 2);
    Image = new QLabel(this);
    Image->setObjectName(QStringLiteral("Image"));
    Image->setGeometry(kShapeLeft, kShapeTop, kShapeSide, kShapeSide);

    auto* label = new QLabel(tr("背景色"), this);
    label->setObjectName(QStringLiteral("Label9"));
    // The row under the preview ends before the control column that starts at 172.
    label->setGeometry(8, 168, 40, 22);
    StaticText = new QLabel(this);
    StaticText->setObjectName(QStringLiteral("StaticText"));
    StaticText->setGeometry(48, 168, 32, 22);
    StaticText->setFrameShape(QFrame::Box);
    StaticText->setAutoFillBackground(true);
    SpeedButton = new QPushButton(tr("背景色指定"), this);
    SpeedButton->setObjectName(QStringLiteral("SpeedButton"));
    SpeedButton->setGeometry(84, 166, 84, 26);

    Button1 = new QPushButton(tr("ＯＫ"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(tr("キャンセル"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    for (QPushButton* b : {Button1, Button2, SpeedButton}) b->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, &DistortForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &DistortForm::Button2Click);
    connect(SpeedButton, &QPushButton::clicked, this, &DistortForm::SpeedButtonClick);
    ShowSwatch();
}

void DistortForm::Setup(TMDIChild* child)
{
    // While this is false Refresh returns at once, so controls that change during loading do not
    // each run the mapping. The single Refresh below draws the finished state.
    setupDone_ = false;
    ToolForm::Setup(child);
    if (child && child->picture) {
        previewSource_ = MakePreviewSource(child->picture);
        working_ = ImgKitCopy(previewSource_, "", "");
    }
    LoadMemory();
    setupDone_ = true;
    Refresh();
    SetUpComparison();
}

void DistortForm::LoadMemory()
{
    background_ = 0; // black when nothing is remembered; the controls keep their design values
    CResumeDialog memory;
    if (memory.Load(MemoryName()) == 0) {
        // A list that cannot be read back is ignored as a whole (the controls set nothing then).
        const std::uint32_t colour = static_cast<std::uint32_t>(memory.GetInt(0, 0, 0xFFFFFF));
        LoadControls(memory);
        // Failed is asked only after the subclass has read its last value, so a list that breaks
        // at a later position also leaves the background black.
        if (!memory.Failed()) background_ = colour;
    }
    ShowSwatch();
}

void DistortForm::ShowSwatch()
{
    QPalette p = StaticText->palette();
    p.setColor(QPalette::Window, FromColourValue(background_));
    StaticText->setPalette(p);
}

void DistortForm::SetBackgroundColour(std::uint32_t colour)
{
    // Only the three colour bytes are kept: 0xFF102030 becomes 0x102030.
    background_ = colour & 0xFFFFFF;
    ShowSwatch();
    Refresh();
}

void DistortForm::SpeedButtonClick()
{
    const QColor chosen = QColorDialog::getColor(FromColourValue(background_), this, tr("背景色"));
    // Cancelling the chooser yields an invalid colour; the background and the preview then stay as
    // they are.
    if (!chosen.isValid()) return;
    SetBackgroundColour(static_cast<std::uint32_t>(chosen.red()) | static_cast<std::uint32_t>(chosen.green()) << 8 |
                        static_cast<std::uint32_t>(chosen.blue()) << 16);
}

void DistortForm::Refresh()
{
    if (!setupDone_ || !previewSource_) return;
    working_ = Map(previewSource_, NoProgress());
    // An empty result leaves the previous pixmap, position and shownImage_ in place.
    if (!working_) return;
    // On a 256-colour display an 8-bit version is shown. The conversion is given a copy, so
    // working_ keeps its own depth, and if the conversion yields nothing working_ itself is shown.
    ImageBlock shown =
        ImgKitSystemPalette() == 256 ? ImgKitConvertColor(ImgKitCopy(working_, "", ""), 8, 1, 1, "", "") : ImageBlock{};
    QImage image;
    if (CopyToImage(shown ? shown : working_, image) && ImageWindow()) ShowInSrgb(image, ImageWindow()->metadata.icc);
    // The size is read from the result, since a mapping may return another size than its source. A
    // 100 x 75 result lies at x 8 + 25 = 33 and y 8 + 37 = 45.
    const int w = working_.Width(), h = working_.Height();
    Image->setGeometry(kShapeLeft + (kShapeSide - w) / 2, kShapeTop + (kShapeSide - h) / 2, w, h);
    Image->setPixmap(QPixmap::fromImage(image));
    // ComparedRect answers from this image and from Image's geometry, so both are set before the
    // comparison is placed.
    shownImage_ = image;
    PlaceComparison();
}

QRect DistortForm::ImageRect() const
{
    return Image->geometry();
}

void DistortForm::Button1Click()
{
    TMDIChild* child = ImageWindow();
    if (!child || !child->picture) return;
    ApplyOptions options;
    options.maximum = OutputRows(child->picture);
    options.remember = [this] {
        CResumeDialog memory;
        // The colour goes first and the subclass's values follow, matching LoadMemory, which reads
        // the colour at index 0.
        memory.AddInt(static_cast<int>(background_));
        SaveControls(memory);
        memory.Save(MemoryName());
    };
    ApplyKit(
        [this](ImageBlock& picture, Progress& progress) {
            ImageBlock mapped = Map(picture, progress);
            if (!mapped) return false; // out of memory: the picture stays
            picture = std::move(mapped);
            return true;
        },
        options);
}

void DistortForm::done(int result)
{
    Image->clear();
    ImgKitMemFree(working_);
    ImgKitMemFree(previewSource_);
    ToolForm::done(result);
}

MarkerShape::MarkerShape(QWidget* parent, bool circle, int penWidth)
    : QWidget(parent), circle_(circle), penWidth_(penWidth)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void MarkerShape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(QPen(Qt::yellow, penWidth_));
    // A pen is centred on its outline, so half its width falls outside. The inset rounds that half
    // up, 2 for a pen of 3, and keeps the stroke from being clipped at the widget's edge.
    const int inset = (penWidth_ + 1) / 2;
    const QRect r = rect().adjusted(inset, inset, -inset, -inset);
    if (circle_) painter.drawEllipse(r);
    else painter.drawRect(r);
}
