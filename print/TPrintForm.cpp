/*
 * Builds the print settings window and keeps its preview, its settings and the print job in step.
 * Setup must be called to load a picture and the stored settings; from then on each widget's
 * handler writes its value into settings_ and calls UpdatePanel, which paints the preview page.
 * Printing passes the same settings_ and Texts() to PrintPage, but with the child's full picture
 * in place of the reduced preview copy. Every way of closing that goes through done() saves
 * settings_ first.
 */
#include "print/TPrintForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/TMDIChild.h"
#include "app/ToolForm.h"
#include "app/interface_texts.h"
#include "app/message_box.h"
#include "app/named_widget.h"
#include "print/page_paint.h"
#include "print/photo_date.h"
#include "print/shooting_date.h"

namespace {

// The date as the Japanese window writes it (TOstrel_Date's text).
const QString kJapaneseDate = QStringLiteral("yyyy.MM.dd");

// The panel's size in pixels. It bounds the preview page in UpdatePanel and also the reduced
// picture that Setup makes.
constexpr int kPanelWidth = 265, kPanelHeight = 361;

} // namespace

// Widgets are created and filled first and connected last, so that filling the combo box and
// setting the slider's range run no handler on a half-built window.
TPrintForm::TPrintForm(QWidget* parent)
    : QDialog(parent), printer_(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setObjectName(QStringLiteral("TPrintForm"));
    setWindowTitle(tr("画像印刷設定"));
    printer_->setDocName(QStringLiteral("Kumirona"));
    printer_->setCreator(QStringLiteral("Kumirona"));
    // The page is laid out on the printable area; the printer keeps its own smallest margins.
    printer_->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);

    PageControl = Named(new QTabWidget(this), "PageControl");
    // Puts a label in column 0 and its field in column 1. The widgets start as children of the
    // window, and adding them to the page's grid moves them to that page.
    const auto field = [this](QGridLayout* grid, int row, const char* name, const QString& label) {
        auto* edit = Named(new QLineEdit(this), name);
        grid->addWidget(new QLabel(label, this), row, 0);
        grid->addWidget(edit, row, 1);
        return edit;
    };
    // Puts the back and forward buttons in column 2, beside a date field on the same row, and
    // returns them in that order for std::tie.
    const auto dateButtons = [this](QGridLayout* grid, int row, const char* back, const char* on) {
        auto* b = Named(new QToolButton(this), back);
        auto* f = Named(new QToolButton(this), on);
        b->setText(QStringLiteral("◀"));
        f->setText(QStringLiteral("▶"));
        auto* box = new QHBoxLayout;
        box->addWidget(b);
        box->addWidget(f);
        grid->addLayout(box, row, 2);
        return std::pair{b, f};
    };
    {
        auto* page = Named(new QWidget(this), "TabSheet1");
        auto* v = new QVBoxLayout(page);
        v->addWidget(new QLabel(tr("ここで設定する項目はありません。"), page));
        v->addWidget(new QLabel(tr("画像の大きさのみ指定可能です。"), page));
        v->addStretch();
        PageControl->addTab(page, tr("画像のみ印刷"));
    }
    {
        auto* page = Named(new QWidget(this), "TabSheet2");
        auto* grid = new QGridLayout(page);
        Edit1 = field(grid, 0, "Edit1", tr("標題"));
        grid->setRowStretch(1, 1);
        PageControl->addTab(page, tr("画像と標題"));
    }
    {
        auto* page = Named(new QWidget(this), "TabSheet3");
        auto* grid = new QGridLayout(page);
        Edit2 = field(grid, 0, "Edit2", tr("標題"));
        Edit3 = field(grid, 1, "Edit3", tr("撮影日"));
        std::tie(SpeedButton2, SpeedButton3) = dateButtons(grid, 1, "SpeedButton2", "SpeedButton3");
        Edit4 = field(grid, 2, "Edit4", tr("撮影者"));
        Edit5 = field(grid, 3, "Edit5", tr("画像ファイル名"));
        Edit6 = field(grid, 4, "Edit6", tr("備考"));
        grid->setRowStretch(5, 1);
        PageControl->addTab(page, tr("画像と標題と各種情報"));
    }
    {
        auto* page = Named(new QWidget(this), "TabSheet4");
        auto* grid = new QGridLayout(page);
        Edit7 = field(grid, 0, "Edit7", tr("撮影日"));
        std::tie(SpeedButton4, SpeedButton5) = dateButtons(grid, 0, "SpeedButton4", "SpeedButton5");
        Edit8 = field(grid, 1, "Edit8", tr("撮影者"));
        Edit9 = field(grid, 2, "Edit9", tr("画像ファイル名"));
        Edit10 = field(grid, 3, "Edit10", tr("備考"));
        grid->setRowStretch(4, 1);
        PageControl->addTab(page, tr("画像と各種情報"));
    }
    // The shooting date from the photo's EXIF, or today's: remembered for the date stamp too.
    cbExifDate = Named(new QCheckBox(tr("撮影日は写真の Exif から取る"), this), "cbExifDate");
    Label1 = Named(new QLabel(tr("印刷スタイル"), this), "Label1");
    rbSize = Named(new QRadioButton(tr("画像の大きさを指定"), this), "rbSize");
    rbResolution = Named(new QRadioButton(tr("印刷解像度を指定"), this), "rbResolution");
    TrackBar = Named(new QSlider(Qt::Horizontal, this), "TrackBar");
    // The slider limits any value it is given to this range, including the one Setup loads.
    TrackBar->setRange(30, 100);
    ComboBox = Named(new QComboBox(this), "ComboBox");
    ComboBox->setEditable(true);
    // Offers 50 to 600 in steps of 50. The box is editable, so other values can be typed, and
    // ComboBoxChange applies the same two limits to them.
    for (int dpi = 50; dpi <= 600; dpi += 50) ComboBox->addItem(QString::number(dpi));
    Label2 = Named(new QLabel(tr("ｄｐｉ"), this), "Label2");
    // Hidden but still in use: Setup checks rbResolution when the stored ImageSize is not 0, and
    // rbSizeClick reads it, so these widgets must go on existing.
    rbResolution->hide();
    ComboBox->hide();
    Label2->hide();
    Button1 = Named(new QPushButton(tr("ＯＫ"), this), "Button1");
    Button2 = Named(new QPushButton(tr("キャンセル"), this), "Button2");
    // Push buttons in a QDialog are auto-default, so Enter would press one of them. FormKeyDown
    // handles Enter and Escape itself.
    Button1->setAutoDefault(false);
    Button2->setAutoDefault(false);
    Panel1 = Named(new QLabel(this), "Panel1");
    Panel1->setFixedSize(kPanelWidth, kPanelHeight);
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setStyleSheet(QStringLiteral("background: #808080"));

    auto* left = new QVBoxLayout;
    left->addWidget(Label1);
    left->addWidget(PageControl, 1);
    left->addWidget(rbSize);
    left->addWidget(TrackBar);
    left->addWidget(cbExifDate);
    auto* hidden = new QHBoxLayout;
    hidden->addWidget(rbResolution);
    hidden->addWidget(ComboBox);
    hidden->addWidget(Label2);
    left->addLayout(hidden);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    left->addLayout(buttons);
    auto* all = new QHBoxLayout(this);
    all->addLayout(left, 1);
    all->addWidget(Panel1);
    resize(780, 400);

    // Each pair is the same item shown on two tabs. The pairs are connected before the UpdatePanel
    // handlers below, and slots run in the order of connection, so a change in Edit7 has already
    // reached Edit3 when Texts() reads it.
    Pair(Edit1, Edit2);
    Pair(Edit3, Edit7);
    Pair(Edit4, Edit8);
    Pair(Edit5, Edit9);
    Pair(Edit6, Edit10);
    for (QLineEdit* photographer : {Edit4, Edit8})
        connect(photographer, &QLineEdit::textChanged, this,
                [this](const QString& text) { settings_.Photographer = text.toStdString(); });
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10})
        connect(e, &QLineEdit::textChanged, this, [this] { UpdatePanel(); });
    connect(PageControl, &QTabWidget::currentChanged, this, &TPrintForm::PageControlChange);
    connect(rbSize, &QRadioButton::clicked, this, &TPrintForm::rbSizeClick);
    connect(rbResolution, &QRadioButton::clicked, this, &TPrintForm::rbSizeClick);
    connect(TrackBar, &QSlider::valueChanged, this, &TPrintForm::TrackBarChange);
    connect(ComboBox, &QComboBox::currentTextChanged, this, &TPrintForm::ComboBoxChange);
    connect(SpeedButton2, &QToolButton::clicked, this, &TPrintForm::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TPrintForm::SpeedButton3Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &TPrintForm::SpeedButton4Click);
    connect(SpeedButton5, &QToolButton::clicked, this, &TPrintForm::SpeedButton5Click);
    connect(cbExifDate, &QCheckBox::clicked, this, &TPrintForm::cbExifDateClick);
    connect(Button1, &QPushButton::clicked, this, &TPrintForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TPrintForm::Button2Click);
}

// Defaulted here, where QPrinter is a complete type, as deleting it through the unique_ptr
// requires.
TPrintForm::~TPrintForm() = default;

// Copies text both ways. The comparison ends the echo: a sets b, b's signal finds a already equal
// and stops. Setting a again would also move its cursor to the end while the user types in the
// middle. The receiver is given as context, so the connection goes when either field is destroyed.
void TPrintForm::Pair(QLineEdit* a, QLineEdit* b)
{
    connect(a, &QLineEdit::textChanged, b, [b](const QString& text) {
        if (b->text() != text) b->setText(text);
    });
    connect(b, &QLineEdit::textChanged, a, [a](const QString& text) {
        if (a->text() != text) a->setText(text);
    });
}

// Fills the window for one child, whose pointer is kept for FillDate and printing, so the child
// must stay alive as long as the window is used. A null child is accepted: the preview has no
// picture, and PrintOnPrinter reports failure.
void TPrintForm::Setup(TMDIChild* child)
{
    child_ = child;
    // The preview needs no more pixels than twice its panel; the page is laid out for the full size.
    picture_ = child ? PictureImage(child->picture, child->metadata.icc, 2 * kPanelWidth, 2 * kPanelHeight) : QImage();
    pictureSize_ = child && child->picture ? QSize(child->picture.Width(), child->picture.Height()) : QSize();
    settings_ = LoadPrintSettings();
    // The setters below fire handlers that write into settings_, for example the slider's limited
    // value: a stored 20 would come back as 30. Reading from a separate copy keeps those writes
    // from spoiling the values still to be shown, and lets them be undone afterwards.
    const PrintSettings loaded = settings_;
    PageControl->setCurrentIndex(loaded.PrintStyle);
    (loaded.ImageSize == 0 ? rbSize : rbResolution)->setChecked(true);
    TrackBar->setValue(loaded.SizeFactor);
    ComboBox->setCurrentText(loaded.Resolution > 0 ? QString::number(loaded.Resolution) : QString());
    settings_ = loaded; // the handlers above ran on the way
    Edit4->setText(QString::fromStdString(loaded.Photographer));
    // The radio buttons are connected by clicked, which setChecked does not emit, so rbSizeClick
    // has not run and the enabled states are set by hand.
    TrackBar->setEnabled(loaded.ImageSize == 0);
    ComboBox->setEnabled(loaded.ImageSize == 1);
    {
        const QSignalBlocker quiet(cbExifDate);
        cbExifDate->setChecked(UseExifShootingDate());
    }
    // Must follow the check box, whose state decides where the date comes from.
    FillDate();
    Edit5->setText(child ? child->Caption() : QString());
    // Until this is set, UpdatePanel returns at once, so the first Setup paints a single time,
    // with all values in place, and not once per field.
    setupDone_ = true;
    UpdatePanel();
}

// Reads only the first field of each pair, which is enough because Pair keeps the second equal.
// The patterns are translated on each call and keep the order of kInformationPatterns.
PrintTexts TPrintForm::Texts() const
{
    // The date comes from the third tab's field (the fourth's is its copy).
    PrintTexts texts{Edit1->text().toStdString(), Edit3->text().toStdString(), Edit4->text().toStdString(),
                     Edit5->text().toStdString(), Edit6->text().toStdString()};
    for (const char* pattern : kInformationPatterns) texts.patterns.push_back(tr(pattern).toStdString());
    return texts;
}

void TPrintForm::UpdatePanel()
{
    if (!setupDone_) return;
    // The page at the printer's page shape, as large as the panel holds, its dots per metre
    // chosen so that fonts come out at the size they print.
    const QRectF page = printer_->pageLayout().paintRect(QPageLayout::Millimeter);
    // A page without printable area would make the division below meaningless, so the old preview
    // stays.
    if (page.width() <= 0 || page.height() <= 0) return;
    // The smaller ratio makes both sides fit. For a 210 by 297 mm area, 265 / 210 is 1.26 and 361
    // / 297 is 1.22, so the height decides and the page becomes about 255 by 361 pixels.
    const double scale = std::min(kPanelWidth / page.width(), kPanelHeight / page.height()); // dots per mm
    const int w = std::max(1, static_cast<int>(page.width() * scale));
    const int h = std::max(1, static_cast<int>(page.height() * scale));
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Dots per millimetre times 1000 gives dots per metre. Without it, point sizes would follow
    // the image's default resolution and text would be out of proportion to the small page.
    image.setDotsPerMeterX(static_cast<int>(scale * 1000));
    image.setDotsPerMeterY(static_cast<int>(scale * 1000));
    {
        // The inner block ends the painter before the image is copied and turned into a pixmap.
        QPainter painter(&image);
        PaintPage(painter, w, h, picture_, settings_, Texts(), pictureSize_);
    }
    preview_ = image;
    Panel1->setPixmap(QPixmap::fromImage(image));
}

// PrintDateText's result is read with the Japanese pattern; for other languages it is parsed and
// written again in the interface's form. StepDate splits the same way, so the two must agree on
// the field's format. Setting Edit3 updates Edit7 through Pair.
void TPrintForm::FillDate()
{
    static const std::vector<std::uint8_t> none;
    const QString date =
        QString::fromStdString(PrintDateText(child_ ? child_->metadata.exif : none, cbExifDate->isChecked()));
    if (CurrentInterfaceLanguage() == QStringLiteral("ja")) Edit3->setText(date);
    else Edit3->setText(InterfaceDate(QDate::fromString(date, kJapaneseDate), kJapaneseDate));
}

// The choice is stored at once, not when the window closes, and the refill replaces any date typed
// by hand.
void TPrintForm::cbExifDateClick()
{
    SetUseExifShootingDate(cbExifDate->isChecked());
    FillDate();
}

void TPrintForm::PageControlChange()
{
    // The tab's index is the stored style itself, so changing the order of the tabs would change
    // the meaning of settings already saved.
    settings_.PrintStyle = PageControl->currentIndex();
    UpdatePanel();
}

// Serves both radio buttons. Only the control that belongs to the chosen way of sizing stays
// enabled.
void TPrintForm::rbSizeClick()
{
    settings_.ImageSize = rbResolution->isChecked() ? 1 : 0;
    TrackBar->setEnabled(settings_.ImageSize == 0);
    ComboBox->setEnabled(settings_.ImageSize == 1);
    UpdatePanel();
}

void TPrintForm::TrackBarChange()
{
    settings_.SizeFactor = TrackBar->value();
    UpdatePanel();
}

void TPrintForm::ComboBoxChange()
{
    bool ok = false;
    const int dpi = ComboBox->currentText().trimmed().toInt(&ok);
    // Anything but a whole number from 50 to 600 is kept as 0, meaning no resolution: "75" is
    // taken although the list lacks it, while "1200" and "abc" give 0. Setup shows 0 as an empty
    // box.
    settings_.Resolution = ok && dpi >= 50 && dpi <= 600 ? dpi : 0;
    UpdatePanel();
}

void TPrintForm::StepDate(QLineEdit* field, int days)
{
    // A field that holds no date, or a step off the calendar's ends, leaves the field as it is.
    if (CurrentInterfaceLanguage() != QStringLiteral("ja")) {
        // Adding days to an invalid QDate gives an invalid one again, so the single check below
        // covers both unreadable text and a failed step.
        const QDate date = ReadInterfaceDate(field->text(), kJapaneseDate).addDays(days);
        if (date.isValid() && date.year() >= 1900 && date.year() <= 9999)
            field->setText(InterfaceDate(date, kJapaneseDate));
        return;
    }
    TOstrel_Date date;
    // The order matters: AddDays works on the date SetFromText has read, and is not tried when the
    // reading fails.
    if (!date.SetFromText(field->text().toStdString()) || !date.AddDays(days)) return;
    field->setText(QString::fromStdString(date.text));
}

void TPrintForm::SpeedButton2Click()
{
    StepDate(Edit3, -1);
}
void TPrintForm::SpeedButton3Click()
{
    StepDate(Edit3, 1);
}
// Steps the fourth tab's own field; Pair carries the result to Edit3, where Texts() takes the date
// from.
void TPrintForm::SpeedButton4Click()
{
    StepDate(Edit7, -1);
}
void TPrintForm::SpeedButton5Click()
{
    StepDate(Edit7, 1);
}

// Prints the child's picture with the current settings. Without a child or a picture PrintPage is
// not called, reason stays empty and the message comes without a cause in brackets.
bool TPrintForm::PrintOnPrinter()
{
    printer_->setDocName(QStringLiteral("Kumirona"));
    QString reason;
    if (!child_ || !child_->picture ||
        !PrintPage(*printer_, child_->picture, child_->metadata.icc, settings_, Texts(), reason)) {
        ShowError(this, reason.isEmpty() ? tr("印刷できませんでした") : tr("印刷できませんでした（%1）").arg(reason));
        return false;
    }
    return true;
}

void TPrintForm::Button1Click()
{
    // The dialog works on printer_ itself, so the printer and paper chosen there are already in
    // force when PrintOnPrinter runs.
    QPrintDialog dialog(printer_.get(), this);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    if (ShowModal(dialog) == QDialog::Accepted) PrintOnPrinter();
    accept();
}

void TPrintForm::Button2Click()
{
    // reject() ends in done() as well, so changed settings are saved on cancel too.
    reject();
}

void TPrintForm::FormKeyDown(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Button1Click();
    } else if (event->key() == Qt::Key_Escape) {
        Button2Click();
    } else {
        QDialog::keyPressEvent(event);
    }
}

void TPrintForm::FormClose()
{
    // Settings are written on the first close only; later calls do nothing.
    if (closed_) return;
    closed_ = true;
    SavePrintSettings(settings_);
}

// accept(), reject() and the window's close button all arrive here, which makes it the one place
// to save. Saving comes first because QDialog::done hides the window and emits finished, after
// which others may act on the result.
void TPrintForm::done(int result)
{
    FormClose();
    QDialog::done(result);
}
