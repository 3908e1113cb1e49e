/*
 * Runs the window that writes a line of text onto the active picture. Setup fills the font list
 * and makes background_, a 24-bit copy of the picture reduced to fit the panel if needed; changes
 * to the controls and drags then go through Redraw, which lays the text on a fresh copy of it. The
 * offset x_, y_ is counted in preview pixels. OK does not enlarge the preview but composes again
 * on the full-size picture, with text height and offset worked out for that size. Both paths share
 * TextOver, which keeps the result like the preview.
 */
#include "compose/TLetterInFormNew.h"

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QToolButton>

#include "widgets/PictureButton.h"
#include "app/TMDIChild.h"
#include "app/command_host.h"
#include "app/ToolForm.h"
#include "services/data_folder.h"
#include "app/enter_keys.h"
#include "app/help_opener.h"
#include "widgets/image_transfer.h"
#include "app/param_controls.h"
#include "compose/letter_layout.h"
#include "compose/text_render.h"
#include "core/TMDIB.h"
#include "core/dib_create.h"
#include "widgets/colour_choice.h"
#include "imagekit/imgkit.h"

namespace {

constexpr int kControlsWidth = 230;
constexpr int kJapaneseCharset = 128;

// The position in this list is what LetterSizeStep receives from the combo box, so the order
// carries meaning and must not change by itself. The standard size is at index 14. The marked
// entry is translated when the items are added.
const char* const kSizeItems[kLetterSizeSteps] = {
    "+500%", "+400%", "+300%", "+200%", "+100%",
    "+90%",  "+80%",  "+70%",  "+60%",  "+50%",
    "+40%",  "+30%",  "+20%",  "+10%",  QT_TRANSLATE_NOOP("TLetterInFormNew", "標準"),
    "-10%",  "-20%",  "-30%",  "-40%",  "-50%",
    "-60%",  "-70%",  "-80%",  "-90%"};

// Packs red into the lowest byte, as the other colour values here: red 255, green 128, blue 0
// gives 0x0080FF.
std::uint32_t ValueOf(const QColor& c)
{
    return std::uint32_t(c.red()) | (std::uint32_t(c.green()) << 8) | (std::uint32_t(c.blue()) << 16);
}

// The background of the mode samples: a sky-to-earth ramp.
ImageBlock MakeColourSampleBackground()
{
    // Three bytes a pixel. The formulas stay within a byte without clamping for this size: 230
    // down to 104, 160 up to 199 and 90 up to 195. A larger sample would need new factors.
    ImageBlock back = CreateBlankDib(40, 22, 3);
    if (!back) return back;
    for (int y = 0; y < 22; ++y) {
        std::uint8_t* row = back.PictureRow(y);
        for (int x = 0; x < 40; ++x) {
            row[3 * x] = static_cast<std::uint8_t>(230 - y * 6);
            row[3 * x + 1] = static_cast<std::uint8_t>(160 + x);
            row[3 * x + 2] = static_cast<std::uint8_t>(90 + y * 5);
        }
    }
    return back;
}

} // namespace

// Leaves out families starting with "@", which are the variants for vertical writing on Windows,
// and three system fonts, compared without regard to case.
QStringList JapaneseFontFamilies()
{
    QStringList list;
    for (const QString& family : QFontDatabase::families(QFontDatabase::Japanese)) {
        if (family.startsWith(QLatin1Char('@'))) continue;
        bool system = false;
        for (const char* name : {"SYSTEM", "FixedSys", "TERMINAL"})
            system = system || family.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
        if (!system) list << family;
    }
    return list;
}

TLetterInFormNew::TLetterInFormNew(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint)
{
    setObjectName(QStringLiteral("LetterInFormNew"));
    setWindowTitle(tr("文字入れ"));
    setModal(true);
    // The text starts in the desktop's own text colour, until SetTextColour replaces it.
    colour_ = ValueOf(QApplication::palette().color(QPalette::WindowText));

    auto* controls = new QWidget(this);
    controls->setObjectName(QStringLiteral("Panel1"));
    auto* grid = new QGridLayout(controls);
    Edit1 = new QLineEdit(controls);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // Japanese is typed through the desktop's input method (fcitx5, ibus).
    Edit1->setAttribute(Qt::WA_InputMethodEnabled);
    grid->addWidget(Edit1, 0, 0, 1, 2);
    cbFontName = new QComboBox(controls);
    cbFontName->setObjectName(QStringLiteral("cbFontName"));
    grid->addWidget(cbFontName, 1, 0, 1, 2);
    ComboBox1 = new QComboBox(controls);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    for (const char* item : kSizeItems) ComboBox1->addItem(tr(item));
    // Set before the combo box is connected, so it causes no redraw.
    ComboBox1->setCurrentIndex(FirstChoiceIndex(DeclaredParam("insert-text", "size")));
    grid->addWidget(ComboBox1, 2, 0, 1, 2);
    SpeedButton1 = new QToolButton(controls);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(tr("■ 文字色変更"));
    grid->addWidget(SpeedButton1, 3, 0, 1, 2);
    SpeedButton4 = new QToolButton(controls);
    SpeedButton4->setObjectName(QStringLiteral("SpeedButton4"));
    SpeedButton4->setText(tr("太字"));
    SpeedButton4->setCheckable(true);
    SpeedButton5 = new QToolButton(controls);
    SpeedButton5->setObjectName(QStringLiteral("SpeedButton5"));
    SpeedButton5->setText(tr("斜体"));
    SpeedButton5->setCheckable(true);
    grid->addWidget(SpeedButton4, 4, 0);
    grid->addWidget(SpeedButton5, 4, 1);
    const QString modes[] = {QStringLiteral("Normal"), tr("半透明"), tr("反転"), tr("色付反転"), tr("影付")};
    QRadioButton** buttons[] = {&RadioButton1, &RadioButton2, &RadioButton3, &RadioButton4, &RadioButton5};
    for (int m = 0; m < 5; ++m) {
        *buttons[m] = new QRadioButton(modes[m], controls);
        (*buttons[m])->setObjectName(QStringLiteral("RadioButton%1").arg(m + 1));
        // The sample picture beside each mode selects it too.
        auto* sample = new QLabel(controls);
        // Modes 0 to 4 get the names "Image4" to "Image8"; eventFilter works the mode out from the
        // number, so the two must change together.
        sample->setObjectName(QStringLiteral("Image%1").arg(m + 4));
        ImageBlock back = MakeColourSampleBackground();
        ImageBlock text = RenderInsertText(QStringLiteral("字"), {QStringLiteral("ＭＳ Ｐゴシック"), 14, true, false},
                                           0x2040C0, 0, 0, 100, 100);
        // Each sample is made by the same composing call as the real text, with its own mode and a
        // shadow of 1, so it shows the mode's actual effect.
        if (back && text) ComposeLetters(back, text, 6, 2, m, 1);
        QImage image;
        if (back && CopyToImage(back, image)) sample->setPixmap(QPixmap::fromImage(image));
        sample->installEventFilter(this);
        grid->addWidget(sample, 5 + m, 0);
        grid->addWidget(*buttons[m], 5 + m, 1);
        // A change of mode toggles two buttons, one off and one on; answering only the one turned
        // on gives a single redraw.
        connect(*buttons[m], &QRadioButton::toggled, this, [this](bool on) {
            if (on) Redraw();
        });
    }
    // This already calls Redraw, before PreviewImage exists. Redraw returns early because
    // background_ is still empty, so that check must stay first there.
    RadioButton1->setChecked(true);
    Image2 = new PictureButton(QStringLiteral("Image2"), QStringLiteral("OK"), tr("文字を画像に書き込む"),
                               QString::fromStdString(DataFolder()) + QStringLiteral("icons/Image2.svg"), controls);
    Image3 = new PictureButton(QStringLiteral("Image3"), tr("キャンセル"), tr("取り消す"),
                               QString::fromStdString(DataFolder()) + QStringLiteral("icons/Image3.svg"), controls);
    grid->addWidget(Image2, 10, 0);
    grid->addWidget(Image3, 10, 1);
    grid->setRowStretch(11, 1);
    // The dialog itself has no layout: the controls keep this fixed place, and LayoutPanels gives
    // the rest to Panel2.
    controls->setGeometry(0, 0, kControlsWidth, 600);

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setAutoFillBackground(true);
    QPalette grey = Panel2->palette();
    grey.setColor(QPalette::Window, Qt::gray);
    Panel2->setPalette(grey);
    PreviewImage = new QLabel(Panel2);
    PreviewImage->setObjectName(QStringLiteral("PreviewImage"));
    PreviewImage->setCursor(Qt::OpenHandCursor);
    PreviewImage->installEventFilter(this);

    connect(Edit1, &QLineEdit::textChanged, this, [this] { Redraw(); });
    connect(cbFontName, &QComboBox::currentIndexChanged, this, [this] { Redraw(); });
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { Redraw(); });
    connect(SpeedButton4, &QToolButton::toggled, this, [this] { Redraw(); });
    connect(SpeedButton5, &QToolButton::toggled, this, [this] { Redraw(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(Image2, &PictureButton::Clicked, this, [this] { bOKClick(); });
    connect(Image3, &PictureButton::Clicked, this, [this] { reject(); });
    MarkCancelButton(Image3);
    WatchEnterAndEscape(
        this, [this] { bOKClick(); }, [this] { reject(); });
    WatchHelpKey(this, {});
}

void TLetterInFormNew::Setup(TMDIChild* child)
{
    child_ = child;
    QStringList families = JapaneseFontFamilies();
    // Without this, clearing and filling the list would redraw at each change of the current
    // entry, before the new background is ready.
    cbFontName->blockSignals(true);
    cbFontName->clear();
    charsets_.clear();
    for (const QString& f : families) {
        cbFontName->addItem(f);
        // One entry for each family, so that charsets_ stays in step with the combo box.
        charsets_ << kJapaneseCharset;
    }
    // "ＭＳ Ｐゴシック" as its installed stand-in, else the first Japanese family.
    const int preferred = cbFontName->findText(ResolveFontFamily(QStringLiteral("ＭＳ Ｐゴシック")));
    // With no Japanese family at all the index is -1, and TextOver then returns the picture
    // without text.
    cbFontName->setCurrentIndex(preferred >= 0 ? preferred : (cbFontName->count() > 0 ? 0 : -1));
    cbFontName->blockSignals(false);

    // The window takes the main window's place and size, and is never smaller.
    if (CommandHost* main = Host()) {
        setMinimumSize(main->Frame()->size());
        setGeometry(main->Frame()->geometry());
    } else {
        resize(900, 640);
    }
    // Must come before the scale is worked out, which needs the panel's final size: Qt holds back
    // the resize event of a hidden window until it is shown.
    LayoutPanels();
    if (child_ && child_->picture) {
        // A 24-bit picture needs no conversion, so the block stays empty and source refers to the
        // child's picture directly instead of to a further copy.
        ImageBlock picture = child_->picture.BitCount() == 24
                                 ? ImageBlock()
                                 : ImgKitConvertColor(ImgKitCopy(child_->picture, "", ""), 24, 0, 0, "", "");
        const ImageBlock& source = picture ? picture : child_->picture;
        w_ = source.Width();
        h_ = source.Height();
        const int panelW = Panel2->width(), panelH = Panel2->height();
        if (w_ <= panelW && h_ <= panelH) {
            pw_ = w_;
            ph_ = h_;
            background_ = ImgKitCopy(source, "", "");
        } else {
            // The smaller ratio makes both sides fit: 4000 x 1500 in a panel of 1000 x 600 gives
            // 0.25 and a preview of 1000 x 375. The lower limit of 1 keeps a very thin picture
            // from vanishing.
            const double r = std::min(double(panelW) / w_, double(panelH) / h_);
            pw_ = std::max(1, int(w_ * r));
            ph_ = std::max(1, int(h_ * r));
            background_ = CreateBlankDib(pw_, ph_, 3);
            // If the reduction fails the background is dropped, and Redraw then does nothing
            // rather than show a blank picture.
            if (background_ && !ResampleAreaAverage(background_, source)) background_ = ImageBlock();
        }
    }
    x_ = y_ = 0;
    SetMode(FirstPosition(DeclaredParam("insert-text", "mode")));
    // Needed besides SetMode, which causes no redraw when the wanted mode is already checked.
    Redraw();
    Edit1->setFocus();
}

void TLetterInFormNew::LayoutPanels()
{
    // For a window of 900 x 640 the panel is 662 x 632. The lower limit of 50 keeps the size
    // positive in a very small window. Resizing only moves the preview; its scale stays as Setup
    // chose it.
    Panel2->setGeometry(kControlsWidth + 4, 4, std::max(50, width() - kControlsWidth - 8), std::max(50, height() - 8));
    CentrePreview();
}

void TLetterInFormNew::CentrePreview()
{
    PreviewImage->move((Panel2->width() - PreviewImage->width()) / 2, (Panel2->height() - PreviewImage->height()) / 2);
}

void TLetterInFormNew::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    LayoutPanels();
}

QRadioButton* TLetterInFormNew::ModeButton(int mode) const
{
    // The mode is the index here, and numbers out of range are brought to the nearest end, so the
    // result is a button for whatever number comes in.
    QRadioButton* buttons[] = {RadioButton1, RadioButton2, RadioButton3, RadioButton4, RadioButton5};
    return buttons[std::clamp(mode, 0, 4)];
}

int TLetterInFormNew::Mode() const
{
    for (int m = 0; m < 5; ++m)
        if (ModeButton(m)->isChecked()) return m;
    return kLetterNormal;
}

void TLetterInFormNew::SetMode(int mode)
{
    // Checking the button emits its toggled signal, which redraws; no extra call is needed after a
    // real change.
    ModeButton(mode)->setChecked(true);
}

void TLetterInFormNew::SetTextColour(std::uint32_t colour)
{
    colour_ = colour & 0xFFFFFF;
    QPalette p = SpeedButton1->palette();
    // The blue part needs no mask because colour_ was cut to 24 bits just above.
    p.setColor(QPalette::ButtonText, QColor(int(colour_ & 0xFF), int((colour_ >> 8) & 0xFF), int(colour_ >> 16)));
    SpeedButton1->setPalette(p);
    Redraw();
}

void TLetterInFormNew::SpeedButton1Click()
{
    std::uint32_t colour = colour_;
    if (ChooseColour(this, colour)) SetTextColour(colour);
}

// The offset is in preview pixels from the preview's top left corner, not in pixels of the full
// picture.
void TLetterInFormNew::SetTextOffset(QPoint offset)
{
    x_ = offset.x();
    y_ = offset.y();
    Redraw();
}

// Takes the height from the preview's shorter side. FullTextHeight does the same with the full
// picture's shorter side and passes the same flag, which tells whether the preview is unreduced;
// the two must stay alike for the result to match the preview.
int TLetterInFormNew::PreviewTextHeight() const
{
    const bool full = pw_ == w_ && ph_ == h_;
    return LetterTextHeight(std::min(pw_, ph_), LetterSizeStep(ComboBox1->currentIndex()), full);
}

int TLetterInFormNew::FullTextHeight() const
{
    const bool full = pw_ == w_ && ph_ == h_;
    return LetterTextHeight(std::min(w_, h_), LetterSizeStep(ComboBox1->currentIndex()), full);
}

LetterFont TLetterInFormNew::FontAt(int height) const
{
    // The size of 1 is only a placeholder: PointSizeForHeight needs the family and style first to
    // find the point size for the wanted height.
    LetterFont font{cbFontName->currentText(), 1, SpeedButton4->isChecked(), SpeedButton5->isChecked()};
    font.pointSize = PointSizeForHeight(font, height);
    return font;
}

ImageBlock TLetterInFormNew::TextOver(const ImageBlock& background, int height, int left, int top, int shadow) const
{
    ImageBlock result = ImgKitCopy(background, "", "");
    // Works on a copy, so the background can be used again for the next redraw. Without text or
    // font the plain copy is the result; an empty block means that the copy could not be made.
    if (!result || cbFontName->count() == 0 || Edit1->text().isEmpty()) return result;
    // Only the part of the text that can land on the picture (with its shadow) is drawn.
    const int bw = background.Width(), bh = background.Height();
    // Text coordinates of the picture's left and top edges, widened by the shadow. With left -50
    // and shadow 2, clipX is 48: the first 48 columns are skipped and the rest is laid at -50 + 48
    // = -2. With left 30, clipX is -32, nothing is skipped and the text stays at 30.
    const int clipX = -left - shadow, clipY = -top - shadow;
    const ImageBlock text =
        RenderInsertText(Edit1->text(), FontAt(height), colour_, clipX, clipY, bw + shadow, bh + shadow);
    if (text) ComposeLetters(result, text, left + std::max(clipX, 0), top + std::max(clipY, 0), Mode(), shadow);
    return result;
}

void TLetterInFormNew::Redraw()
{
    // Reached from the constructor and whenever Setup made no background.
    if (!background_) return;
    const int e = PreviewTextHeight();
    shown_ = TextOver(background_, e, x_, y_, ShadowOffset(e));
    QImage image;
    if (!shown_ || !CopyToImage(shown_, image)) return;
    // The child's colour profile plays a part only in the screen image; shown_ and the picture
    // made by OK are composed without it.
    if (child_) ShowInSrgb(image, child_->metadata.icc);
    PreviewImage->setPixmap(QPixmap::fromImage(image));
    PreviewImage->resize(image.size());
    CentrePreview();
}

void TLetterInFormNew::bOKClick()
{
    if (!child_ || !child_->picture) return;
    ApplyOptions options;
    // The steps reported below add up to this: 90 + 5 + 5.
    options.maximum = 100;
    options.alwaysOpenWait = true;
    options.waitText = tr("文字入れ中");
    // Short of memory: the picture stays, the snapshot goes again, and the window stays open
    // without a message.
    options.closeWindow = false;
    options.failureMessage = [] {};
    const bool done = ApplyToPicture(
        *this, child_,
        [this](ImageBlock& current, Progress& progress) {
            // Composes on a separate 24-bit copy and moves it into current only when finished, so
            // a failure on the way leaves current as it was.
            ImageBlock picture = current.BitCount() == 24
                                     ? ImgKitCopy(current, "", "")
                                     : ImgKitConvertColor(ImgKitCopy(current, "", ""), 24, 0, 0, "", "");
            const int o = FullTextHeight();
            ImageBlock composed = picture ? TextOver(picture, o, FullSizeOffset(x_, w_, pw_),
                                                     FullSizeOffset(y_, w_, pw_), ShadowOffset(o))
                                          : ImageBlock();
            progress.Step(90);
            if (!composed) return false;
            current = std::move(composed);
            progress.Step(5);
            progress.Step(5);
            return true;
        },
        options);
    // Closing is left to this line, since closeWindow is off: the window goes away only after the
    // text has been applied.
    if (done) accept();
}

void TLetterInFormNew::PreviewMouseDown(QMouseEvent* event)
{
    dragging_ = true;
    // Screen coordinates are used because the label may itself be moved while dragging, which
    // would shift positions relative to it.
    last_ = event->globalPosition().toPoint();
    PreviewImage->setCursor(Qt::ClosedHandCursor);
}

void TLetterInFormNew::PreviewMouseMove(QMouseEvent* event)
{
    if (!dragging_) return;
    const QPoint p = event->globalPosition().toPoint();
    // Adds only the way since the last event: from (100, 100) to (107, 96) changes the offset by
    // +7 and -4. last_ must then follow, or the same way would be added again.
    x_ += p.x() - last_.x();
    y_ += p.y() - last_.y();
    last_ = p;
    Redraw();
}

void TLetterInFormNew::PreviewMouseUp(QMouseEvent*)
{
    dragging_ = false;
    PreviewImage->setCursor(Qt::OpenHandCursor);
}

void TLetterInFormNew::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) reject();
    else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) bOKClick();
    else QDialog::keyPressEvent(event);
}

bool TLetterInFormNew::eventFilter(QObject* watched, QEvent* event)
{
    // The preview's mouse events are handled here and end here; its other events go on to the base
    // class.
    if (watched == PreviewImage) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: PreviewMouseDown(static_cast<QMouseEvent*>(event)); return true;
        case QEvent::MouseMove: PreviewMouseMove(static_cast<QMouseEvent*>(event)); return true;
        case QEvent::MouseButtonRelease: PreviewMouseUp(static_cast<QMouseEvent*>(event)); return true;
        default: break;
        }
    }
    if (event->type() == QEvent::MouseButtonPress && watched->objectName().startsWith(QLatin1String("Image"))) {
        // The number after "Image" less 4 is the mode: "Image6" gives 2. Names such as "Image2"
        // and "Image3" give negative numbers and are ignored by the range check.
        const int mode = watched->objectName().mid(5).toInt() - 4;
        if (mode >= 0 && mode < 5) SetMode(mode);
    }
    return QDialog::eventFilter(watched, event);
}
