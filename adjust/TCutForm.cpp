/*
 * Works out a crop rectangle from the chosen mode, the two size fields and one of nine anchors,
 * outlines it on a thumbnail, and cuts it on OK. Every control handler ends in CalcRect, the one
 * place that writes rect_ and moves the outline. Setup must run first: it records the picture's
 * size, the thumbnail scale and the JPEG block grid that CalcRect uses. The fields can drive each
 * other in ratio mode, so code writes them through SetField, whose guard stops the change
 * handlers. CutImageWindow does the cut without needing this form's state.
 */
#include "adjust/TCutForm.h"

#include <algorithm>
#include <cstdint>
#include <functional>

#include <QButtonGroup>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include "widgets/RadioGroup.h"
#include "app/TMDIChild.h"
#include "app/command_host.h"
#include "services/lossless_save.h"
#include "services/settings_store.h"
#include "services/zoom_table.h"
#include "imagekit/imgkit.h"

namespace {

struct FixedSize {
    int width, height;
};
// Indexed directly by RadioGroup1's item, so the order must match the captions in the constructor.
constexpr FixedSize kFixedSizes[5] = {{640, 480}, {800, 600}, {1024, 768}, {1152, 864}, {1280, 1024}};

const QPoint kFrame(310, 10);
constexpr int kFrameSide = 200;

// A line edit that reports when it takes the focus.
class EnterEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    std::function<void()> onEnter;

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        // The base class handles the focus first; the callback may then rewrite the text. An unset
        // callback is skipped.
        QLineEdit::focusInEvent(event);
        if (onEnter) onEnter();
    }
};

// Text that is empty, not a number or too large for an int counts as 0, and surrounding spaces are
// ignored. A minus sign is accepted, so callers can get a negative value.
int FieldInt(const QLineEdit* edit)
{
    bool ok = false;
    const int v = edit->text().trimmed().toInt(&ok);
    return ok ? v : 0;
}

} // namespace

TCutForm::TCutForm(QWidget* parent) : ToolForm(parent)
{
    setObjectName(QStringLiteral("CutForm"));
    setWindowTitle(tr("画像の切り取り"));
    setFixedSize(520, 330);
    SetPreviewFrame(kFrame, kFrameSide);
    SetComparable(false); // the preview shows where the cut goes, always on the whole picture

    auto* modes = new QButtonGroup(this);
    const auto mode = [&](const char* name, const QString& text, int y) {
        auto* button = new QRadioButton(text, this);
        button->setObjectName(QString::fromLatin1(name));
        button->setGeometry(8, y, 140, 22);
        modes->addButton(button);
        return button;
    };
    RadioButton1 = mode("RadioButton1", tr("固定サイズ"), 8);
    RadioGroup1 = new ::RadioGroup(QString(),
                                   {tr("６４０Ｘ４８０"), tr("８００Ｘ６００"), tr("１０２４Ｘ７６８"),
                                    tr("１１５２Ｘ８６４"), tr("１２８０Ｘ１０２４")},
                                   this, 2);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->setGeometry(24, 30, 276, 84);
    RadioButton2 = mode("RadioButton2", tr("縦横比固定"), 120);
    RadioGroup2 = new ::RadioGroup(QString(), {tr("現在の比率"), tr("４：３"), tr("５：４")}, this, 3);
    RadioGroup2->setObjectName(QStringLiteral("RadioGroup2"));
    RadioGroup2->setGeometry(24, 142, 276, 40);
    RadioButton3 = mode("RadioButton3", tr("任意サイズ"), 188);

    auto* widthLabel = new QLabel(tr("横"), this);
    widthLabel->setGeometry(24, 216, 20, 22);
    auto* edit1 = new EnterEdit(this);
    edit1->onEnter = [this] { Edit1Enter(); };
    Edit1 = edit1;
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(44, 215, 64, 24);
    auto* heightLabel = new QLabel(tr("縦"), this);
    heightLabel->setGeometry(116, 216, 20, 22);
    auto* edit2 = new EnterEdit(this);
    edit2->onEnter = [this] { Edit2Enter(); };
    Edit2 = edit2;
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setGeometry(136, 215, 64, 24);

    auto* anchorLabel = new QLabel(tr("基準位置の指定"), this);
    anchorLabel->setGeometry(210, 190, 96, 22);
    auto* anchors = new QButtonGroup(this);
    static const char* const kArrows[9] = {"↖", "↑", "↗", "←", QT_TRANSLATE_NOOP("TCutForm", "・"), "→", "↙", "↓", "↘"};
    // Addresses of the members, so the loop below can create the buttons and store each in its own
    // field.
    QToolButton** buttons[9] = {&SpeedButton1, &SpeedButton2, &SpeedButton3, &SpeedButton4, &SpeedButton5,
                                &SpeedButton6, &SpeedButton7, &SpeedButton8, &SpeedButton9};
    for (int i = 0; i < 9; ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(QStringLiteral("SpeedButton%1").arg(i + 1));
        b->setText(tr(kArrows[i]));
        b->setCheckable(true);
        // Big enough to hit and to read the arrows.
        b->setGeometry(210 + (i % 3) * 32, 214 + (i / 3) * 32, 30, 30);
        // The id is the anchor number, 1 to 9 row by row, which idClicked hands to
        // SpeedButtonClick. For i = 5 the button is in column 2, row 1, at (274, 246), with id 6.
        anchors->addButton(b, i + 1);
        *buttons[i] = b;
    }
    anchors->setExclusive(true);

    Shape = new QFrame(this);
    Shape->setObjectName(QStringLiteral("Shape"));
    Shape->setFrameStyle(QFrame::Box | QFrame::Plain);
    Shape->setLineWidth(2);
    QPalette outline = Shape->palette();
    // A plain QFrame draws its line in the palette's WindowText colour, which makes the outline
    // red.
    outline.setColor(QPalette::WindowText, QColor(255, 0, 0));
    Shape->setPalette(outline);
    Shape->setAttribute(Qt::WA_TransparentForMouseEvents);

    GridNote = new QLabel(this);
    GridNote->setObjectName(QStringLiteral("GridNote"));
    GridNote->setGeometry(8, 246, 196, 44);
    GridNote->setWordWrap(true);
    GridNote->hide();

    CreateOkCancel();
    bOK->setGeometry(340, 292, 76, 28);
    bCancel->setGeometry(424, 292, 84, 28);

    connect(RadioButton1, &QRadioButton::clicked, this, &TCutForm::RadioButton1Click);
    connect(RadioButton2, &QRadioButton::clicked, this, &TCutForm::RadioButton2Click);
    connect(RadioButton3, &QRadioButton::clicked, this, &TCutForm::RadioButton3Click);
    connect(RadioGroup1, &::RadioGroup::Clicked, this, &TCutForm::RadioGroup1Click);
    connect(RadioGroup2, &::RadioGroup::Clicked, this, &TCutForm::RadioGroup2Click);
    connect(anchors, &QButtonGroup::idClicked, this, &TCutForm::SpeedButtonClick);
    connect(Edit1, &QLineEdit::textChanged, this, &TCutForm::Edit1Change);
    connect(Edit2, &QLineEdit::textChanged, this, &TCutForm::Edit2Change);
}

void TCutForm::Setup(TMDIChild* child)
{
    ToolForm::Setup(child);
    // Without a picture the values and controls from the previous setup stay as they are.
    if (!child || !child->picture) return;
    pictureWidth_ = child->picture.Width();
    pictureHeight_ = child->picture.Height();
    // The whole picture, also when the image window previews an area at actual size.
    const PreviewSize size = ThumbnailSize(pictureWidth_, pictureHeight_);
    // Scaling works on a copy, because the image window's own picture must keep its size.
    ImageBlock preview = ImgKitImageSize(ImgKitCopy(child->picture, "", ""), "", "", size.width, size.height);
    // Whole thousandths, rounded down: a picture 1600 wide shown 200 wide gives 125. If the
    // thumbnail could not be made, 1000 stands for one to one.
    scale_ = preview && pictureWidth_ > 0 ? preview.Width() * 1000 / pictureWidth_ : 1000;
    SetShownPreview(std::move(preview));
    SetPreviewFrame(kFrame, kFrameSide);

    // Back to "no grid" first, so that the grid of an earlier picture cannot shift the corner in
    // this one.
    gridX_ = gridY_ = 0;
    gridStepX_ = gridStepY_ = 1;
    JpegBlockGrid grid;
    if (CropBlockGrid(*child, grid)) {
        gridX_ = grid.originX;
        gridY_ = grid.originY;
        gridStepX_ = grid.stepX;
        gridStepY_ = grid.stepY;
        GridNote->setText(tr("JPEG のブロック境界 (%1 ピクセル) に合わせます").arg(std::max(grid.stepX, grid.stepY)));
        GridNote->show();
    } else {
        GridNote->hide();
    }

    RadioButton3->setChecked(true);
    RadioGroup1->SetItemIndex(0);
    RadioGroup2->SetItemIndex(0);
    RadioGroup1->setEnabled(false);
    RadioGroup2->setEnabled(false);
    EnableFixedSizes();
    // The sizes grow in both directions: when the smallest does not fit, none does.
    RadioButton1->setEnabled(FixedSizeFits(0));
    // Checking a button from code does not emit idClicked, so anchor_ and the pressed button are
    // set together here.
    anchor_ = 5;
    SpeedButton5->setChecked(true);
    // SetField suppresses the change handlers, so the rectangle is computed once, by the CalcRect
    // call at the end.
    SetField(Edit1, pictureWidth_);
    SetField(Edit2, pictureHeight_);
    CalcRect();
}

// A picture of exactly the fixed size still fits.
bool TCutForm::FixedSizeFits(int index) const
{
    return pictureWidth_ >= kFixedSizes[index].width && pictureHeight_ >= kFixedSizes[index].height;
}

void TCutForm::EnableFixedSizes()
{
    for (int i = 0; i < 5; ++i) RadioGroup1->SetItemEnabled(i, FixedSizeFits(i));
}

void TCutForm::RadioButton1Click()
{
    RadioGroup1->setEnabled(true);
    EnableFixedSizes();
    RadioGroup2->setEnabled(false);
    Edit1->setEnabled(false);
    Edit2->setEnabled(false);
    CalcRect();
}

void TCutForm::RadioButton2Click()
{
    RadioGroup1->setEnabled(false);
    RadioGroup2->setEnabled(true);
    Edit1->setEnabled(true);
    Edit2->setEnabled(true);
    CalcRect();
}

void TCutForm::RadioButton3Click()
{
    RadioGroup1->setEnabled(false);
    RadioGroup2->setEnabled(false);
    Edit1->setEnabled(true);
    Edit2->setEnabled(true);
    CalcRect();
}

void TCutForm::RadioGroup1Click()
{
    CalcRect();
}

void TCutForm::RadioGroup2Click()
{
    CalcRect();
}

void TCutForm::SpeedButtonClick(int anchor)
{
    anchor_ = anchor;
    CalcRect();
}

// Divisions round down: at 4:3 a width of 641 gives 480, and 480 converts back to 640. The
// picture's own ratio is multiplied in 64 bits, since the product of two sides may exceed an int;
// for 1600 x 1200 a width of 1000 gives 750. A picture width of 0 gives 0 instead of a division by
// zero.
int TCutForm::HeightFromWidth(int width) const
{
    switch (RadioGroup2->ItemIndex()) {
    case 1: return width * 3 / 4;
    case 2: return width * 4 / 5;
    default: return pictureWidth_ > 0 ? static_cast<int>(std::int64_t{width} * pictureHeight_ / pictureWidth_) : 0;
    }
}

int TCutForm::WidthFromHeight(int height) const
{
    switch (RadioGroup2->ItemIndex()) {
    case 1: return height * 4 / 3;
    case 2: return height * 5 / 4;
    default: return pictureHeight_ > 0 ? static_cast<int>(std::int64_t{height} * pictureWidth_ / pictureHeight_) : 0;
    }
}

// setText emits textChanged before it returns, so the flag covers exactly this write. In ratio
// mode the two fields would otherwise keep rewriting each other. Callers have to run CalcRect
// themselves.
void TCutForm::SetField(QLineEdit* edit, int value)
{
    // The change this write causes is the window's own, not the user's typing.
    guard_ = true;
    edit->setText(QString::number(value));
    guard_ = false;
}

void TCutForm::Edit1Change()
{
    if (guard_) return;
    int width = FieldInt(Edit1);
    // The width is limited before the height is derived from it: typing 2000 for a 1600 x 1200
    // picture at 4:3 gives 1600 and 1200.
    if (width > pictureWidth_) {
        width = pictureWidth_;
        SetField(Edit1, width);
    }
    if (RadioButton2->isChecked()) SetField(Edit2, HeightFromWidth(width));
    CalcRect();
}

void TCutForm::Edit2Change()
{
    if (guard_) return;
    int height = FieldInt(Edit2);
    // Same order as for the width: limit first, then derive the other side from the limited value.
    if (height > pictureHeight_) {
        height = pictureHeight_;
        SetField(Edit2, height);
    }
    if (RadioButton2->isChecked()) SetField(Edit1, WidthFromHeight(height));
    CalcRect();
}

void TCutForm::Edit1Enter()
{
    // Only ratio mode links the fields. There, entering the width recomputes it from the height,
    // which brings in a ratio chosen since the last edit.
    if (!RadioButton2->isChecked()) return;
    SetField(Edit1, WidthFromHeight(FieldInt(Edit2)));
    CalcRect();
}

void TCutForm::Edit2Enter()
{
    if (!RadioButton2->isChecked()) return;
    SetField(Edit2, HeightFromWidth(FieldInt(Edit1)));
    CalcRect();
}

// Takes the size from the fixed table or the fields, places it by the anchor, moves the corner to
// the block grid if there is one, and draws the outline from the result. Snapping comes after
// anchoring because it adjusts a corner that is already placed.
void TCutForm::CalcRect()
{
    int w = 0, h = 0;
    if (RadioButton1->isChecked()) {
        // The index is used on kFixedSizes right after this, so "nothing selected" must become a
        // valid item.
        if (RadioGroup1->ItemIndex() < 0) RadioGroup1->SetItemIndex(0);
        w = kFixedSizes[RadioGroup1->ItemIndex()].width;
        h = kFixedSizes[RadioGroup1->ItemIndex()].height;
    } else {
        w = FieldInt(Edit1);
        h = FieldInt(Edit2);
    }
    rect_ = AnchorCrop(pictureWidth_, pictureHeight_, w, h, anchor_);
    if (gridStepX_ > 1 || gridStepY_ > 1)
        rect_ = SnapCropCorner(rect_, pictureWidth_, pictureHeight_, gridX_, gridY_, gridStepX_, gridStepY_);
    const QPoint p = PreviewPosition();
    // Picture pixels become preview pixels: at scale 125 an x of 400 lands 50 to the right of the
    // preview's corner and a width of 640 becomes 81. The added pixel keeps a tiny crop visible,
    // as a width of 5 scales to 0.
    Shape->setGeometry(p.x() + rect_.x * scale_ / 1000, p.y() + rect_.y * scale_ / 1000, rect_.w * scale_ / 1000 + 1,
                       rect_.h * scale_ / 1000 + 1);
    Shape->raise();
}

void TCutForm::bOKClick()
{
    // Recomputed so that the cut uses the controls as they are now; an empty rectangle returns
    // before accept, which leaves the window open.
    CalcRect();
    const CropRect r = rect_;
    if (r.w <= 0 || r.h <= 0) return;
    CutImageWindow(*this, ImageWindow(), r);
    accept();
}

bool CropBlockGrid(const TMDIChild& child, JpegBlockGrid& grid)
{
    // The tests run left to right and stop at the first that fails, so the grid is requested only
    // when a lossless save applies. A step above 1 in one direction is enough. Use grid only when
    // the result is true.
    return Settings().JpegLossless != 0 && LosslessJpegApplies(child.losslessJpeg, child.picture) &&
           LosslessCropGrid(child.losslessJpeg, grid) && (grid.stepX > 1 || grid.stepY > 1);
}

bool CutImageWindow(QWidget& window, TMDIChild* child, const CropRect& r)
{
    if (!child || r.w <= 0 || r.h <= 0) return false;
    ApplyOptions options;
    options.openWait = false; // the kit shows its own progress
    // Closing is left to the caller; the crop window calls accept itself after the cut.
    options.closeWindow = false;
    const bool cut = ApplyToPicture(
        window, child,
        [&](ImageBlock& picture, Progress&) {
            picture = CutCropRect(std::move(picture), r);
            // Recorded only for a cut that produced a picture, with the rectangle in pixels of the
            // picture before the cut.
            if (picture) RecordLosslessCrop(child->losslessJpeg, {r.x, r.y, r.w, r.h}, picture);
            // The preview area starts again at the top-left corner of the smaller picture.
            child->areaLeft = 0;
            child->areaTop = 0;
            return static_cast<bool>(picture);
        },
        options);
    child->ScrollBox1->horizontalScrollBar()->setValue(0);
    child->ScrollBox1->verticalScrollBar()->setValue(0);
    // The window takes the smaller picture's size, as after a rotation or a resize.
    if (CommandHost* main = Host(); main && cut) main->FitImageWindow(child);
    return cut;
}
