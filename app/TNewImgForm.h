#pragma once
// The new coloured sheet's window: size, sheet colour, and an optional picture to tile it with.
// Remembers its values under "NewImage" (width, height, colour 0x00BBGGRR, tile flag, tile file).

#include <cstdint>

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TNewImgForm : public QDialog {
    Q_OBJECT
public:
    explicit TNewImgForm(QWidget* parent);

    void FormCreate();
    void Button1Click(); // OK: checks the size, stores the memory, closes with OK
    void Button2Click();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SetColour(std::uint32_t colour);

    int SheetWidth() const { return width_; }
    int SheetHeight() const { return height_; }
    std::uint32_t Colour() const { return colour_; }
    bool Tiled() const;
    QString TileFile() const;

    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLabel* StaticText;
    QPushButton* SpeedButton1;
    QCheckBox* cbUmekomi;
    QGroupBox* GroupBox1;
    QLineEdit* UmekomiFile;
    QPushButton* SpeedButton2;
    QPushButton* Button1;
    QPushButton* Button2;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int width_ = 640;
    int height_ = 480;
    std::uint32_t colour_ = 0xFFFFFF;
};
