#pragma once
// The photo's information as caption/value rows (imagekit/photo_info.h gives the rows): the
// image windows' dock and the browser's show the same panel. Values can be selected and copied;
// an unknown value shows as an empty row, never as an error.

#include <QHash>
#include <QWidget>

#include "imagekit/photo_info.h"

class QLabel;

class PhotoInfoPanel : public QWidget {
    Q_OBJECT
public:
    explicit PhotoInfoPanel(QWidget* parent = nullptr);

    void Show(const PhotoInfo& info);
    void Clear();
    // The shown value of a row by its identifier ("camera"); empty for an unknown row.
    QString Value(const QString& id) const;

private:
    QString Translated(const QString& id, const QString& value) const;

    QHash<QString, QLabel*> values_;
};
