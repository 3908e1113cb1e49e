#pragma once
// The browser options window: seven pages of radio groups and the extra file types, read from the
// "Browser" settings when shown and written on OK (Enter); Cancel (Escape) writes nothing.

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class RadioGroup;

class TfBrowserOption : public QDialog {
    Q_OBJECT
public:
    explicit TfBrowserOption(QWidget* parent);
    void FormShow();
    void Button1Click();
    void Button2Click();

    QTabWidget* PageControl1;
    RadioGroup* RadioGroup1; // DeleteMethod
    RadioGroup* RadioGroup2; // DoubleClick
    RadioGroup* rgClickSelect;
    RadioGroup* RadioGroup3; // AutoClose
    RadioGroup* rgRemakeSN;
    QLineEdit* Edit1; // the standard list, read-only
    QLineEdit* EnableFile;
    RadioGroup* RadioGroup4; // FullScrHQ
    RadioGroup* RadioGroup5; // SlideShowHQ
    RadioGroup* RadioGroup6; // ThumbSave
    QCheckBox* cbAutoThumbnail;
    QCheckBox* SharedThumbnails;
    QPushButton* Button1;
    QPushButton* Button2;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
