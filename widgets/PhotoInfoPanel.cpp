/*
 * Builds one caption/value label pair for each row that PhotoInfoRows gives for an empty
 * PhotoInfo, and keeps the value labels in values_ under the row's identifier. Show asks for the
 * rows again with real data and finds each label by that identifier, so the two calls are tied by
 * the identifiers and not by row order. On the way to its label a value passes through Translated,
 * which rewrites the few texts that carry Japanese words.
 */
#include "widgets/PhotoInfoPanel.h"

#include <QFormLayout>
#include <QLabel>
#include <QRegularExpression>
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
    // Makes rows follow the viewport's width. With the horizontal bar off, long values then wrap
    // instead of running out of reach.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* rows = new QWidget(scroll);
    auto* form = new QFormLayout(rows);
    form->setContentsMargins(8, 6, 8, 6);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignTop);
    form->setRowWrapPolicy(QFormLayout::DontWrapRows);
    for (const PhotoInfoRow& row : PhotoInfoRows(PhotoInfo{})) {
        const QString id = QString::fromLatin1(row.id);
        auto* caption = new QLabel(tr(row.caption), rows);
        caption->setObjectName(id + QStringLiteral("Caption"));
        auto* value = new QLabel(rows);
        value->setObjectName(id);
        value->setWordWrap(true);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Values come from the photo, so characters that look like markup are shown literally.
        value->setTextFormat(Qt::PlainText);
        value->setMinimumWidth(120);
        form->addRow(caption, value);
        values_.insert(id, value);
    }
    scroll->setWidget(rows);
    column->addWidget(scroll);
}

// The kit writes the units of its values in Japanese: "1.2 MB（1,234,567 バイト）", "24 ビット",
// "不採用". The same texts through the translation (in Japanese they come out unchanged).
QString PhotoInfoPanel::Translated(const QString& id, const QString& value) const
{
    static const QRegularExpression bytes(QStringLiteral("^(.*) バイト$"));
    static const QRegularExpression rounded(QStringLiteral("^(.*)（(.*) バイト）$"));
    static const QRegularExpression bits(QStringLiteral("^(\\d+) ビット$"));
    if (id == QLatin1String("fileSize")) {
        // "1.2 MB（1,234,567 バイト）" splits into "1.2 MB" and "1,234,567". Both go into one arg call,
        // so a percent sign in the first cannot be taken for the second's place.
        if (const QRegularExpressionMatch m = rounded.match(value); m.hasMatch())
            return tr("%1（%2）").arg(m.captured(1), tr("%1 バイト").arg(m.captured(2)));
        if (const QRegularExpressionMatch m = bytes.match(value); m.hasMatch())
            return tr("%1 バイト").arg(m.captured(1));
    } else if (id == QLatin1String("depth")) {
        if (const QRegularExpressionMatch m = bits.match(value); m.hasMatch())
            return tr("%1 ビット").arg(m.captured(1));
    } else if (id == QLatin1String("rating") && value == QStringLiteral("不採用")) {
        return tr("不採用");
    }
    return value;
}

void PhotoInfoPanel::Show(const PhotoInfo& info)
{
    for (const PhotoInfoRow& row : PhotoInfoRows(info)) {
        const QString id = QString::fromLatin1(row.id);
        // A row without a label gives a null pointer here and is skipped.
        if (QLabel* value = values_.value(id)) value->setText(Translated(id, QString::fromStdString(row.value)));
    }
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
