/*
 * Draws a 256-bin histogram into an image and shows it for the channel picked with the radio
 * buttons. Each button's slot calls Draw with its channel number, Draw fetches the counts from the
 * image window, and DrawHistogram turns them into lines scaled to the tallest bin. Draw keeps the
 * finished image in histogram_ as well as in the label.
 */
#include "adjust/THistForm.h"

#include <algorithm>

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

#include "app/TMDIChild.h"

const std::array<std::uint32_t, 256>& ChildHistogram(const TMDIChild& child, int channel)
{
    return child.histograms.Channel(channel);
}

QImage DrawHistogram(const std::array<std::uint32_t, 256>& counts, QSize size, int ox, int channel)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    const std::uint32_t max = *std::max_element(counts.begin(), counts.end());
    // With no counts at all the blank picture is returned, which also keeps the scaling below from
    // dividing by zero.
    if (max == 0) return image;
    static const QColor pens[] = {QColor(128, 128, 128), QColor(255, 0, 0), QColor(0, 128, 0), QColor(0, 0, 255)};
    QPainter painter(&image);
    painter.setPen(pens[std::clamp(channel, 0, 3)]);
    const int h = size.height();
    for (int i = 0; i < 256; ++i) {
        // The product is taken in 64 bits because a large count times the height can pass 32 bits.
        // At height 139 the tallest bin gives 139 - 135 - 2 = 2 and a bin half as high 139 - 67 -
        // 2 = 70; an empty bin gives 137, which the test below leaves undrawn.
        const int top = h - static_cast<int>(std::int64_t{counts[static_cast<std::size_t>(i)]} * (h - 4) / max) - 2;
        // The end point is not drawn, as with a pen moved to the bottom and drawn up to top.
        if (top < h - 2) painter.drawLine(i + ox, h - 2, i + ox, top + 1);
    }
    return image;
}

THistForm::THistForm(QWidget* parent) : ToolForm(parent)
{
    setObjectName(QStringLiteral("HistForm"));
    setWindowTitle(tr("ヒストグラム"));
    SetUsesPreview(false);
    setFixedSize(276, 208);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(8, 8, 260, 141);
    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(1, 1, 258, 139);

    const auto radio = [this](const char* name, const QString& text, int x) {
        auto* b = new QRadioButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(x, 160, 52, 20);
        return b;
    };
    rbR = radio("rbR", QStringLiteral("R"), 8);
    rbG = radio("rbG", QStringLiteral("G"), 52);
    rbB = radio("rbB", QStringLiteral("B"), 96);
    rbA = radio("rbA", tr("平均"), 140);
    rbA->setChecked(true);
    bOK = new QPushButton(QStringLiteral("OK"), this);
    bOK->setObjectName(QStringLiteral("bOK"));
    bOK->setAutoDefault(false);
    bOK->setGeometry(204, 174, 64, 26);

    connect(rbR, &QRadioButton::clicked, this, &THistForm::rbRClick);
    connect(rbG, &QRadioButton::clicked, this, &THistForm::rbGClick);
    connect(rbB, &QRadioButton::clicked, this, &THistForm::rbBClick);
    connect(rbA, &QRadioButton::clicked, this, &THistForm::rbAClick);
    connect(bOK, &QPushButton::clicked, this, &THistForm::bOKClick);
}

void THistForm::Setup(TMDIChild* child)
{
    ToolForm::Setup(child);
    Draw(0);
}

void THistForm::Draw(int channel)
{
    if (!ImageWindow()) return;
    // The margin of 1 puts bin 0 at x = 1 and bin 255 at x = 256, leaving one white column on each
    // side of the 258-pixel label.
    histogram_ = DrawHistogram(ChildHistogram(*ImageWindow(), channel), Image1->size(), 1, channel);
    Image1->setPixmap(QPixmap::fromImage(histogram_));
}

void THistForm::rbRClick()
{
    Draw(1);
}

void THistForm::rbGClick()
{
    Draw(2);
}

void THistForm::rbBClick()
{
    Draw(3);
}

void THistForm::rbAClick()
{
    Draw(0);
}

void THistForm::bOKClick()
{
    accept();
}
