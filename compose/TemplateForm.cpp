/*
 * Runs the interactive side of laying a template on a picture: choosing it from a paged column,
 * dragging and sizing it over a reduced picture, and composing it at full size on OK. Setup fixes
 * the preview size, ShowTemplates fills the column, and a click on a slot leads through
 * LoadTemplate to BuildMarker. The offset x_, y_ and the marker size are kept in preview pixels,
 * while bOKClick scales the offset and computes the size afresh for the full picture. SizeFor
 * serves both scales, so marker and result follow one sizing rule. A null template_ means that
 * nothing is loaded, and sizing and OK then do nothing.
 */
#include "compose/TemplateForm.h"

#include <algorithm>

#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>

#include "app/TMDIChild.h"
#include "services/data_folder.h"
#include "widgets/image_transfer.h"
#include "app/message_box.h"
#include "app/param_controls.h"
#include "compose/template_file.h"
#include "core/TMDIB.h"
#include "imagekit/imgkit.h"

namespace {

constexpr int kPanel1Width = 190;
constexpr int kPanel2Height = 44;
constexpr int kSlot = 150;

// Turns the marker bitmap into an image with real transparency, so the picture shows through
// around the template while it is dragged. A failed conversion gives a null image.
QImage MarkerImage(const ImageBlock& marker)
{
    QImage image;
    if (!CopyToImage(marker, image)) return {};
    // Black is the marker's see-through colour, as its bottom-left pixel says.
    QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    // The comparison masks out the alpha byte, so only the colour has to match. Matching pixels
    // become 0, fully transparent, wherever they lie, including inside the template.
    const QRgb key = argb.pixel(0, argb.height() - 1);
    for (int y = 0; y < argb.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(argb.scanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if ((row[x] & 0xFFFFFF) == (key & 0xFFFFFF)) row[x] = 0;
    }
    return argb;
}

} // namespace

// Builds the controls once; sizes that depend on the picture or the main window wait for Setup.
// Signals are connected last, so filling the lists and setting the start value here cannot run the
// change handlers on a half-built form.
TemplateForm::TemplateForm(QWidget* parent, const Texts& texts) : ToolForm(parent), texts_(texts)
{
    SetUsesPreview(false);
    setWindowTitle(texts_.caption);
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(128, 128, 128));
    setPalette(grey);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAutoFillBackground(true);
    QPalette light = Panel1->palette();
    light.setColor(QPalette::Window, QColor(240, 240, 240));
    Panel1->setPalette(light);
    // These arrays pair each slot with its label from top to bottom. Slot and SlotLabel repeat the
    // same order, and paging and clicks count by it, so a change here must be made there too.
    QLabel** slots[] = {&Image1, &Image2, &Image3, &Image13, &Image14};
    QLabel** labels[] = {&StaticText1, &StaticText2, &StaticText3, &StaticText8, &StaticText9};
    const char* slotNames[] = {"Image1", "Image2", "Image3", "Image13", "Image14"};
    const char* labelNames[] = {"StaticText1", "StaticText2", "StaticText3", "StaticText8", "StaticText9"};
    const char* designs[] = {"001", "002", "003", "004", "005"};
    for (int k = 0; k < 5; ++k) {
        QLabel* slot = new QLabel(Panel1);
        slot->setObjectName(QLatin1String(slotNames[k]));
        slot->setCursor(Qt::PointingHandCursor);
        slot->installEventFilter(this);
        *slots[k] = slot;
        QLabel* label = new QLabel(QLatin1String(designs[k]), Panel1);
        label->setObjectName(QLatin1String(labelNames[k]));
        *labels[k] = label;
    }
    Image5 = new QPushButton(tr("▲ 前の5件"), Panel1);
    Image5->setObjectName(QStringLiteral("Image5"));
    Image7 = new QPushButton(tr("▼ 次の5件"), Panel1);
    Image7->setObjectName(QStringLiteral("Image7"));
    Panel1->setGeometry(0, 0, kPanel1Width, 668);
    LayOutSlots();

    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setAutoFillBackground(true);
    Panel2->setPalette(light);
    auto* bar = new QHBoxLayout(Panel2);
    Image10 = new QPushButton(QStringLiteral("OK"), Panel2);
    Image10->setObjectName(QStringLiteral("Image10"));
    Image10->setEnabled(false);
    Image12 = new QPushButton(tr("キャンセル"), Panel2);
    Image12->setObjectName(QStringLiteral("Image12"));
    bar->addWidget(Image10);
    bar->addWidget(Image12);
    bar->addSpacing(16);
    bar->addWidget(new QLabel(tr("サイズ"), Panel2));
    UpDown1 = new QSpinBox(Panel2);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    ConfigureSpinBox(UpDown1, DeclaredParam(texts_.operation, "size"));
    UpDown1->setValue(FirstPosition(DeclaredParam(texts_.operation, "size")));
    UpDown1->setEnabled(false);
    // Edit1 is the spin box's own inner editor, not a separate control. Making it read-only blocks
    // typing, while the arrows still step the value.
    Edit1 = UpDown1->findChild<QLineEdit*>();
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    bar->addWidget(UpDown1);
    // The two lists exist for frames only. With a bubble both pointers stay null, which is why
    // later code tests ComboBox1 before using it.
    if (!texts_.bubble) {
        const QStringList items = {tr("写真画像に合わせる"), tr("枠画像に合わせる")};
        ComboBox1 = new QComboBox(Panel2);
        ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
        ComboBox1->addItems(items);
        ComboBox1->setEnabled(false);
        ComboBox2 = new QComboBox(Panel2);
        ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
        ComboBox2->addItems({tr("写真画像に合わせる"), tr("縦横比を固定")});
        bar->addWidget(new QLabel(tr("仕上がり"), Panel2));
        bar->addWidget(ComboBox1);
        bar->addWidget(new QLabel(tr("枠の形"), Panel2));
        bar->addWidget(ComboBox2);
    }
    bar->addStretch();
    StaticText5 = new QLabel(QStringLiteral("0"), Panel2);
    StaticText5->setObjectName(QStringLiteral("StaticText5"));
    StaticText5->hide();
    StaticText7 = new QLabel(QStringLiteral("0"), Panel2);
    StaticText7->setObjectName(QStringLiteral("StaticText7"));
    StaticText7->hide();
    Button1 = new QPushButton(tr("ＯＫ"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->hide();
    Button2 = new QPushButton(tr("キャンセル"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->hide();

    ImagePreview = new QLabel(this);
    ImagePreview->setObjectName(QStringLiteral("ImagePreview"));
    TestImage = new QLabel(this);
    TestImage->setObjectName(QStringLiteral("TestImage"));
    TestImage->setAttribute(Qt::WA_TranslucentBackground);
    TestImage->setCursor(Qt::OpenHandCursor);
    TestImage->installEventFilter(this);
    TestImage->hide();
    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setStyleSheet(
        QStringLiteral("QFrame#Shape1 { border: 3px solid rgb(0, 0, 255); background: transparent; }"));
    // The outline is raised above the marker, so it has to let mouse events through; otherwise it
    // would take the presses that start a drag.
    Shape1->setAttribute(Qt::WA_TransparentForMouseEvents);
    WaitPanel = new QLabel(texts_.waitText, this);
    WaitPanel->setObjectName(QStringLiteral("WaitPanel"));
    WaitPanel->setAlignment(Qt::AlignCenter);
    WaitPanel->setAutoFillBackground(true);
    WaitPanel->setPalette(light);
    WaitPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    WaitPanel->resize(240, 60);
    WaitPanel->hide();

    connect(Image5, &QPushButton::clicked, this, &TemplateForm::Image5Click);
    connect(Image7, &QPushButton::clicked, this, &TemplateForm::Image7Click);
    connect(Image10, &QPushButton::clicked, this, &TemplateForm::bOKClick);
    connect(Button1, &QPushButton::clicked, this, &TemplateForm::bOKClick);
    connect(Image12, &QPushButton::clicked, this, &TemplateForm::bCancelClick);
    connect(Button2, &QPushButton::clicked, this, &TemplateForm::bCancelClick);
    connect(UpDown1, &QSpinBox::valueChanged, this, &TemplateForm::UpDown1Change);
    if (ComboBox1) {
        connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TemplateForm::ComboBox1Change);
        connect(ComboBox2, &QComboBox::currentIndexChanged, this, &TemplateForm::ComboBox2Change);
    }
}

TemplateForm::~TemplateForm() = default;

// Fits the window and its panels, then reduces the picture to at most 80 per cent of the free
// area, centred. Without a picture it stops after the panels, leaving preview_ empty so that
// UpDown1Change does nothing.
void TemplateForm::Setup(TMDIChild* child)
{
    ToolForm::Setup(child);
    // The window takes the main window's place and size.
    QWidget* main = parentWidget() ? parentWidget()->window() : nullptr;
    if (main && main->width() >= 640 && main->height() >= 480) setGeometry(main->geometry());
    else resize(940, 668);
    Panel1->setGeometry(0, 0, kPanel1Width, height());
    LayOutSlots();
    Panel2->setGeometry(kPanel1Width, 0, width() - kPanel1Width, kPanel2Height);
    if (!child || !child->picture) return;
    const int w = child->picture.Width(), h = child->picture.Height();
    const int fw = width() - kPanel1Width, fh = height() - kPanel2Height;
    // The side that fills up first sets the scale. In a 940 x 668 window the free area is 750 x
    // 624; a 3000 x 2000 picture has ratio 1.5 against 1.2, so the width rules: pw_ = 600 and ph_
    // = 2000 * 600 / 3000 = 400. The product is taken in 64 bits so that large pictures cannot
    // overflow it.
    if (static_cast<double>(w) / h > static_cast<double>(fw) / fh) {
        pw_ = fw * 80 / 100;
        ph_ = static_cast<int>(std::int64_t{h} * pw_ / w);
    } else {
        ph_ = fh * 80 / 100;
        pw_ = static_cast<int>(std::int64_t{w} * ph_ / h);
    }
    // A very long, thin picture can round to 0 on its short side: 5000 x 4 at 600 wide gives 4 *
    // 600 / 5000 = 0. At least one pixel is kept, since pw_ and ph_ size the bitmap and later
    // serve as scale bases.
    pw_ = std::max(pw_, 1);
    ph_ = std::max(ph_, 1);
    preview_ = NewDib(pw_, ph_, 24, 0);
    QImage shown;
    // Only a 24-bit picture is reduced and shown. For other depths the pixmap stays null and
    // ComparedRect returns an empty rectangle.
    if (preview_ && child->picture.BitCount() == 24) {
        ResampleAreaAverage(preview_, child->picture);
        if (CopyToImage(preview_, shown)) ShowInSrgb(shown, child->metadata.icc);
    }
    ImagePreview->setPixmap(QPixmap::fromImage(shown));
    ImagePreview->setGeometry(kPanel1Width + (fw - pw_) / 2, kPanel2Height + (fh - ph_) / 2, pw_, ph_);
    PlaceShape(ImagePreview, 6);
    // In the margin above the reduced picture.
    SetUpComparison(QRect(kPanel1Width + 8, kPanel2Height + 4, 160, 22));
    PlaceComparison();
}

QImage TemplateForm::ComparedBefore()
{
    return ImagePreview->pixmap().toImage();
}

// Paints the marker into a copy of the reduced picture at its current offset; parts dragged beyond
// the edge are clipped. Passing DrawChildren alone leaves out the label's window background, which
// would otherwise cover the see-through areas. isHidden reports an explicit hide, so a shown
// marker counts even while the window itself is not yet visible.
QImage TemplateForm::ComparedAfter()
{
    QImage after = ComparedBefore().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (after.isNull() || TestImage->isHidden()) return after;
    QPainter painter(&after);
    TestImage->render(&painter, TestImage->pos() - ImagePreview->pos(), QRegion(), QWidget::DrawChildren);
    return after;
}

QRect TemplateForm::ComparedRect() const
{
    return ImagePreview->pixmap().isNull() ? QRect() : ImagePreview->geometry();
}

void TemplateForm::showEvent(QShowEvent* event)
{
    ToolForm::showEvent(event);
    if (QWidget* main = parentWidget() ? parentWidget()->window() : nullptr;
        main && main->width() >= 640 && main->height() >= 480)
        setGeometry(main->geometry());
    // The list is built on the first show only. ShowTemplates sets the flag as well, so calling it
    // beforehand prevents a second build and a second message here.
    if (!shown_) {
        shown_ = true;
        ShowTemplates();
    }
}

void TemplateForm::ShowTemplates()
{
    shown_ = true;
    list_ = ListTemplates({std::filesystem::path(DataFolder()), std::filesystem::path(UserDataFolder())},
                          texts_.folder.toStdString());
    if (list_.empty()) {
        ShowMessage(this, texts_.noTemplates, texts_.noTemplatesCaption);
        return;
    }
    first_ = 0;
    FillSlots();
}

QLabel* TemplateForm::Slot(int k) const
{
    QLabel* const slots[] = {Image1, Image2, Image3, Image13, Image14};
    return slots[k];
}

QLabel* TemplateForm::SlotLabel(int k) const
{
    QLabel* const labels[] = {StaticText1, StaticText2, StaticText3, StaticText8, StaticText9};
    return labels[k];
}

// Works from the current height of Panel1, so set that first.
void TemplateForm::LayOutSlots()
{
    // Five slots and both paging buttons must fit the column: on a window lower than 5 x 172 plus
    // the buttons the slots shrink (the thumbnails with them) instead of running off the bottom.
    constexpr int kButton = 26, kLabel = 18, kGap = 4;
    // At a height of 668, room is (668 - 60 - 4) / 5 - 22 = 98. The slots are then 98 pixels wide
    // and start at 34, each row takes 120, and the lower button runs from 634 to 660. The full 150
    // needs a height of 924; below 414 the floor of 48 would push the button past the bottom, but
    // Setup gives at least 480.
    const int room = (Panel1->height() - 2 * (kButton + kGap) - kGap) / 5 - kLabel - kGap;
    const int side = std::clamp(room, 48, kSlot);
    const int left = (kPanel1Width - side) / 2;
    Image5->setGeometry(left, kGap, side, kButton);
    int top = kGap + kButton + kGap;
    for (int k = 0; k < 5; ++k, top += side + kLabel + kGap) {
        Slot(k)->setGeometry(left, top, side, side);
        SlotLabel(k)->setGeometry(left, top + side, side, kLabel);
    }
    Image7->setGeometry(left, top, side, kButton);
}

// Draws the page that starts at first_. Each slot gets a fresh white square, so entries past the
// end of the list, or whose thumbnail fails, show blank with no name instead of the previous
// page's picture. With seven templates and first_ = 5, two slots are filled and three stay white.
void TemplateForm::FillSlots()
{
    const int side = Slot(0)->width();
    for (int k = 0; k < 5; ++k) {
        QImage slot(side, side, QImage::Format_RGB32);
        slot.fill(Qt::white);
        SlotLabel(k)->clear();
        const std::size_t index = static_cast<std::size_t>(first_ + k);
        if (index < list_.size()) {
            const ImageBlock thumb = LoadTemplateThumbnail(list_[index]);
            QImage image;
            if (thumb && CopyToImage(thumb, image)) {
                QPainter p(&slot);
                // Thumbnails are only ever shrunk to fit; smaller ones keep their size in the
                // top-left corner.
                if (image.width() > side || image.height() > side)
                    image = image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
                p.drawImage(0, 0, image);
                SlotLabel(k)->setText(QString::fromStdString(TemplateName(list_[index])));
            }
        }
        Slot(k)->setPixmap(QPixmap::fromImage(slot));
    }
}

void TemplateForm::SlotClick(int slot)
{
    const int index = first_ + slot;
    // Blank slots on the last page still receive clicks, so the index is checked against the list
    // as well.
    if (slot < 0 || slot > 4 || index >= static_cast<int>(list_.size())) return;
    LoadTemplate(index);
}

void TemplateForm::Image5Click()
{
    // first_ starts at 0 and moves in steps of five, so any positive value is at least 5 and
    // cannot drop below 0 here.
    if (first_ <= 0) return;
    first_ -= 5;
    FillSlots();
}

void TemplateForm::Image7Click()
{
    // Stops when no entry follows the current page: with ten templates, first_ = 5 is the last
    // page, as 5 + 5 >= 10.
    if (first_ + 5 >= static_cast<int>(list_.size())) return;
    first_ += 5;
    FillSlots();
}

// Replaces the loaded template and puts the marker back at the preview's top-left corner. The old
// template is dropped before loading, so after a failure nothing is loaded and OK is disabled. The
// index must lie within list_; the callers see to that.
void TemplateForm::LoadTemplate(int index)
{
    MoveMarker({0, 0});
    template_.reset();
    TestImage->hide();
    WaitPanel->move(kPanel1Width + (width() - kPanel1Width - WaitPanel->width()) / 2,
                    (height() - WaitPanel->height()) / 2);
    WaitPanel->show();
    WaitPanel->raise();
    // Loading blocks the event loop, so the panel is painted at once; a queued update would come
    // only after it had been hidden again.
    WaitPanel->repaint();
    const std::filesystem::path& file = list_[static_cast<std::size_t>(index)];
    // The :: is needed because this member function hides the free function of the same name.
    template_ = ::LoadTemplate(file);
    WaitPanel->hide();
    if (!template_) {
        Image10->setEnabled(false);
        ShowMessage(this, tr("フレーム画像の読み込みに失敗しました。"), tr("エラー"));
        return;
    }
    BuildMarker();
    Image10->setEnabled(true);
    UpDown1->setEnabled(true);
    if (ComboBox1) ComboBox1->setEnabled(true);
    // Remembered only after success, so changing the frame's shape after a failed load goes back
    // to the last template that did load.
    lastPath_ = file;
    ComboBox1Change();
}

// Applies the tool's sizing rule to a box, which is the preview for the marker and the full
// picture for the result. ComboBox2 is read only past the bubble case, where it exists; its index
// 1 keeps the proportions.
TemplateSize TemplateForm::SizeFor(int boxWidth, int boxHeight) const
{
    if (!template_) return {};
    const int s = UpDown1->value();
    if (texts_.bubble) return BubbleSize(boxWidth, boxHeight, s, template_->width, template_->height);
    return FrameSize(boxWidth, boxHeight, s, ComboBox2->currentIndex() == 1, template_->width, template_->height);
}

// Rebuilds the marker for the current size at the current offset. It is hidden first, so a size
// that comes out empty or a failed resample leaves no outdated marker on screen.
void TemplateForm::BuildMarker()
{
    markerSize_ = SizeFor(pw_, ph_);
    TestImage->hide();
    if (!template_ || markerSize_.width <= 0 || markerSize_.height <= 0) return;
    CDIB32 frame;
    // Resampling works on a copy, so each size step starts from the template as loaded and
    // repeated steps do not add up their losses.
    frame.Adopt(ImgKitCopy(*template_->handle, "", ""));
    if (frame.Resample(markerSize_.width, markerSize_.height) != 0) return;
    const QImage marker = MarkerImage(MakeDragThumbnail(frame));
    TestImage->setPixmap(QPixmap::fromImage(marker));
    TestImage->setGeometry(ImagePreview->x() + x_, ImagePreview->y() + y_, markerSize_.width, markerSize_.height);
    TestImage->show();
    TestImage->raise();
    PlaceComparison(); // over the marker, which the split draws on its right only
    Shape1->raise();   // the marker's outline shows on both sides
}

// Takes an offset from the preview's corner, not a window position. It is not clamped, so negative
// values and positions beyond the edge are allowed. The outline is raised here but not moved;
// ComboBox1Change does that.
void TemplateForm::MoveMarker(QPoint offset)
{
    x_ = offset.x();
    y_ = offset.y();
    StaticText5->setText(QString::number(x_));
    StaticText7->setText(QString::number(y_));
    TestImage->move(ImagePreview->x() + x_, ImagePreview->y() + y_);
    PlaceComparison();
    Shape1->raise();
}

void TemplateForm::UpDown1Change()
{
    if (!preview_ || !template_) return;
    BuildMarker();
    // The outline may lie around the marker, whose size has just changed, so it is placed again.
    ComboBox1Change();
}

// Outlines what the finished picture will cover: the marker when the picture is to be cropped to
// the frame, otherwise the whole preview. With no marker shown it falls back to the preview.
void TemplateForm::ComboBox1Change()
{
    const bool aroundMarker = ComboBox1 && ComboBox1->currentIndex() == 1 && !TestImage->isHidden();
    PlaceShape(aroundMarker ? static_cast<QWidget*>(TestImage) : ImagePreview, 7);
}

// The template is loaded again through its list entry, so a change of shape also returns the
// marker to offset 0, 0.
void TemplateForm::ComboBox2Change()
{
    if (lastPath_.empty()) return;
    for (std::size_t k = 0; k < list_.size(); ++k)
        if (list_[k] == lastPath_) return LoadTemplate(static_cast<int>(k));
}

void TemplateForm::PlaceShape(QWidget* around, int extra)
{
    // Starts three pixels outside the widget, matching the 3-pixel border. An extra of 6 therefore
    // leaves three on every side, and 7 adds one more at the right and bottom.
    Shape1->setGeometry(around->x() - 3, around->y() - 3, around->width() + extra, around->height() + extra);
    Shape1->raise();
}

bool TemplateForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        for (int k = 0; k < 5; ++k)
            if (watched == Slot(k) && mouse->button() == Qt::LeftButton) {
                SlotClick(k);
                return true;
            }
        if (watched == TestImage && mouse->button() == Qt::LeftButton) {
            dragging_ = true;
            // Positions are taken on the screen because the label moves with the mouse, and
            // coordinates relative to it would shift during the drag. A marker pressed at 265, 156
            // and moved by 10, -4 goes to 275, 152; with the preview at 265, 156 that is offset
            // 10, -4.
            pressGlobal_ = mouse->globalPosition().toPoint();
            pressMarker_ = TestImage->pos();
            TestImage->setCursor(Qt::ClosedHandCursor);
            return true;
        }
    } else if (event->type() == QEvent::MouseMove && watched == TestImage && dragging_) {
        const QPoint moved = static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - pressGlobal_;
        const QPoint at = pressMarker_ + moved;
        MoveMarker(at - ImagePreview->pos());
        return true;
    } else if (event->type() == QEvent::MouseButtonRelease && watched == TestImage && dragging_) {
        dragging_ = false;
        TestImage->setCursor(Qt::OpenHandCursor);
        // A drag leaves the outline where it was, so it catches up with the marker on release.
        ComboBox1Change();
        return true;
    }
    return ToolForm::eventFilter(watched, event);
}

// Lays the template on the full picture. The hidden Button1 leads here too, so the enabled state
// of Image10 is tested as well as the template.
void TemplateForm::bOKClick()
{
    if (!template_ || !Image10->isEnabled() || !ImageWindow() || !ImageWindow()->picture) return;
    const ImageBlock& picture = ImageWindow()->picture;
    const int w = picture.Width(), h = picture.Height();
    // The marker's offset is in preview pixels: with a picture 3000 wide shown at 600, one of them
    // stands for five picture pixels.
    const int x = ScaleOffset(x_, w, pw_), y = ScaleOffset(y_, h, ph_);
    const TemplateSize size = SizeFor(w, h);
    if (size.width <= 0 || size.height <= 0) {
        ShowMessage(this, texts_.tooSmall, texts_.noTemplatesCaption);
        return;
    }
    const bool cropToFrame = ComboBox1 && ComboBox1->currentIndex() == 1;
    // Cropping makes a new canvas of the frame's size, which may exceed the picture's, so the
    // limit is checked before any work starts.
    if (cropToFrame && !DibSizeAllowed(size.width, size.height)) {
        ShowMessage(this, tr("画像が大きすぎるため処理できません。"), texts_.noTemplatesCaption);
        return;
    }
    ApplyOptions options;
    options.maximum = 100;
    options.waitText = tr("画像処理実行中");
    options.failureMessage = [this] {
        ShowMessage(this, tr("メモリが不足しているため処理できません。"), texts_.noTemplatesCaption);
    };
    // The function refers to size, x, y and cropToFrame by reference, so it must finish before
    // bOKClick returns. Its steps of 10, 70, 10 and 10 add up to options.maximum. On failure it
    // returns before current is replaced, leaving the picture as it was.
    ApplyKit(
        [&](ImageBlock& current, Progress& progress) {
            progress.Step(10);
            ImageBlock result = cropToFrame ? ComposeOnFrameCanvas(current, *template_, size, x, y)
                                            : ComposeOnPicture(current, *template_, size, x, y);
            if (!result) return false;
            progress.Step(70);
            current = std::move(result);
            progress.Step(10);
            progress.Step(10);
            return true;
        },
        options);
}
