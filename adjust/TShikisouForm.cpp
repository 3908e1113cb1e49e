/*
 * Rotates the picture's hue by the sum of a coarse and a fine slider and shows the turn on a
 * colour wheel. The reduced source_ is kept unrotated, and each change rotates a fresh copy of it,
 * so successive moves do not add up. A slider change rebuilds that preview, then moves the
 * lettered markers and writes the angle, while the dots stay where the colours started. The
 * preview comes from the image window's own preview image and is fetched again when that changes.
 * OK rotates the picture itself by the same angle.
 */
#include "adjust/TShikisouForm.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

#include "adjust/HueCircle.h"
#include "widgets/PreviewFrame.h"
#include "app/TMDIChild.h"
#include "app/param_controls.h"
#include "core/TMDIB.h"
#include "imagekit/imgkit.h"

namespace {

QLabel* MakeMarker(QWidget* parent, const char* name, const QString& text, const QColor& colour)
{
    auto* marker = new QLabel(text, parent);
    marker->setObjectName(QString::fromLatin1(name));
    marker->resize(16, 16);
    marker->setAlignment(Qt::AlignCenter);
    QFont bold = marker->font();
    bold.setBold(true);
    marker->setFont(bold);
    // The rim letters sit half over the window's background, so they get a box of their own.
    marker->setStyleSheet(
        QStringLiteral("QLabel { color: %1; background: white; border: 1px solid %1; }").arg(colour.name()));
    // Lets mouse events through to whatever lies under the marker.
    marker->setAttribute(Qt::WA_TransparentForMouseEvents);
    return marker;
}

// Where a colour started: an unlettered dot, so that each of R, G and B is named once, by its
// lettered marker on the rim.
QLabel* MakeOrigin(QWidget* parent, const char* name, const QColor& colour)
{
    auto* marker = new QLabel(parent);
    marker->setObjectName(QString::fromLatin1(name));
    marker->resize(16, 16);
    marker->setAlignment(Qt::AlignCenter);
    QPixmap dot(8, 8);
    // A new QPixmap has undefined contents, so it is cleared before the dot is drawn.
    dot.fill(Qt::transparent);
    {
        QPainter painter(&dot);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::white, 1));
        painter.setBrush(colour);
        // The inset of 0.5 leaves room for half the pen's width: the circle's outer edge runs from
        // 0 to 8 and is not cut off.
        painter.drawEllipse(QRectF(0.5, 0.5, 7, 7));
    }
    marker->setPixmap(dot);
    marker->setStyleSheet(QStringLiteral("QLabel { background: transparent; }"));
    marker->setAttribute(Qt::WA_TransparentForMouseEvents);
    return marker;
}

QLabel* MakeText(QWidget* parent, const QString& text, const QRect& geometry, Qt::Alignment align = Qt::AlignLeft)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(geometry);
    label->setAlignment(align | Qt::AlignVCenter);
    return label;
}

} // namespace

TShikisouForm::TShikisouForm(QWidget* parent) : ToolForm(parent)
{
    setObjectName(QStringLiteral("ShikisouForm"));
    setWindowTitle(tr("色相補正"));
    setFixedSize(272, 256);
    SetUsesPreview(false);
    SetFollowsArea(true); // its square is the image window's preview image reduced
    previewFrame = new PreviewFrame(this, QStringLiteral("Shape1"), QPoint(164, 8), 100);
    Shape1 = previewFrame;

    // Sibling widgets made later lie on top, so the wheel comes first, then the dots, then the
    // letters.
    Circle = new HueCircle(this, QRect(36, 16, 100, 100));
    const QColor red(200, 0, 0), green(0, 140, 0), blue(0, 0, 220);
    RO = MakeOrigin(this, "RO", red);
    GO = MakeOrigin(this, "GO", green);
    BO = MakeOrigin(this, "BO", blue);
    RC = MakeMarker(this, "RC", tr("Ｒ"), red);
    GC = MakeMarker(this, "GC", tr("Ｇ"), green);
    BC = MakeMarker(this, "BC", tr("Ｂ"), blue);

    MakeText(this, tr("補正"), QRect(8, 136, 40, 20));
    TrackBar = new QSlider(Qt::Horizontal, this);
    TrackBar->setObjectName(QStringLiteral("TrackBar"));
    TrackBar->setGeometry(48, 132, 216, 28);
    ConfigureSlider(TrackBar, DeclaredParam("hue", "degrees"));
    TrackBar->setValue(FirstPosition(DeclaredParam("hue", "degrees")));
    TrackBar->setTickPosition(QSlider::TicksBelow);
    TrackBar->setTickInterval(30);
    TrackBar->setPageStep(30);
    MakeText(this, QStringLiteral("-180"), QRect(48, 158, 40, 14));
    MakeText(this, QStringLiteral("0"), QRect(136, 158, 40, 14), Qt::AlignHCenter);
    MakeText(this, QStringLiteral("180"), QRect(224, 158, 40, 14), Qt::AlignRight);

    MakeText(this, tr("微調整"), QRect(8, 184, 40, 20));
    TrackBarB = new QSlider(Qt::Horizontal, this);
    TrackBarB->setObjectName(QStringLiteral("TrackBarB"));
    TrackBarB->setGeometry(48, 180, 140, 28);
    // Added to the coarse slider, so the total can pass the ends of its scale: 180 and 10 make
    // 190.
    TrackBarB->setRange(-10, 10);
    TrackBarB->setTickPosition(QSlider::TicksBelow);
    TrackBarB->setTickInterval(5);
    TrackBarB->setPageStep(5);
    StaticText1 = new QLabel(this);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->setGeometry(196, 184, 68, 20);
    StaticText1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    StaticText1->setFrameShape(QFrame::Panel);
    StaticText1->setFrameShadow(QFrame::Sunken);

    CreateOkCancel();
    bOK->setGeometry(8, 222, 76, 26);
    bCancel->setGeometry(98, 222, 76, 26);
    bReset = new QPushButton(tr("リセット"), this);
    bReset->setObjectName(QStringLiteral("bReset"));
    bReset->setGeometry(188, 222, 76, 26);
    bReset->setAutoDefault(false);

    connect(TrackBar, &QSlider::valueChanged, this, &TShikisouForm::TrackBarChange);
    connect(TrackBarB, &QSlider::valueChanged, this, &TShikisouForm::TrackBarChange);
    connect(bReset, &QPushButton::clicked, this, &TShikisouForm::bResetClick);
}

void TShikisouForm::Setup(TMDIChild* child)
{
    // Holds back TrackBarChange until the source, the preview and the markers are in place.
    setupDone_ = false;
    ToolForm::Setup(child);
    if (child) {
        source_ = FitPreviewToFrame(child->previewImage, previewFrame->Side());
        // The frame gets a copy, because source_ must stay as the starting point of later
        // rebuilds.
        previewFrame->SetPreview(ImgKitCopy(source_, "", ""), PictureProfile());
    }
    SetUpComparison();
    const QPointF centre = Circle->Centre();
    const double r = Circle->Radius();
    const double angles[] = {0.0, kWheelThird, kWheelTwoThirds};
    QLabel* fixed[] = {RO, GO, BO};
    QLabel* moving[] = {RC, GC, BC};
    for (int i = 0; i < 3; ++i) {
        // The dots sit at 0.7 of the radius and the letters on the rim, so a letter at its
        // starting angle does not cover its dot.
        fixed[i]->move(WheelMarkerPosition(angles[i], 0.7 * r, centre, fixed[i]->size()));
        moving[i]->move(WheelMarkerPosition(angles[i], r, centre, moving[i]->size()));
    }
    ShowWrappedAngle();
    setupDone_ = true;
}

int TShikisouForm::Angle() const
{
    return TrackBar->value() + TrackBarB->value();
}

const ImageBlock& TShikisouForm::Preview() const
{
    return previewFrame->Preview();
}

void TShikisouForm::OwnPreviewSourceChanged()
{
    if (!ImageWindow()) return;
    // Fetched again before the rebuild, which would otherwise rotate the old image; the slider
    // positions still apply to the new one.
    source_ = FitPreviewToFrame(ImageWindow()->previewImage, previewFrame->Side());
    RebuildPreview();
}

void TShikisouForm::RebuildPreview()
{
    ImageBlock work = ImgKitCopy(source_, "", "");
    if (!work) return;
    {
        TMDIB dib(work);
        dib.RotateHue(Angle());
    }
    previewFrame->SetPreview(std::move(work), PictureProfile());
    // Comes after SetPreview, since the comparison takes its image and rectangle from what the
    // frame now shows.
    PlaceComparison();
}

QImage TShikisouForm::ComparedAfter()
{
    return previewFrame->ShownImage();
}

QRect TShikisouForm::ComparedRect() const
{
    const ImageBlock& shown = previewFrame->Preview();
    // Position and size come from the preview itself, so a picture that does not fill the square
    // is compared only where it is visible; with no preview the rectangle is empty.
    return shown ? QRect(previewFrame->PreviewPosition(), QSize(shown.Width(), shown.Height())) : QRect();
}

void TShikisouForm::MoveMarkers()
{
    // The 360 is added because % keeps the sign of its left side: -30 becomes 330 and -190 becomes
    // 170, while 190 stays 190. The result is then turned into radians, the unit of the wheel
    // constants.
    const double a = ((Angle() + 360) % 360) * kWheelPi / 180;
    const QPointF centre = Circle->Centre();
    const double r = Circle->Radius();
    RC->move(WheelMarkerPosition(a, r, centre, RC->size()));
    GC->move(WheelMarkerPosition(a + kWheelThird, r, centre, GC->size()));
    BC->move(WheelMarkerPosition(a + kWheelTwoThirds, r, centre, BC->size()));
}

void TShikisouForm::ShowWrappedAngle()
{
    // Written as 0 to 359, so -30 reads 330; TrackBarChange writes the signed angle instead.
    StaticText1->setText(QString::number((Angle() + 360) % 360));
}

void TShikisouForm::TrackBarChange()
{
    if (!setupDone_) return;
    RebuildPreview();
    MoveMarkers();
    StaticText1->setText(QString::number(Angle()));
}

void TShikisouForm::bResetClick()
{
    for (QSlider* s : {TrackBar, TrackBarB}) {
        // Without the block the first slider's reset would already rebuild the preview with the
        // second one still in its old place; the call after the loop does it once for both.
        const QSignalBlocker quiet(s);
        s->setValue(0);
    }
    TrackBarChange();
    ShowWrappedAngle();
}

void TShikisouForm::bOKClick()
{
    const int angle = Angle();
    // The signed angle is passed unwrapped, just as RebuildPreview does, so the picture gets the
    // turn the preview showed.
    ApplyTmdib([angle](TMDIB& work, Progress& progress) { return work.RotateHue(angle, progress); }, ApplyOptions{});
}
