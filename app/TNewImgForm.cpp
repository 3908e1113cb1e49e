/*
 * Builds the dialog that asks for a new picture's width, height, sheet colour and optional tile
 * file. The constructor makes the widgets and then has FormCreate fill them from the remembered
 * values or the defaults. OK is the one path that checks the typed size, copies it to the size
 * members, stores the answers for next time and accepts. The colour member follows the picker at
 * once, while the tile choice is read from its widgets on demand.
 */
#include "app/TNewImgForm.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "services/dialog_memory.h"
#include "app/message_box.h"
#include "imagekit/ImageBlock.h"

namespace {

// A typed side: a whole number above 0 that the picture caps allow; 0 otherwise.
int TypedSide(const QLineEdit* edit)
{
    bool ok = false;
    // Blanks around the number are dropped, so " 640 " gives 640, while "12a", "-5" and an empty
    // field all end as 0, which Button1Click takes as a refusal.
    const int value = edit->text().trimmed().toInt(&ok);
    return ok && value > 0 && value <= kMaxPictureSide ? value : 0;
}

} // namespace

TNewImgForm::TNewImgForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("NewImgForm"));
    setWindowTitle(tr("新規画像作成"));
    setWindowFlag(Qt::Tool);
    auto* grid = new QGridLayout;
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    for (QLineEdit* e : {Edit1, Edit2}) e->setMaxLength(6);
    StaticText = new QLabel(this);
    StaticText->setObjectName(QStringLiteral("StaticText"));
    StaticText->setFixedSize(48, 22);
    StaticText->setFrameShape(QFrame::Box);
    // Without the filled background the label would not paint the palette colour that SetColour
    // gives it.
    StaticText->setAutoFillBackground(true);
    SpeedButton1 = new QPushButton(tr("色指定"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    grid->addWidget(new QLabel(tr("横"), this), 0, 0);
    grid->addWidget(Edit1, 0, 1);
    grid->addWidget(new QLabel(tr("縦"), this), 1, 0);
    grid->addWidget(Edit2, 1, 1);
    grid->addWidget(new QLabel(tr("色"), this), 2, 0);
    auto* colourRow = new QHBoxLayout;
    colourRow->addWidget(StaticText);
    colourRow->addWidget(SpeedButton1);
    colourRow->addStretch();
    grid->addLayout(colourRow, 2, 1);

    cbUmekomi = new QCheckBox(tr("画像敷詰を行う"), this);
    cbUmekomi->setObjectName(QStringLiteral("cbUmekomi"));
    GroupBox1 = new QGroupBox(tr("敷詰める画像(BMP)"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    UmekomiFile = new QLineEdit(GroupBox1);
    UmekomiFile->setObjectName(QStringLiteral("UmekomiFile"));
    UmekomiFile->setMinimumWidth(220);
    SpeedButton2 = new QPushButton(tr("画像ブラウズ"), GroupBox1);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    auto* fileRow = new QHBoxLayout(GroupBox1);
    fileRow->addWidget(UmekomiFile, 1);
    fileRow->addWidget(SpeedButton2);

    Button1 = new QPushButton(tr("ＯＫ"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(tr("キャンセル"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    // Push buttons in a dialog are auto-default and click themselves on Enter while they have the
    // focus. Switched off, so that Enter is left to keyPressEvent.
    for (QPushButton* b : {Button1, Button2, SpeedButton1, SpeedButton2}) b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);

    auto* column = new QVBoxLayout(this);
    column->addLayout(grid);
    column->addWidget(cbUmekomi);
    column->addWidget(GroupBox1);
    column->addLayout(buttons);

    connect(Button1, &QPushButton::clicked, this, &TNewImgForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TNewImgForm::Button2Click);
    connect(SpeedButton1, &QPushButton::clicked, this, &TNewImgForm::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TNewImgForm::SpeedButton2Click);
    // Has to follow the building of the widgets, since it writes into them.
    FormCreate();
    if (parent) {
        // The size must be settled before centring. A 300 x 200 dialog over a parent at (100, 100)
        // sized 1000 x 800 moves to (599 - 149, 499 - 99) = (450, 400).
        adjustSize();
        move(parent->geometry().center() - rect().center());
    }
}

void TNewImgForm::FormCreate()
{
    CResumeDialog memory;
    int width = 640, height = 480;
    std::uint32_t colour = 0xFFFFFF;
    bool tiled = false;
    QString file;
    // The slot numbers 0 to 4 match the order of the Add calls in Button1Click; change both
    // together.
    if (memory.Load("NewImage") == 0) {
        width = memory.GetInt(0, 1, static_cast<int>(kMaxPictureSide));
        height = memory.GetInt(1, 1, static_cast<int>(kMaxPictureSide));
        colour = static_cast<std::uint32_t>(memory.GetInt(2, 0, 0xFFFFFF));
        tiled = memory.GetInt(3, 0, 1) == 1;
        file = QString::fromStdString(memory.GetString(4));
        // One failed read discards all five values, so remembered and default values are not
        // mixed.
        if (memory.Failed()) width = 640, height = 480, colour = 0xFFFFFF, tiled = false, file.clear();
    }
    // Only the fields are filled here: SheetWidth() and SheetHeight() keep their old values until
    // OK.
    Edit1->setText(QString::number(width));
    Edit2->setText(QString::number(height));
    SetColour(colour);
    cbUmekomi->setChecked(tiled);
    UmekomiFile->setText(file);
}

void TNewImgForm::SetColour(std::uint32_t colour)
{
    // The lowest byte is red and the third is blue: 0xFF8000 shows as red 0, green 128, blue 255.
    // Bits above the 24 are dropped.
    colour_ = colour & 0xFFFFFF;
    QPalette p = StaticText->palette();
    p.setColor(QPalette::Window, QColor(colour_ & 0xFF, (colour_ >> 8) & 0xFF, (colour_ >> 16) & 0xFF));
    StaticText->setPalette(p);
}

bool TNewImgForm::Tiled() const
{
    return cbUmekomi->isChecked();
}

QString TNewImgForm::TileFile() const
{
    return UmekomiFile->text();
}

void TNewImgForm::Button1Click()
{
    const int width = TypedSide(Edit1);
    const int height = TypedSide(Edit2);
    // Two sides that pass one by one may still be refused together by DibSizeAllowed. The dialog
    // then stays open with nothing stored.
    if (width == 0 || height == 0 || !DibSizeAllowed(width, height)) {
        ShowMessage(this, tr("画像サイズを指定してください"), QString());
        return;
    }
    width_ = width;
    height_ = height;
    CResumeDialog memory;
    memory.AddInt(width_);
    memory.AddInt(height_);
    memory.AddInt(static_cast<int>(colour_));
    // The tile file is remembered even with the box unticked, so the path is there again next
    // time.
    memory.AddInt(Tiled() ? 1 : 0);
    memory.AddString(TileFile().toStdString());
    memory.Save("NewImage");
    accept();
}

void TNewImgForm::Button2Click()
{
    reject();
}

void TNewImgForm::SpeedButton1Click()
{
    const QColor start(colour_ & 0xFF, (colour_ >> 8) & 0xFF, (colour_ >> 16) & 0xFF);
    const QColor chosen = QColorDialog::getColor(start, this);
    // A cancelled colour dialog returns an invalid colour, and the sheet colour then stays. Red
    // 255, green 128, blue 0 is packed as 0x0080FF.
    if (chosen.isValid())
        SetColour(static_cast<std::uint32_t>(chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16)));
}

void TNewImgForm::SpeedButton2Click()
{
    FileRequest request;
    request.filter = tr("ビットマップ (*.bmp)");
    // With a file already entered, the search starts in its folder with its name proposed.
    if (!TileFile().isEmpty()) {
        request.folder = QFileInfo(TileFile()).absolutePath();
        request.proposedName = TileFile();
    }
    const FileAnswer answer = AskFileName(this, request);
    if (!answer.fileName.isEmpty()) UmekomiFile->setText(answer.fileName);
}

void TNewImgForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Button1Click();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        Button2Click();
        return;
    }
    QDialog::keyPressEvent(event);
}
