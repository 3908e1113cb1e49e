#pragma once
// The date stamp window: the date (at opening the photo's EXIF shooting date, or today's when it
// has none or the option is off; changed through the calendar dialog), written as 2027/01/04
// whatever the system's locale, a comment, the font, the size step, five colours, the band and
// translucency, a preview of the picture reduced into the black panel, and OK, which lays the
// stamp on the full picture. Only the shooting-date option is remembered between uses.

#include <QDate>

#include "app/ToolForm.h"
#include "compose/date_stamp_text.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class TDateInForm : public ToolForm {
    Q_OBJECT
public:
    explicit TDateInForm(QWidget* parent);
    ~TDateInForm() override;

    // Takes the main window's place and size, fills the font list, reduces the picture into the
    // preview and draws.
    void Setup(TMDIChild* child) override;

    void SpeedButton1Click(); // "変更": the calendar dialog
    void cbExifDateClick();   // the photo's shooting date (from its EXIF) or today's
    void Redraw();
    void bOKClick() override;

    QDate StampDateValue() const { return date_; }
    // The text the stamp prints, and the style the controls give.
    QString StampText() const;
    DateStampStyle Style() const;
    QSize PreviewSize() const { return {pw_, ph_}; }
    const ImageBlock& PreviewBackground() const { return background_; }
    const ImageBlock& PreviewPicture() const { return shown_; }
    // "元画像と比較": the picture without the stamp left of the divider, with it right.
    QImage ComparedBefore() override { return ScreenImage(background_); }
    QImage ComparedAfter() override { return ScreenImage(shown_); }
    QRect ComparedRect() const override;

    QFrame* Panel1;
    QLabel* stDate;
    QPushButton* SpeedButton1;
    QLineEdit* Edit1;
    QComboBox* cbFontName;
    QComboBox* ComboBox1;
    QToolButton* sbCol1;
    QToolButton* sbCol2;
    QToolButton* sbCol3;
    QToolButton* sbCol4;
    QToolButton* sbCol5;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QCheckBox* cbExifDate;
    QFrame* Panel2;
    QLabel* PreviewImage;
    QPushButton* Image2;
    QPushButton* Image3;

private:
    void ShowDate();
    QDate StartDate() const;
    int ColourIndex() const;

    QButtonGroup* colours_;
    QDate date_;
    ImageBlock background_;
    ImageBlock shown_;
    int pw_ = 0;
    int ph_ = 0;
};
