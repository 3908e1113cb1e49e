#include "widgets/PhotoInfoPanel.h"

#include <QFormLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

PhotoInfoPanel::PhotoInfoPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PhotoInfoPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // A long folder or many keywords scroll rather than widen the dock.
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* rows = new QWidget(scroll);
    auto* form = new QFormLayout(rows);
    form->setContentsMargins(8, 6, 8, 6);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignTop);
    form->setRowWrapPolicy(QFormLayout::DontWrapRows);
    for (const PhotoInfoRow& row : PhotoInfoRows(PhotoInfo{})) {
        const QString id = QString::fromLatin1(row.id);
        auto* caption = new QLabel(QString::fromUtf8(row.caption), rows);
        caption->setObjectName(id + QStringLiteral("Caption"));
        auto* value = new QLabel(rows);
        value->setObjectName(id);
        value->setWordWrap(true);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setTextFormat(Qt::PlainText);
        value->setMinimumWidth(120);
        form->addRow(caption, value);
        values_.insert(id, value);
    }
    scroll->setWidget(rows);
    column->addWidget(scroll);
}

void PhotoInfoPanel::Show(const PhotoInfo& info)
{
    for (const PhotoInfoRow& row : PhotoInfoRows(info))
        if (QLabel* value = values_.value(QString::fromLatin1(row.id)))
            value->setText(QString::fromStdString(row.value));
}

void PhotoInfoPanel::Clear()
{
    for (QLabel* value : values_) value->clear();
}

QString PhotoInfoPanel::Value(const QString& id) const
{
    const QLabel* value = values_.value(id);
    return value ? value->text() : QString();
}
