/*
 * Offers a picture's current setting and four variations of it side by side, and lets a press on
 * one make it the new setting. The derived window keeps the value and defines it through
 * ApplyCandidate, Pick and ResetValue; this class keeps the reduced source_, the step slider and
 * the frames. Step changes, presses and resets all end in RebuildPreviews, which computes the five
 * changing squares from source_ again.
 */
#include "adjust/VariationForm.h"

#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include "widgets/PreviewFrame.h"
#include "app/TMDIChild.h"
#include "imagekit/imgkit.h"

namespace {

QLabel* MakeText(QWidget* parent, const QString& text, const QRect& geometry)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

VariationForm::VariationForm(QWidget* parent, const Layout& layout) : ToolForm(parent), stepStart_(layout.stepStart)
{
    SetUsesPreview(false);
    const int f = layout.side;
    const int column = f + 8;
    // Left edge of column i. With a side of 100 a column takes 108, so x gives 8, 116, 224 and
    // 332, and x(4) = 440 is the width of the window.
    auto x = [column](int i) { return 8 + i * column; };
    const int top = 24;
    const int bottom = top + f + 40;
    setFixedSize(8 + 4 * column, bottom + f + 30);

    sOrg = new PreviewFrame(this, QStringLiteral("sOrg"), QPoint(x(0), top), f);
    sCur = new PreviewFrame(this, QStringLiteral("sCur"), QPoint(x(1), top), f);
    MakeText(this, tr("オリジナル画像"), QRect(x(0), top - 20, f, 16));
    MakeText(this, tr("補正結果"), QRect(x(1), top - 20, f, 16));

    StaticText1 = new QLabel(tr("この４候補から選択"), this);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->setGeometry(x(0), top + f + 12, 4 * column - 8, 20);
    StaticText1->setAlignment(Qt::AlignCenter);
    StaticText1->setFrameShape(QFrame::Panel);
    StaticText1->setFrameShadow(QFrame::Sunken);

    PreviewFrame* candidates[4];
    static const char* const kNames[] = {"s1", "s2", "s3", "s4"};
    // Frame i here is candidate i + 1 in ApplyCandidate and Pick, where 0 is the current setting.
    for (int i = 0; i < 4; ++i) {
        candidates[i] = new PreviewFrame(this, QString::fromLatin1(kNames[i]), QPoint(x(i), bottom), f);
        candidates[i]->setCursor(Qt::PointingHandCursor);
        MakeText(this, layout.candidates[i], QRect(x(i), bottom + f + 4, f, 18));
    }
    s1 = candidates[0];
    s2 = candidates[1];
    s3 = candidates[2];
    s4 = candidates[3];

    // Step and buttons fill the top row beside the two fixed previews.
    const int left = x(2) + 8;
    // x(4) less the margin of 8. For a side of 100 the controls run from 232 to 432, and each of
    // the two lower buttons is (200 - 6) / 2 = 97 wide.
    const int right = x(4) - 8;
    MakeText(this, tr("補正幅"), QRect(left, top + 4, 48, 20));
    tbStep = new QSlider(Qt::Horizontal, this);
    tbStep->setObjectName(QStringLiteral("tbStep"));
    tbStep->setGeometry(left + 52, top, right - left - 52 - 30, 28);
    // The step as a number beside its slider, as every other window shows its values.
    stStep = new QLabel(this);
    stStep->setObjectName(QStringLiteral("stStep"));
    stStep->setGeometry(right - 26, top + 4, 26, 20);
    stStep->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(tbStep, &QSlider::valueChanged, stStep, [this](int v) { stStep->setText(QString::number(v)); });
    tbStep->setRange(1, layout.stepMaximum);
    tbStep->setPageStep(1);
    tbStep->setTickPosition(QSlider::TicksBelow);
    tbStep->setTickInterval(1);
    tbStep->setValue(layout.stepStart);
    // Written directly too, since setValue sends no signal when the range already left the slider
    // at that value.
    stStep->setText(QString::number(tbStep->value()));

    const int buttonWidth = (right - left - 6) / 2;
    const int buttonTop = top + f - 26;
    bReset = new QPushButton(tr("リセット"), this);
    bReset->setObjectName(QStringLiteral("bReset"));
    bReset->setGeometry(left, buttonTop - 32, buttonWidth, 26);
    CreateOkCancel();
    // OK first, then キャンセル, as in every other window.
    bOK->setGeometry(left, buttonTop, buttonWidth, 26);
    bCancel->setGeometry(left + buttonWidth + 6, buttonTop, buttonWidth, 26);
    bReset->setAutoDefault(false);

    // Connected after the step is set: a change during construction must not lead to
    // ApplyCandidate, which is pure virtual until the derived class exists.
    connect(tbStep, &QSlider::valueChanged, this, &VariationForm::tbStepChange);
    connect(s1, &PreviewFrame::Pressed, this, &VariationForm::s1MouseDown);
    connect(s2, &PreviewFrame::Pressed, this, &VariationForm::s2MouseDown);
    connect(s3, &PreviewFrame::Pressed, this, &VariationForm::s3MouseDown);
    connect(s4, &PreviewFrame::Pressed, this, &VariationForm::s4MouseDown);
    connect(bReset, &QPushButton::clicked, this, &VariationForm::bResetClick);
}

void VariationForm::Setup(TMDIChild* child)
{
    setupDone_ = false;
    ToolForm::Setup(child);
    if (child) {
        source_ = FitPreviewToFrame(child->previewImage, sOrg->Side());
        sOrg->SetPreview(ImgKitCopy(source_, "", ""), PictureProfile());
    }
    // setupDone_ is still false, so a change here rebuilds nothing and the previews are computed
    // once, below.
    tbStep->setValue(stepStart_);
    setupDone_ = true;
    RebuildPreviews();
}

void VariationForm::RebuildPreviews()
{
    if (!source_) return;
    // The position in this array is the candidate number handed to ApplyCandidate, so sCur has to
    // stay first.
    PreviewFrame* frames[] = {sCur, s1, s2, s3, s4};
    for (int i = 0; i < 5; ++i) {
        // A new copy for each square keeps one candidate's change out of the next. If a copy
        // fails, the remaining squares keep their old images.
        ImageBlock work = ImgKitCopy(source_, "", "");
        if (!work) return;
        ApplyCandidate(work, i);
        frames[i]->SetPreview(std::move(work), PictureProfile());
    }
    update();
}

void VariationForm::tbStepChange()
{
    if (setupDone_) RebuildPreviews();
}

void VariationForm::CandidateClick(int candidate)
{
    // Presses are ignored while Setup runs or the window is disabled.
    if (!setupDone_ || !isEnabled()) return;
    // Pick comes first: the rebuilt candidates are variations around the new setting.
    Pick(candidate);
    RebuildPreviews();
}

void VariationForm::bResetClick()
{
    // Only the value goes back; the step slider stays where the user put it.
    ResetValue();
    RebuildPreviews();
}
