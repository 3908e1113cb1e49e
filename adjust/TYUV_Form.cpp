/*
 * Balances brightness, blueness and redness through three percentage sliders, on a small preview
 * at once and on the picture with OK. Setup and OwnPreviewSourceChanged reduce the image window's
 * preview into source_, and RebuildPreview works on a new copy of it, so successive slider moves
 * do not add up. Offsets is the one place where the sliders become RGB offsets, which keeps the
 * preview and OK on the same values.
 */
#include "adjust/TYUV_Form.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

#include "widgets/PreviewFrame.h"
#include "app/TMDIChild.h"
#include "app/param_controls.h"
#include "imagekit/imgkit.h"

TYUV_Form::TYUV_Form(QWidget* parent) : ToolForm(parent)
{
    setObjectName(QStringLiteral("YUV_Form"));
    setWindowTitle(tr("ＹＵＶ補正"));
    setFixedSize(396, 168);
    SetUsesPreview(false);
    SetFollowsArea(true); // its square is the image window's preview image reduced
    previewFrame = new PreviewFrame(this, QStringLiteral("Shape1"), QPoint(288, 8), 100);
    Shape1 = previewFrame;

    struct Row {
        const char* slider;
        const char* value;
        const char* key;
        QString caption;
    };
    // The order matters: the index gives the vertical place (8, 48, 88) and, below the loop, which
    // of Y, U and V the slider becomes.
    const Row rows[] = {
        {"TrackBarY", "StaticText1", "y", tr("Ｙ（明るさ）")},
        {"TrackBarU", "StaticText2", "u", tr("Ｕ（青み）")},
        {"TrackBarV", "StaticText3", "v", tr("Ｖ（赤み）")},
    };
    QSlider* sliders[3];
    QLabel* values[3];
    for (int i = 0; i < 3; ++i) {
        const int y = 8 + i * 40;
        auto* caption = new QLabel(rows[i].caption, this);
        caption->setGeometry(8, y + 4, 84, 20);
        sliders[i] = new QSlider(Qt::Horizontal, this);
        sliders[i]->setObjectName(QString::fromLatin1(rows[i].slider));
        sliders[i]->setGeometry(92, y, 128, 28);
        const ParamDecl& param = DeclaredParam("yuv", rows[i].key);
        ConfigureSlider(sliders[i], param);
        sliders[i]->setTickPosition(QSlider::TicksBelow);
        sliders[i]->setTickInterval(10);
        sliders[i]->setPageStep(10);
        // Set before the signals are connected, so construction rebuilds no preview.
        sliders[i]->setValue(FirstPosition(param));
        values[i] = new QLabel(this);
        values[i]->setObjectName(QString::fromLatin1(rows[i].value));
        values[i]->setGeometry(224, y + 4, 56, 20);
        values[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        values[i]->setFrameShape(QFrame::Panel);
        values[i]->setFrameShadow(QFrame::Sunken);
    }
    TrackBarY = sliders[0];
    TrackBarU = sliders[1];
    TrackBarV = sliders[2];
    StaticText1 = values[0];
    StaticText2 = values[1];
    StaticText3 = values[2];

    CreateOkCancel();
    bOK->setGeometry(188, 132, 60, 26);
    bCancel->setGeometry(252, 132, 72, 26);
    bReset = new QPushButton(tr("リセット"), this);
    bReset->setObjectName(QStringLiteral("bReset"));
    bReset->setGeometry(328, 132, 60, 26);
    bReset->setAutoDefault(false);

    for (QSlider* s : sliders) connect(s, &QSlider::valueChanged, this, &TYUV_Form::TrackBarChange);
    connect(bReset, &QPushButton::clicked, this, &TYUV_Form::bResetClick);
}

void TYUV_Form::Setup(TMDIChild* child)
{
    setupDone_ = false;
    ToolForm::Setup(child);
    if (child) {
        source_ = FitPreviewToFrame(child->previewImage, previewFrame->Side());
        // The frame gets a copy because source_ must stay unchanged as the starting point of later
        // previews and as the "before" picture of the comparison.
        previewFrame->SetPreview(ImgKitCopy(source_, "", ""), PictureProfile());
    }
    SetUpComparison();
    ShowValues();
    setupDone_ = true;
}

const ImageBlock& TYUV_Form::Preview() const
{
    return previewFrame->Preview();
}

RgbOffsets TYUV_Form::Offsets() const
{
    return YuvOffsets(TrackBarY->value(), TrackBarU->value(), TrackBarV->value());
}

// The image window's preview has changed: the slider positions are kept and applied to the new
// image.
void TYUV_Form::OwnPreviewSourceChanged()
{
    if (!ImageWindow()) return;
    source_ = FitPreviewToFrame(ImageWindow()->previewImage, previewFrame->Side());
    RebuildPreview();
}

void TYUV_Form::RebuildPreview()
{
    ImageBlock work = ImgKitCopy(source_, "", "");
    // Without a copy the frame keeps the preview it has.
    if (!work) return;
    const RgbOffsets o = Offsets();
    ApplyRgbOffsets(work, o, true);
    previewFrame->SetPreview(std::move(work), PictureProfile());
    // After SetPreview, because ComparedRect takes its position and size from the preview now in
    // the frame.
    PlaceComparison();
}

QImage TYUV_Form::ComparedAfter()
{
    return previewFrame->ShownImage();
}

// Covers the reduced picture, not the whole frame: a preview of 100 x 75 gives a rectangle of that
// size. With no preview the rectangle is null.
QRect TYUV_Form::ComparedRect() const
{
    const ImageBlock& shown = previewFrame->Preview();
    return shown ? QRect(previewFrame->PreviewPosition(), QSize(shown.Width(), shown.Height())) : QRect();
}

void TYUV_Form::ShowValues()
{
    StaticText1->setText(QStringLiteral("%1 %").arg(TrackBarY->value()));
    StaticText2->setText(QStringLiteral("%1 %").arg(TrackBarU->value()));
    StaticText3->setText(QStringLiteral("%1 %").arg(TrackBarV->value()));
}

void TYUV_Form::TrackBarChange()
{
    if (!setupDone_) return;
    RebuildPreview();
    ShowValues();
}

void TYUV_Form::bResetClick()
{
    for (QSlider* s : {TrackBarY, TrackBarU, TrackBarV}) {
        // Silenced, since three sliders that move would otherwise rebuild the preview three times.
        // The call after the loop does it once, and also when all three were at 0 already.
        const QSignalBlocker quiet(s);
        s->setValue(0);
    }
    TrackBarChange();
}

void TYUV_Form::bOKClick()
{
    // Taken before the run and captured by value, so the work does not read the sliders.
    const RgbOffsets o = Offsets();
    ApplyOptions options;
    options.openWait = false;
    ApplyKit([o](ImageBlock& picture, Progress&) { return ApplyRgbOffsets(picture, o); }, options);
}
