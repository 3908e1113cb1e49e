/*
 * Works out a new picture size from a width, a height or a percentage and scales the picture to it
 * at OK. Typing in one field recomputes the others from the original size w0_ x h0_, not from each
 * other's earlier results, so rounding does not build up. Those writes go through SetField, whose
 * updating_ flag keeps the handlers from answering one another. OK reads width and height alone;
 * the percentage is only a way of filling them.
 */
#include "adjust/TResizeForm.h"

#include <algorithm>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "adjust/resize.h"
#include "widgets/RadioGroup.h"
#include "app/TMDIChild.h"
#include "app/message_box.h"

namespace {

QLabel* Text(QWidget* parent, const QString& text, int x, int y, int w)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(x, y, w, 22);
    return label;
}

QLineEdit* Field(QWidget* parent, const char* name, int x, int y)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(x, y, 80, 24);
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

// Whole numbers as typed; anything else counts as 0.
int FieldInt(const QLineEdit* edit)
{
    bool ok = false;
    const int v = edit->text().trimmed().toInt(&ok);
    return ok ? v : 0;
}

} // namespace

TResizeForm::TResizeForm(QWidget* parent) : ToolForm(parent)
{
    setObjectName(QStringLiteral("ResizeForm"));
    setFixedSize(328, 232);
    SetComparable(false); // no preview is shown

    GroupBox1 = new QGroupBox(tr("簡易設定"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 8, 312, 56);
    Text(GroupBox1, tr("拡大・縮小率"), 12, 22, 100);
    Edit3 = Field(GroupBox1, "Edit3", 120, 21);
    Text(GroupBox1, tr("％"), 206, 22, 30);

    GroupBox2 = new QGroupBox(tr("詳細設定"), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    GroupBox2->setGeometry(8, 72, 312, 112);
    Text(GroupBox2, tr("横"), 12, 26, 24);
    Edit1 = Field(GroupBox2, "Edit1", 36, 25);
    Text(GroupBox2, tr("ﾋﾟｸｾﾙ"), 122, 26, 50);
    Text(GroupBox2, tr("縦"), 12, 64, 24);
    Edit2 = Field(GroupBox2, "Edit2", 36, 63);
    Text(GroupBox2, tr("ﾋﾟｸｾﾙ"), 122, 64, 50);
    RadioGroup = new ::RadioGroup(tr("縦横比率"), {tr("比率固定"), tr("任意比率")}, GroupBox2);
    RadioGroup->setObjectName(QStringLiteral("RadioGroup"));
    RadioGroup->setGeometry(184, 16, 120, 84);

    CreateOkCancel();
    bOK->setGeometry(152, 194, 76, 28);
    bCancel->setGeometry(236, 194, 84, 28);

    // The radio group gets no handler: its state is read when a field is next edited, so switching
    // it changes no number by itself.
    connect(Edit1, &QLineEdit::textChanged, this, &TResizeForm::Edit1Change);
    connect(Edit2, &QLineEdit::textChanged, this, &TResizeForm::Edit2Change);
    connect(Edit3, &QLineEdit::textChanged, this, &TResizeForm::Edit3Change);
    // Gives the window a caption even if no method is chosen later.
    SetMethod(0);
}

void TResizeForm::SetMethod(int method)
{
    method_ = method;
    // The captions are only marked for translation here and translated by tr below, when the title
    // is set. A method outside 0 to 2 gets the first caption, though method_ keeps the number.
    static const char* const kCaptions[3] = {QT_TRANSLATE_NOOP("TResizeForm", "拡大縮小"),
                                             QT_TRANSLATE_NOOP("TResizeForm", "高画質縮小（オーバーサンプリング法）"),
                                             QT_TRANSLATE_NOOP("TResizeForm", "高画質拡大（２次元線形補間法）")};
    setWindowTitle(tr(kCaptions[method_ >= 0 && method_ < 3 ? method_ : 0]));
}

void TResizeForm::Setup(TMDIChild* child)
{
    ToolForm::Setup(child);
    // The window has no preview of its own: nothing is drawn in the tool frame.
    SetShownPreview(ImageBlock());
    SetPreviewFrame(QPoint(-1000, -1000), 0);
    if (child && child->picture) {
        // Held at 1 or more, so that no ratio or percentage is taken from a zero side. Without a
        // picture the previous values stay.
        w0_ = std::max(1, child->picture.Width());
        h0_ = std::max(1, child->picture.Height());
    }
    RadioGroup->SetItemIndex(0);
    // Through SetField, since a plain setText would run the handlers and recompute the other
    // fields in the middle of the setup.
    SetField(Edit1, QString::number(w0_));
    SetField(Edit2, QString::number(h0_));
    SetField(Edit3, QStringLiteral("100"));
}

bool TResizeForm::RatioKept() const
{
    return RadioGroup->ItemIndex() == 0;
}

void TResizeForm::SetField(QLineEdit* edit, const QString& text)
{
    // textChanged is delivered inside setText, so the flag covers exactly that call. The old value
    // is put back instead of false, which keeps a nested use from ending the outer one early.
    const bool was = updating_;
    updating_ = true;
    edit->setText(text);
    updating_ = was;
}

void TResizeForm::Edit1Change()
{
    if (updating_) return;
    if (!RatioKept()) {
        // With a free ratio one percentage no longer describes both sides, so the field is
        // emptied.
        SetField(Edit3, QString());
        return;
    }
    bool ok = false;
    const int width = Edit1->text().trimmed().toInt(&ok);
    // An empty or unreadable field leaves the others as they are, so clearing it before typing a
    // new number does not wipe them.
    if (!ok) return;
    SetField(Edit2, QString::number(HeightForWidth(width, w0_, h0_)));
    SetField(Edit3, QString::fromStdString(PercentText(width, w0_)));
}

void TResizeForm::Edit2Change()
{
    if (updating_) return;
    if (!RatioKept()) {
        SetField(Edit3, QString());
        return;
    }
    bool ok = false;
    const int height = Edit2->text().trimmed().toInt(&ok);
    if (!ok) return;
    const int width = WidthForHeight(height, w0_, h0_);
    SetField(Edit1, QString::number(width));
    // Taken from the derived width, not the typed height, so the percentage refers to the width in
    // both handlers.
    SetField(Edit3, QString::fromStdString(PercentText(width, w0_)));
}

void TResizeForm::Edit3Change()
{
    if (updating_) return;
    bool ok = false;
    const double percent = Edit3->text().trimmed().toDouble(&ok);
    if (!ok) return;
    // A percentage applies to both sides alike, so typing one returns to the kept ratio. Fractions
    // such as 33.3 are accepted.
    RadioGroup->SetItemIndex(0);
    SetField(Edit1, QString::number(SideForPercent(percent, w0_)));
    SetField(Edit2, QString::number(SideForPercent(percent, h0_)));
}

void TResizeForm::bOKClick()
{
    const int width = FieldInt(Edit1), height = FieldInt(Edit2);
    // Empty, non-numeric and too large for int all arrive here as 0; the window then stays open
    // without a message.
    if (width <= 0 || height <= 0) return;
    if (!ResizeAllowed(width, height)) {
        // The refusal says where the limit is, so the user can pick a size that works.
        ShowMessage(this,
                    tr("画像サイズが大きすぎます（横×縦 %1万ピクセルまで）")
                        .arg(static_cast<qlonglong>(kResizeMaxPixels / 10000)),
                    kAppTitle, QMessageBox::Ok);
        return;
    }
    ApplyOptions options;
    if (method_ == 0) {
        options.openWait = false; // the kit shows its own progress
    } else {
        // The progress range follows the new height, not the old one.
        options.maximum = ResizeSteps(height);
        options.alwaysOpenWait = true;
        options.waitText = tr("拡大縮小処理中");
    }
    const int method = method_;
    // The lambda holds width, height and method by reference, so it has to run before this
    // function returns.
    ApplyKit(
        [&](ImageBlock& picture, Progress& progress) {
            // The old picture is given up to ResizePicture; an empty result makes the lambda
            // return false.
            picture = ResizePicture(std::move(picture), method, width, height, progress);
            return static_cast<bool>(picture);
        },
        options);
    accept();
}
