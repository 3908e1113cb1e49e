#pragma once
// The serial renaming rule dialog: a common part, the number's digits and the start number, with
// a preview of the first new names (the common part's fields filled from each image). It keeps its values in the dialog memory "RenameRule" (loaded
// when it opens, stored when either button closes it). A common part that cannot be part of a
// file name is refused with a message and the dialog stays open.

#include <QDialog>
#include <QString>
#include <QStringList>

#include "browser/rename_rule.h"

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class RadioGroup;

class TRenameRule : public QDialog {
    Q_OBJECT
public:
    explicit TRenameRule(QWidget* parent);

    // The image whose new name the preview shows (its extension is kept).
    void SetFirstImage(const QString& image);
    // The images in renaming order; the preview shows the names of the first few.
    void SetImages(const QStringList& images);
    RenameRuleValues Values() const;

    void Button1Click();
    void Button2Click();
    void FormKeyDown(QKeyEvent* event);
    void UpdatePreview();

    QLineEdit* Edit;
    ::RadioGroup* RadioGroup;
    QLineEdit* Edit1;
    QLabel* Preview;
    QPushButton* Button1;
    QPushButton* Button2;

protected:
    void keyPressEvent(QKeyEvent* event) override { FormKeyDown(event); }
    void reject() override { Button2Click(); }

private:
    void Store();
    QStringList images_;
};
