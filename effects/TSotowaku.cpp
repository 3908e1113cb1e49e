/*
 * Asks for the width and colour of a frame, shows the resulting picture size while the user types,
 * and builds the framed picture on OK. The constructor creates and connects the controls; Prepare
 * then binds the picture window and fills the controls from remembered or declared values. Edits
 * and mode changes run SizeChange, which takes the numbers from Widths and lets OuterFrameSize
 * decide whether OK is enabled. Button1Click repeats that check, then hands the work to ApplyKit
 * together with SaveMemory as the callback for remembering the settings.
 */
#include "effects/TSotowaku.h"

#include <algorithm>
#include <initializer_list>

#include <string_view>

#include <QCoreApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/TMDIChild.h"
#include "services/dialog_memory.h"
#include "app/param_controls.h"
#include "widgets/colour_choice.h"

namespace {

// Text that toInt rejects gives 0: an empty box, "1.5" or a number too large for int. " 12 " gives
// 12, and negative numbers come through unchanged, so no range is checked here.
int WidthOf(const QLineEdit* edit)
{
    bool ok = false;
    const int v = edit->text().trimmed().toInt(&ok);
    return ok ? v : 0;
}

QLabel* MakeLabel(QWidget* parent, const QString& text, int x, int y, int w)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(x, y, w, 22);
    return label;
}

// Labels in front of edit boxes get the width their longest text needs, at least the designed
// one; returns how much wider they became, by which the boxes after them move right.
int Widen(std::initializer_list<QLabel*> labels, int designed)
{
    // With a designed width of 24 and a longest hint of 40, the labels all become 40 wide and 16
    // is returned; when every text fits, the result is 0 and the designed layout stands.
    int needed = designed;
    for (const QLabel* label : labels) needed = std::max(needed, label->sizeHint().width());
    for (QLabel* label : labels) label->resize(needed, label->height());
    return needed - designed;
}

QLineEdit* MakeEdit(QWidget* parent, const char* name, int x, int y)
{
    auto* edit = new QLineEdit(QStringLiteral("0"), parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(x, y, 60, 22);
    // A free function has no tr(), so the translation context is spelled out and has to stay equal
    // to the class name for the unit text to be found among the window's other strings.
    MakeLabel(parent, QCoreApplication::translate("TSotowaku", "ピクセル"), x + 64, y, 52);
    return edit;
}

QLabel* MakeDisplay(QWidget* parent, const char* name, int x, int y)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(x, y, 70, 22);
    return label;
}

} // namespace

TSotowaku::TSotowaku(QWidget* parent) : ToolForm(parent)
{
    setObjectName(QStringLiteral("Sotowaku"));
    setWindowTitle(tr("外枠作成"));
    SetUsesPreview(false);
    setFixedSize(420, 330);

    RadioButton1 = new QRadioButton(tr("上下左右に同じ幅の外枠を作成する"), this);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1->setGeometry(12, 8, 396, 22);
    QLabel* widthLabel = MakeLabel(this, tr("外枠の幅"), 36, 34, 70);
    // The box starts at 110 while the caption fits into 70 pixels; a caption needing 90 moves it
    // to 130.
    Edit1 = MakeEdit(this, "Edit1", 110 + Widen({widthLabel}, 70), 34);

    RadioButton2 = new QRadioButton(tr("上下左右の外枠の幅を別々に指定する"), this);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton2->setGeometry(12, 66, 396, 22);
    QLabel* top = MakeLabel(this, tr("上"), 36, 92, 24);
    QLabel* bottom = MakeLabel(this, tr("下"), 216, 92, 24);
    QLabel* left = MakeLabel(this, tr("左"), 36, 120, 24);
    QLabel* right = MakeLabel(this, tr("右"), 216, 120, 24);
    // The four side labels share one width so that both columns stay aligned. The right-hand boxes
    // move by twice the growth because a label widened in each column before them: with grow 10,
    // the left boxes start at 70, the right labels at 226 and the right boxes at 260.
    const int grow = Widen({top, bottom, left, right}, 24);
    bottom->move(216 + grow, 92);
    right->move(216 + grow, 120);
    Edit2 = MakeEdit(this, "Edit2", 60 + grow, 92);
    Edit3 = MakeEdit(this, "Edit3", 240 + 2 * grow, 92);
    Edit4 = MakeEdit(this, "Edit4", 60 + grow, 120);
    Edit5 = MakeEdit(this, "Edit5", 240 + 2 * grow, 120);
    auto* choice = new QButtonGroup(this);
    choice->addButton(RadioButton1);
    choice->addButton(RadioButton2);
    RadioButton1->setChecked(true);

    SpeedButton1 = new QPushButton(tr("外枠の色を指定"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setAutoDefault(false);
    SpeedButton1->setGeometry(12, 156, 150, 26);
    StaticText1 = new QLabel(this);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->setFrameShape(QFrame::Box);
    StaticText1->setGeometry(172, 156, 60, 26);

    MakeLabel(this, tr("現在の画像の大きさ"), 12, 194, 140);
    MakeLabel(this, tr("横"), 160, 194, 20);
    StaticText2 = MakeDisplay(this, "StaticText2", 182, 194);
    MakeLabel(this, tr("縦"), 260, 194, 20);
    StaticText3 = MakeDisplay(this, "StaticText3", 282, 194);
    MakeLabel(this, tr("処理後の大きさ"), 12, 222, 140);
    MakeLabel(this, tr("横"), 160, 222, 20);
    StaticText4 = MakeDisplay(this, "StaticText4", 182, 222);
    MakeLabel(this, tr("縦"), 260, 222, 20);
    StaticText5 = MakeDisplay(this, "StaticText5", 282, 222);

    Button1 = new QPushButton(tr("ＯＫ"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(tr("キャンセル"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    for (QPushButton* b : {Button1, Button2}) b->setAutoDefault(false);
    Button1->setGeometry(220, 288, 90, 28);
    Button2->setGeometry(318, 288, 90, 28);

    // Connected only after the controls exist and have their first values; otherwise setChecked
    // above could run SizeChange while Button1 and the size labels are still unset pointers.
    connect(Button1, &QPushButton::clicked, this, &TSotowaku::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TSotowaku::Button2Click);
    connect(SpeedButton1, &QPushButton::clicked, this, &TSotowaku::SpeedButton1Click);
    for (QRadioButton* b : {RadioButton1, RadioButton2})
        connect(b, &QRadioButton::toggled, this, &TSotowaku::SizeChange);
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5})
        connect(e, &QLineEdit::textChanged, this, &TSotowaku::SizeChange);
    SetColour(colour_);
}

void TSotowaku::Prepare(TMDIChild* child)
{
    // The call must be qualified: this class's own Setup forwards to Prepare, so a plain
    // Setup(child) would recurse without end.
    ToolForm::Setup(child);
    CResumeDialog memory;
    bool separate = false;
    // Edit1..Edit5 hold the widths in this order.
    constexpr std::string_view kKeys[5] = {"width", "top", "bottom", "left", "right"};
    QString texts[5];
    for (int i = 0; i < 5; ++i) texts[i] = QString::number(FirstPosition(DeclaredParam("outer-frame", kKeys[i])));
    const ParamDecl& colourParam = DeclaredParam("outer-frame", "colour");
    std::uint32_t colour = static_cast<std::uint32_t>(FirstPosition(colourParam));
    // A result of 0 means the stored settings were found. Items are read by the index at which
    // SaveMemory added them: the mode at 0, the five texts at 1 to 5, the colour at 6.
    if (memory.Load("Border") == 0) {
        separate = memory.GetInt(0, 0, 1) == 1;
        for (int i = 0; i < 5; ++i) texts[i] = QString::fromStdString(memory.GetString(i + 1));
        colour = static_cast<std::uint32_t>(RememberedPosition(memory, 6, colourParam));
        if (memory.Failed()) {
            separate = false;
            colour = static_cast<std::uint32_t>(FirstPosition(colourParam));
        }
    }
    QLineEdit* edits[5] = {Edit1, Edit2, Edit3, Edit4, Edit5};
    for (int i = 0; i < 5; ++i) edits[i]->setText(texts[i]);
    (separate ? RadioButton2 : RadioButton1)->setChecked(true);
    SetColour(colour);
    if (child && child->picture) {
        StaticText2->setText(QString::number(child->picture.Width()));
        StaticText3->setText(QString::number(child->picture.Height()));
    }
    // Needed even though the setters above can trigger it: setting an unchanged text or radio
    // state emits no signal, yet another picture with the same widths still needs new result
    // sizes.
    SizeChange();
}

// The mode decides which boxes count; those of the other mode keep their text but are ignored.
// With 10 in Edit1 the single-width mode gives {10, 10, 10, 10}; otherwise the order is top,
// bottom, left, right, as in Edit2 to Edit5.
FrameWidths TSotowaku::Widths() const
{
    if (RadioButton1->isChecked()) {
        const int n = WidthOf(Edit1);
        return {n, n, n, n};
    }
    return {WidthOf(Edit2), WidthOf(Edit3), WidthOf(Edit4), WidthOf(Edit5)};
}

void TSotowaku::SizeChange()
{
    const bool one = RadioButton1->isChecked();
    Edit1->setEnabled(one);
    for (QLineEdit* e : {Edit2, Edit3, Edit4, Edit5}) e->setEnabled(!one);
    TMDIChild* child = ImageWindow();
    // Without a picture there is nothing to measure, so the result labels and the state of OK stay
    // as they were.
    if (!child || !child->picture) return;
    // Two typed widths of 2000000000 already add up to more than an int holds, so the sizes are
    // 64-bit.
    std::int64_t w = 0, h = 0;
    const bool allowed = OuterFrameSize(child->picture.Width(), child->picture.Height(), Widths(), w, h);
    StaticText4->setText(QString::number(w));
    StaticText5->setText(QString::number(h));
    Button1->setEnabled(allowed);
}

void TSotowaku::SetColour(std::uint32_t colour)
{
    // The mask keeps the low 24 bits, so 0xFF102030 becomes 0x102030 and the cast to int in
    // SaveMemory cannot turn negative. Changing the colour through this method keeps the field and
    // the swatch in step.
    colour_ = colour & 0xFFFFFF;
    PaintSwatch(*StaticText1, colour_);
}

void TSotowaku::SpeedButton1Click()
{
    // The chooser works on a copy, so colour_ and the swatch stay unchanged when it returns false.
    std::uint32_t colour = colour_;
    if (ChooseColour(this, colour)) SetColour(colour);
}

// The order of these calls is the storage format that Prepare reads by index; an item inserted in
// the middle would shift those after it. The boxes of both modes are stored, so the unused widths
// survive too.
void TSotowaku::SaveMemory()
{
    CResumeDialog memory;
    memory.AddInt(RadioButton2->isChecked() ? 1 : 0);
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5}) memory.AddString(e->text().toStdString());
    memory.AddInt(static_cast<int>(colour_));
    memory.Save("Border");
}

// A disabled OK button does not protect this method, since bOKClick calls it directly; the picture
// and the size are therefore checked again here.
void TSotowaku::Button1Click()
{
    TMDIChild* child = ImageWindow();
    if (!child || !child->picture) return;
    const FrameWidths widths = Widths();
    std::int64_t w = 0, h = 0;
    // The size the window shows must be one the picture can have: nothing is done otherwise.
    if (!OuterFrameSize(child->picture.Width(), child->picture.Height(), widths, w, h)) return;
    ApplyOptions options;
    // Only a height that passed the check above reaches this narrowing to int.
    options.maximum = static_cast<int>(h);
    options.remember = [this] { SaveMemory(); };
    // Widths and colour are read before the run, so the callback below touches no control. It
    // captures these locals by reference and must not be called after this method returns.
    const std::uint32_t colour = colour_;
    ApplyKit(
        [&](ImageBlock& picture, Progress& progress) {
            ImageBlock framed = OuterFrame(picture, widths, colour, progress);
            if (!framed) return false; // out of memory: the picture stays
            picture = std::move(framed);
            return true;
        },
        options);
}

void TSotowaku::Button2Click()
{
    reject();
}
