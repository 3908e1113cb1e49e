#pragma once
// The text-image generator "文字画像の生成": one line of text in a chosen font, size, style and
// colour on a background with a margin, previewed as it is typed; OK makes the finished picture
// (twice the margin, anti-aliased by drawing twice as large and halving). Remembers its values
// under "Letter".

#include <cstdint>
#include <functional>

#include <QDialog>
#include <QFont>

#include "core/combine.h"
#include "compose/letter_render.h"
#include "imagekit/ImageBlock.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;

// The font chooser; tests install their own. True with the chosen font when the user confirms.
using FontChooser = std::function<bool(QWidget* parent, QFont& font)>;
FontChooser SetFontChooser(FontChooser chooser); // empty: the desktop's font dialog

class TLetterForm : public QDialog {
    Q_OBJECT
public:
    explicit TLetterForm(QWidget* parent);

    void FormShow();
    void SpeedButton1Click(); // font
    void SpeedButton2Click(); // background colour
    void SpeedButton3Click(); // text colour
    void Button1Click();      // OK
    void DrawPreview();
    // A font as the chooser gives it: family, size and the three recognised styles.
    void ApplyFont(const QFont& font);

    // After OK.
    ImageBlock TakeTextImage() { return std::move(textImage_); }
    bool AntiAliased() const { return antiAliased_; }
    TextColours Colours() const;
    LetterFont CurrentFont() const;
    std::uint32_t TextColour() const { return textColour_; }
    std::uint32_t BackColour() const { return backColour_; }

    QLabel* StaticText1;
    QLabel* StaticText2;
    QLabel* StaticText3;
    QLabel* StaticText4;
    QLabel* StaticText5;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton2;
    QToolButton* SpeedButton3;
    QLineEdit* Edit2;
    QLineEdit* Edit1;
    QCheckBox* CheckBox1;
    QScrollArea* ScrollBox1;
    QLabel* Image;
    QPushButton* Button1;
    QPushButton* Button2;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SetStyle(bool bold, bool italic);
    int Margin() const;

    bool bold_ = false;
    bool italic_ = false;
    std::uint32_t textColour_ = 0x000000;
    std::uint32_t backColour_ = 0xFFFFFF;
    bool shown_ = false;
    ImageBlock textImage_;
    bool antiAliased_ = false;
};
