/*
 * Builds the version dialog entirely in its constructor: a column of centred labels above an OK
 * button that accepts the dialog.
 */
#include "app/TAboutBox.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The parent owns the label. The name is read as Latin-1, so it must stay within that character
// set.
QLabel* Text(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignCenter);
    return label;
}
} // namespace

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(tr("ﾊﾞｰｼﾞｮﾝ情報"));
    auto* layout = new QVBoxLayout(this);
    Image1 = Text(this, "Image1", QString());
    Image2 = Text(this, "Image2", QString());
    ProductName = Text(this, "ProductName", QStringLiteral("Kumirona"));
    QFont big = ProductName->font();
    // Scales the label's own font instead of setting a fixed size, so 10 points become 16 and a
    // larger system font carries over.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    ProductName->setFont(big);
    Label3 = Text(this, "Label3", tr("写真レタッチソフト"));
    Version = Text(this, "Version", QStringLiteral("Version 1.00A"));
    Copyright = Text(this, "Copyright", QStringLiteral("Copyright (C) Ostrel"));
    Comments = Text(this, "Comments", QString());
    // A hidden widget takes no room in a Qt layout, so the empty label leaves no gap.
    Comments->setVisible(false);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    // The order here is the order from top to bottom; a label left out would not be placed by the
    // layout.
    for (QWidget* w : {static_cast<QWidget*>(Image1), static_cast<QWidget*>(Image2), static_cast<QWidget*>(ProductName),
                       static_cast<QWidget*>(Label3), static_cast<QWidget*>(Version), static_cast<QWidget*>(Copyright),
                       static_cast<QWidget*>(Comments)})
        layout->addWidget(w);
    layout->addWidget(OKButton, 0, Qt::AlignHCenter);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    setMinimumWidth(300);
}
