/*
 * Stamps a date and a comment on a picture, with a live preview. Setup reduces the picture into
 * background_ and settles date_; after that a changed control runs Redraw, which stamps
 * background_ into a new block, shown_, for the label and the comparison. OK repeats the stamping
 * on the full picture with the same StampText and Style. The date travels as text: ShowDate writes
 * date_ into stDate and StampText reads it back from there, so a new date_ must be shown before a
 * redraw.
 */
#include "compose/TDateInForm.h"
#include "app/interface_texts.h"

#include <algorithm>
#include <cmath>
#include <new>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

#include "app/TMDIChild.h"
#include "widgets/image_transfer.h"
#include "app/message_box.h"
#include "app/named_widget.h"
#include "app/param_controls.h"
#include "compose/TDateSetForm.h"
#include "compose/date_stamp.h"
#include "print/photo_date.h"
#include "core/TMDIB.h"
#include "imagekit/imgkit.h"

namespace {

// Width of the column of controls; the black panel gets the rest. The control reaching furthest
// right, cbExifDate, ends at 8 + 228 = 236 and must stay inside it.
constexpr int kPanel1Width = 240;

// The Japanese window writes its dates one way, whatever the system's locale says; a translated
// one in its language's short form.
QString StampDateText(const QDate& date)
{
    return InterfaceDate(date, QStringLiteral("yyyy/MM/dd"));
}

} // namespace

// Start values are set before the signals are connected, so building the window does not run
// Redraw. The picture comes with Setup, which also replaces today's date.
TDateInForm::TDateInForm(QWidget* parent) : ToolForm(parent)
{
    setObjectName(QStringLiteral("DateInForm"));
    setWindowTitle(tr("日付入れ"));
    SetUsesPreview(false);
    Panel1 = Named(new QFrame(this), "Panel1");
    auto* dateLabel = new QLabel(tr("日付"), Panel1);
    dateLabel->setGeometry(8, 10, 60, 20);
    stDate = Named(new QLabel(Panel1), "stDate");
    stDate->setGeometry(8, 32, 150, 22);
    stDate->setFrameShape(QFrame::Panel);
    SpeedButton1 = Named(new QPushButton(tr("変更"), Panel1), "SpeedButton1");
    SpeedButton1->setGeometry(164, 30, 64, 26);
    auto* commentLabel = new QLabel(tr("コメント"), Panel1);
    commentLabel->setGeometry(8, 64, 100, 20);
    Edit1 = Named(new QLineEdit(Panel1), "Edit1");
    Edit1->setGeometry(8, 86, 220, 24);
    auto* fontLabel = new QLabel(tr("フォント"), Panel1);
    fontLabel->setGeometry(8, 118, 100, 20);
    cbFontName = Named(new QComboBox(Panel1), "cbFontName");
    cbFontName->setGeometry(8, 140, 220, 24);
    auto* sizeLabel = new QLabel(tr("文字の大きさ"), Panel1);
    sizeLabel->setGeometry(8, 172, 100, 20);
    ComboBox1 = Named(new QComboBox(Panel1), "ComboBox1");
    for (const char* item : kDateStampSizeItems) ComboBox1->addItem(tr(item));
    ComboBox1->setCurrentIndex(FirstChoiceIndex(DeclaredParam("date-stamp", "size")));
    ComboBox1->setGeometry(8, 194, 120, 24);
    auto* colourLabel = new QLabel(tr("文字色"), Panel1);
    colourLabel->setGeometry(8, 226, 100, 20);
    colours_ = new QButtonGroup(this);
    colours_->setExclusive(true);
    QToolButton** buttons[] = {&sbCol1, &sbCol2, &sbCol3, &sbCol4, &sbCol5};
    // The button's id in the group is its index into kDateStampColours, which ColourIndex later
    // reads back. A declared colour-index of 1 therefore checks buttons[0], whose id is 0.
    for (int i = 0; i < 5; ++i) {
        auto* b = new QToolButton(Panel1);
        b->setObjectName(QStringLiteral("sbCol%1").arg(i + 1));
        b->setText(QStringLiteral("■"));
        b->setCheckable(true);
        const StampColour& c = kDateStampColours[static_cast<std::size_t>(i)];
        b->setStyleSheet(QStringLiteral("color: rgb(%1, %2, %3);").arg(c.red).arg(c.green).arg(c.blue));
        b->setGeometry(8 + i * 34, 248, 30, 26);
        colours_->addButton(b, i);
        *buttons[i] = b;
    }
    // colour-index counts from 1.
    (*buttons[FirstPosition(DeclaredParam("date-stamp", "colour-index")) - 1])->setChecked(true);
    CheckBox1 = Named(new QCheckBox(tr("帯を入れる"), Panel1), "CheckBox1");
    CheckBox1->setGeometry(8, 284, 200, 22);
    CheckBox2 = Named(new QCheckBox(tr("半透明にする"), Panel1), "CheckBox2");
    CheckBox2->setGeometry(8, 310, 200, 22);
    CheckBox1->setChecked(FirstPosition(DeclaredParam("date-stamp", "band")) == 1);
    CheckBox2->setChecked(FirstPosition(DeclaredParam("date-stamp", "translucent")) == 1);
    cbExifDate = Named(new QCheckBox(tr("撮影日は写真の Exif から取る"), Panel1), "cbExifDate");
    cbExifDate->setGeometry(8, 336, 228, 22);
    Image2 = Named(new QPushButton(QStringLiteral("OK"), Panel1), "Image2");
    Image2->setGeometry(8, 376, 100, 32);
    Image3 = Named(new QPushButton(tr("キャンセル"), Panel1), "Image3");
    Image3->setGeometry(116, 376, 100, 32);

    Panel2 = Named(new QFrame(this), "Panel2");
    Panel2->setAutoFillBackground(true);
    QPalette black = Panel2->palette();
    black.setColor(QPalette::Window, Qt::black);
    Panel2->setPalette(black);
    PreviewImage = Named(new QLabel(Panel2), "PreviewImage");

    connect(SpeedButton1, &QPushButton::clicked, this, &TDateInForm::SpeedButton1Click);
    connect(Edit1, &QLineEdit::textChanged, this, &TDateInForm::Redraw);
    connect(cbFontName, &QComboBox::currentIndexChanged, this, &TDateInForm::Redraw);
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TDateInForm::Redraw);
    connect(colours_, &QButtonGroup::idClicked, this, &TDateInForm::Redraw);
    connect(CheckBox1, &QCheckBox::toggled, this, &TDateInForm::Redraw);
    connect(CheckBox2, &QCheckBox::toggled, this, &TDateInForm::Redraw);
    connect(cbExifDate, &QCheckBox::clicked, this, &TDateInForm::cbExifDateClick);
    connect(Image2, &QPushButton::clicked, this, &TDateInForm::bOKClick);
    connect(Image3, &QPushButton::clicked, this, &TDateInForm::bCancelClick);

    date_ = QDate::currentDate();
    ShowDate();
}

TDateInForm::~TDateInForm() = default;

// The order counts: the panels get their sizes before the picture is fitted to Panel2, and the
// shooting-date box is set before StartDate reads it. Redraw comes once picture, font and date are
// in place.
void TDateInForm::Setup(TMDIChild* child)
{
    ToolForm::Setup(child);
    // The window takes the main window's place and size and is never made smaller.
    QWidget* main = parentWidget() ? parentWidget()->window() : nullptr;
    if (main && main->width() >= 640 && main->height() >= 480) {
        setGeometry(main->geometry());
        setMinimumSize(main->size());
    } else {
        resize(940, 668);
    }
    Panel1->setGeometry(0, 0, kPanel1Width, height());
    Panel2->setGeometry(kPanel1Width, 0, width() - kPanel1Width, height());

    {
        // Clearing and filling the list changes the current index, which would run Redraw before
        // the new background_ exists.
        const QSignalBlocker block(cbFontName);
        cbFontName->clear();
        const QStringList families = TextToolFontFamilies();
        cbFontName->addItems(families);
        cbFontName->setCurrentIndex(static_cast<int>(families.indexOf(DefaultTextToolFamily(families))));
    }

    // Reset first, so that a picture that is missing or not 24-bit leaves no background and Redraw
    // clears the label.
    background_ = {};
    pw_ = ph_ = 0;
    if (child && child->picture && child->picture.BitCount() == 24) {
        const int w = child->picture.Width(), h = child->picture.Height();
        const int fw = Panel2->width(), fh = Panel2->height();
        if (w <= fw && h <= fh) {
            pw_ = w;
            ph_ = h;
            background_ = ImgKitCopy(child->picture, "", "");
        } else {
            // The smaller ratio keeps the whole picture visible: 1400 x 1000 in a 700 x 668 panel
            // gives min(0.5, 0.668) = 0.5, so 700 x 500. A very thin picture could truncate to 0,
            // hence the minimum of 1.
            const double r = std::min(static_cast<double>(fw) / w, static_cast<double>(fh) / h);
            pw_ = std::max(1, static_cast<int>(w * r));
            ph_ = std::max(1, static_cast<int>(h * r));
            background_ = NewDib(pw_, ph_, 24, 0);
            // A failed reduction gives no preview; OK does not depend on it, since it stamps the
            // full picture.
            if (background_ && !ResampleAreaAverage(background_, child->picture)) background_ = {};
        }
        PreviewImage->setGeometry((fw - pw_) / 2, (fh - ph_) / 2, pw_, ph_);
    }
    {
        const QSignalBlocker quiet(cbExifDate);
        cbExifDate->setChecked(UseExifShootingDate());
    }
    date_ = StartDate();
    ShowDate();
    Redraw();
    if (!cbCompare) {
        // Under the buttons, in the column of controls (which lies at the window's origin).
        SetUpComparison(QRect(8, 418, 220, 22));
        if (cbCompare) {
            // setParent hides the widget, so it has to be shown again.
            cbCompare->setParent(Panel1);
            cbCompare->show();
        }
    }
    PlaceComparison();
    Edit1->setFocus();
}

// Empty unless both the plain and the stamped preview exist, as the comparison needs the two;
// otherwise the label's area in this window's coordinates.
QRect TDateInForm::ComparedRect() const
{
    return background_ && shown_ ? QRect(PreviewImage->mapTo(this, QPoint(0, 0)), PreviewImage->size()) : QRect();
}

QDate TDateInForm::StartDate() const
{
    if (cbExifDate->isChecked() && ImageWindow())
        if (const std::optional<CalendarDate> taken = ExifShootingDate(ImageWindow()->metadata.exif))
            return QDate(taken->year, taken->month, taken->day);
    return QDate::currentDate();
}

// The new start date replaces one picked in the calendar. The option is handed over at the click,
// not at OK.
void TDateInForm::cbExifDateClick()
{
    SetUseExifShootingDate(cbExifDate->isChecked());
    date_ = StartDate();
    ShowDate();
    Redraw();
}

void TDateInForm::ShowDate()
{
    stDate->setText(StampDateText(date_));
}

// checkedId is -1 when no button is checked; that becomes 0, the first colour.
int TDateInForm::ColourIndex() const
{
    return std::max(0, colours_->checkedId());
}

QString TDateInForm::StampText() const
{
    return QString::fromStdString(DateStampText(Edit1->text().toStdString(), stDate->text().toStdString()));
}

DateStampStyle TDateInForm::Style() const
{
    DateStampStyle style;
    style.family = cbFontName->currentText();
    // With nothing selected currentIndex is -1, which the clamp turns into 0. The list position
    // picks the step, so kDateStampSteps and kDateStampSizeItems must stay in the same order.
    style.step = kDateStampSteps[static_cast<std::size_t>(std::clamp(ComboBox1->currentIndex(), 0, 7))];
    style.colourIndex = ColourIndex();
    style.band = CheckBox1->isChecked();
    style.translucent = CheckBox2->isChecked();
    return style;
}

// A cancelled dialog leaves date_ alone. The inner block destroys the dialog before the preview is
// drawn again.
void TDateInForm::SpeedButton1Click()
{
    {
        TDateSetForm calendar(this);
        calendar.SetDate(date_); // the date the label shows
        ShowModal(calendar);
        if (calendar.Accepted()) {
            date_ = calendar.Date();
            ShowDate();
        }
    }
    Redraw();
}

// Each run starts from the unstamped background_, so stamps do not pile up. When stamping fails,
// the last preview stays on screen.
void TDateInForm::Redraw()
{
    if (!background_) {
        PreviewImage->clear();
        return;
    }
    ImageBlock shown = StampPicture(background_, StampText(), Style());
    if (!shown) return;
    shown_ = std::move(shown);
    QImage image;
    if (!CopyToImage(shown_, image)) return;
    if (ImageWindow()) ShowInSrgb(image, ImageWindow()->metadata.icc);
    PreviewImage->setPixmap(QPixmap::fromImage(image));
    PlaceComparison();
}

void TDateInForm::bOKClick()
{
    if (!ImageWindow() || !ImageWindow()->picture) return;
    // Text and style are read once, here; the work below holds them by reference, so it must
    // finish before this function returns.
    const QString text = StampText();
    const DateStampStyle style = Style();
    ApplyOptions options;
    // Matches the steps reported below: 90 + 5 + 5.
    options.maximum = 100;
    options.waitText = tr("画像処理実行中");
    options.failureMessage = [this] { ShowMessage(this, KitText(ImgKitOutOfMemoryMessage())); };
    ApplyKit(
        [&](ImageBlock& current, Progress& progress) {
            // A stamp that cannot be made leaves the picture as it was: it is never moved away.
            ImageBlock result;
            // Running out of memory is turned into an empty result, so both kinds of failure end
            // in the same return of false.
            try {
                result = StampPicture(current, text, style);
            } catch (const std::bad_alloc&) {
                result = {};
            }
            if (!result) return false;
            progress.Step(90);
            current = std::move(result);
            progress.Step(5);
            progress.Step(5);
            return true;
        },
        options);
}
