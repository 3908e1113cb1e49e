/*
 * Runs the dialog that turns one line of text into a picture. Changes of text, margin, font or
 * colour end in DrawPreview, which renders afresh from the current field values, while the
 * anti-alias box is read only on OK. Button1Click renders the final picture separately, keeps it
 * in textImage_ for the caller, stores the settings and closes. FormShow reads those settings back
 * by position, so the two lists must keep the same order. Colours are held as one number with red
 * in the lowest byte, then green, then blue.
 */
#include "compose/TLetterForm.h"

#include <QCoreApplication>
#include <QCheckBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

#include "services/dialog_memory.h"
#include "app/enter_keys.h"
#include "app/help_opener.h"
#include "widgets/image_transfer.h"
#include "compose/text_render.h"
#include "widgets/colour_choice.h"

namespace {

// The function-local static is built on first use, so a chooser can be installed at any time, even
// during static initialisation elsewhere. The returned reference lets SetFontChooser replace the
// value that ChooseFont calls.
FontChooser& Chooser()
{
    static FontChooser chooser;
    return chooser;
}

// An installed chooser takes the place of the desktop dialog altogether. With the desktop dialog,
// font is written only on confirmation, so after a cancel the caller still has what it passed in.
bool ChooseFont(QWidget* parent, QFont& font)
{
    if (Chooser()) return Chooser()(parent, font);
    bool ok = false;
    // Scalable fonts only, as the chooser of the generator always offered.
    const QFont chosen = QFontDialog::getFont(&ok, font, parent, QString(), QFontDialog::ScalableFonts);
    if (ok) font = chosen;
    return ok;
}

// Text that is not a whole number, or is too large for an int, counts as 0: " 20 " gives 20, "12a"
// gives 0. The callers therefore apply their own lower limits.
int Decimal(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

// For display only; rendering uses the flags bold_ and italic_, not this text.
QString StyleText(bool bold, bool italic)
{
    if (bold && italic) return QCoreApplication::translate("TLetterForm", "<斜><太>");
    if (bold) return QCoreApplication::translate("TLetterForm", "<太>");
    if (italic) return QCoreApplication::translate("TLetterForm", "<斜>");
    return {};
}

// These labels are more than decoration: StaticText1 and StaticText2 are where the font family and
// size are kept, and CurrentFont reads them back from there.
QLabel* Display(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(120);
    return label;
}

QToolButton* Button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(caption);
    return b;
}

constexpr int kJapaneseCharset = 128;

} // namespace

// Hands back the previous chooser so that a caller can restore it afterwards. The moved-from value
// is overwritten at once, so its state in between does not matter.
FontChooser SetFontChooser(FontChooser chooser)
{
    FontChooser old = std::move(Chooser());
    Chooser() = std::move(chooser);
    return old;
}

TLetterForm::TLetterForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("LetterForm"));
    setWindowTitle(tr("文字画像の生成"));
    setModal(true);
    auto* grid = new QGridLayout(this);
    StaticText1 = Display(this, "StaticText1", QStringLiteral("ＭＳ Ｐゴシック"));
    StaticText2 = Display(this, "StaticText2", QStringLiteral("20"));
    StaticText3 = Display(this, "StaticText3", QString());
    StaticText4 = Display(this, "StaticText4", QString());
    StaticText5 = Display(this, "StaticText5", QString());
    SpeedButton1 = Button(this, "SpeedButton1", tr("フォント指定"));
    SpeedButton3 = Button(this, "SpeedButton3", tr("文字色指定"));
    SpeedButton2 = Button(this, "SpeedButton2", tr("背景色指定"));
    grid->addWidget(new QLabel(tr("フォント"), this), 0, 0);
    grid->addWidget(StaticText1, 0, 1);
    grid->addWidget(SpeedButton1, 0, 2, 3, 1);
    grid->addWidget(new QLabel(tr("文字大"), this), 1, 0);
    auto* size = new QHBoxLayout;
    size->addWidget(StaticText2);
    size->addWidget(new QLabel(tr("ポイント"), this));
    grid->addLayout(size, 1, 1);
    grid->addWidget(new QLabel(tr("効果"), this), 2, 0);
    grid->addWidget(StaticText3, 2, 1);
    grid->addWidget(new QLabel(tr("文字色"), this), 3, 0);
    grid->addWidget(StaticText4, 3, 1);
    grid->addWidget(SpeedButton3, 3, 2);
    grid->addWidget(new QLabel(tr("背景色"), this), 4, 0);
    grid->addWidget(StaticText5, 4, 1);
    grid->addWidget(SpeedButton2, 4, 2);
    Edit2 = new QLineEdit(QStringLiteral("10"), this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    // Four characters keep the margin at 9999 or less; Margin() deals with a minus sign or
    // letters.
    Edit2->setMaxLength(4);
    grid->addWidget(new QLabel(tr("余白部分"), this), 5, 0);
    grid->addWidget(Edit2, 5, 1);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    grid->addWidget(new QLabel(tr("生成文字列"), this), 6, 0);
    grid->addWidget(Edit1, 6, 1, 1, 2);
    CheckBox1 = new QCheckBox(tr("アンチエイリアス"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(true);
    grid->addWidget(CheckBox1, 7, 0, 1, 2);
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setMinimumSize(420, 120);
    // Made without a parent because setWidget hands the label to the scroll area, which then owns
    // it. The area does not resize its widget by itself, so DrawPreview has to set the label's
    // size.
    Image = new QLabel;
    Image->setObjectName(QStringLiteral("Image"));
    ScrollBox1->setWidget(Image);
    grid->addWidget(ScrollBox1, 8, 0, 1, 3);
    Button1 = new QPushButton(tr("ＯＫ"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(tr("キャンセル"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button1->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    grid->addLayout(buttons, 9, 0, 1, 3);

    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
    // Connected after the fields got their starting texts, so building the dialog renders nothing.
    connect(Edit1, &QLineEdit::textChanged, this, [this] { DrawPreview(); });
    connect(Edit2, &QLineEdit::textChanged, this, [this] { DrawPreview(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { reject(); });
    WatchEnterAndEscape(
        this, [this] { Button1Click(); }, [this] { reject(); });
    WatchHelpKey(this, {});
    PaintSwatch(*StaticText4, textColour_);
    PaintSwatch(*StaticText5, backColour_);
}

// Only the first showing loads the stored settings; showing the same dialog again keeps what the
// user has entered.
void TLetterForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!shown_) FormShow();
}

void TLetterForm::FormShow()
{
    // Set here rather than in showEvent, so that a direct call of FormShow also counts and a later
    // showing does not load over it.
    shown_ = true;
    CResumeDialog memory;
    // Zero means stored settings were found; otherwise the constructor's defaults stay.
    if (memory.Load("Letter") == 0) {
        const QString family = QString::fromStdString(memory.GetString(0));
        const QString size = QString::fromStdString(memory.GetString(1));
        const QString style = QString::fromStdString(memory.GetString(2));
        const int text = memory.GetInt(3);
        const int back = memory.GetInt(4);
        const QString margin = QString::fromStdString(memory.GetString(5));
        const QString line = QString::fromStdString(memory.GetString(6));
        const int antiAlias = memory.GetInt(7);
        memory.GetInt(8); // the character set: Japanese whatever was stored
        // The style code adds 1 for bold and 2 for italic, so 3 is both.
        const int code = memory.GetInt(9, 0, 3);
        if (!family.isEmpty()) StaticText1->setText(family);
        StaticText2->setText(size);
        StaticText3->setText(style);
        // The colours are set before the two edits because changing an edit's text redraws the
        // preview at once, and that drawing uses them.
        textColour_ = std::uint32_t(text) & 0xFFFFFF;
        backColour_ = std::uint32_t(back) & 0xFFFFFF;
        Edit2->setText(margin);
        Edit1->setText(line);
        CheckBox1->setChecked(antiAlias == 1);
        // Replaces the style text put in above, so the code, not the stored words, decides the
        // style.
        SetStyle(code == 1 || code == 3, code == 2 || code == 3);
    }
    PaintSwatch(*StaticText4, textColour_);
    PaintSwatch(*StaticText5, backColour_);
    // Needed even after the edits' own redraws: those come before the style is set, and do not
    // come at all when the stored texts equal the present ones.
    DrawPreview();
}

void TLetterForm::SetStyle(bool bold, bool italic)
{
    bold_ = bold;
    italic_ = italic;
    StaticText3->setText(StyleText(bold, italic));
}

// The size is held to 1..9999, so an unreadable size becomes 1 point and 12000 becomes 9999.
LetterFont TLetterForm::CurrentFont() const
{
    return {StaticText1->text(), std::max(1, std::min(Decimal(StaticText2->text()), 9999)), bold_, italic_};
}

// A negative or unreadable margin counts as 0, for instance "-5" or an edit emptied while typing.
int TLetterForm::Margin() const
{
    return std::max(0, Decimal(Edit2->text()));
}

void TLetterForm::ApplyFont(const QFont& font)
{
    StaticText1->setText(font.family());
    // Qt reports a point size of -1 for a font whose size was given in pixels; 20, the dialog's
    // starting size, is used then.
    StaticText2->setText(QString::number(font.pointSize() > 0 ? font.pointSize() : 20));
    const bool bold = font.bold(), italic = font.italic();
    // Only bold, italic and both are styles of their own here; underline and strike-out clear them.
    if (font.underline() || font.strikeOut()) SetStyle(false, false);
    else SetStyle(bold, italic);
    DrawPreview();
}

void TLetterForm::SpeedButton1Click()
{
    const LetterFont current = CurrentFont();
    // The chooser opens on the resolved family, but the label keeps its own name unless the user
    // confirms, as only ApplyFont writes it.
    QFont font(ResolveFontFamily(current.family), current.pointSize);
    font.setBold(current.bold);
    font.setItalic(current.italic);
    if (ChooseFont(this, font)) ApplyFont(font);
}

void TLetterForm::SpeedButton2Click()
{
    // The chooser works on a local copy, so cancelling leaves the background colour and its swatch
    // as they were.
    std::uint32_t colour = backColour_;
    if (!ChooseColour(this, colour)) return;
    backColour_ = colour & 0xFFFFFF;
    PaintSwatch(*StaticText5, backColour_);
    DrawPreview();
}

void TLetterForm::SpeedButton3Click()
{
    std::uint32_t colour = textColour_;
    if (!ChooseColour(this, colour)) return;
    textColour_ = colour & 0xFFFFFF;
    PaintSwatch(*StaticText4, textColour_);
    DrawPreview();
}

void TLetterForm::DrawPreview()
{
    const ImageBlock preview = RenderLetterPreview(Edit1->text(), CurrentFont(), Margin(), textColour_, backColour_);
    QImage image;
    // With nothing to show, the label is emptied and shrunk to one pixel so that no earlier
    // preview stays in the scroll area.
    if (!preview || !CopyToImage(preview, image)) {
        Image->clear();
        Image->resize(1, 1);
        return;
    }
    Image->setPixmap(QPixmap::fromImage(image));
    Image->resize(image.size());
}

// Splits the packed colours into their parts: 0x2040C0 gives red 192, green 64 and blue 32.
TextColours TLetterForm::Colours() const
{
    TextColours c;
    c.backRed = int(backColour_ & 0xFF);
    c.backGreen = int((backColour_ >> 8) & 0xFF);
    c.backBlue = int((backColour_ >> 16) & 0xFF);
    c.textRed = int(textColour_ & 0xFF);
    c.textGreen = int((textColour_ >> 8) & 0xFF);
    c.textBlue = int((textColour_ >> 16) & 0xFF);
    return c;
}

void TLetterForm::Button1Click()
{
    const bool antiAlias = CheckBox1->isChecked();
    textImage_ = RenderLetterImage(Edit1->text(), CurrentFont(), Margin(), textColour_, backColour_, antiAlias);
    // A picture beyond the caps (thousands of characters at a large size) is not made.
    if (!textImage_) return;
    antiAliased_ = antiAlias;
    CResumeDialog memory;
    // The position of each value is its key when loading: FormShow asks for 0 to 9 in this order,
    // so a new value belongs at the end.
    memory.AddString(StaticText1->text().toStdString());
    memory.AddString(StaticText2->text().toStdString());
    memory.AddString(StaticText3->text().toStdString());
    memory.AddInt(int(textColour_));
    memory.AddInt(int(backColour_));
    memory.AddString(Edit2->text().toStdString());
    memory.AddString(Edit1->text().toStdString());
    memory.AddInt(antiAlias ? 1 : 0);
    // FormShow reads this position and drops the value, but without it the style code would move
    // from 9 to 8.
    memory.AddInt(kJapaneseCharset);
    memory.AddInt((bold_ ? 1 : 0) + (italic_ ? 2 : 0));
    memory.Save("Letter");
    accept();
}
