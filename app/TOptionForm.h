#pragma once
// The option dialog: edits the global settings on nine pages. Opened modally by the main window,
// which reads JpegQuality before and writes it after.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class QToolButton;
class RadioGroup;

class TOptionForm : public QDialog {
    Q_OBJECT
public:
    explicit TOptionForm(QWidget* parent);

    void FormShow();
    void bOKClick();
    void bCancelClick();
    void cbGMClick();
    void cbColorClick();
    void SpeedButton5Click();
    void SpeedButton6Click();

    void reject() override { bCancelClick(); }

    QTabWidget* PageControl1;
    QSlider* tbJpegQuality;
    QLabel* stJpegQuality;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton2;
    QToolButton* SpeedButton3;
    QCheckBox* cbJpegOptimize;
    QCheckBox* cbJpegProgressive;
    QSlider* tbAutoParam;
    QLabel* stAutoParam;
    QToolButton* SpeedButton4;
    RadioGroup* rgDispPalette;
    RadioGroup* RadioGroup3;
    QSlider* tbIP1;
    QLabel* stIP1;
    QToolButton* sbIP1;
    QSlider* tbIP2;
    QLabel* stIP2;
    QToolButton* sbIP2;
    QCheckBox* cbGM;
    QSlider* tbIPGM;
    QLabel* stIPGM;
    QCheckBox* cbColor;
    QSlider* tbIPR;
    QSlider* tbIPG;
    QSlider* tbIPB;
    QLabel* stIPR;
    QLabel* stIPG;
    QLabel* stIPB;
    RadioGroup* rgUndo;
    QSpinBox* seUndoSteps; // UndoSteps, 5..50: the deeper undo beside the 0..9 choice
    RadioGroup* rgClip;
    RadioGroup* RadioGroup1;
    RadioGroup* RadioGroup2;
    QLineEdit* edWallpaperCommand; // WallpaperCommand: the setter for desktops not known here
    QLineEdit* edSusieFolder;
    QToolButton* SpeedButton5;
    QToolButton* SpeedButton6;
    QCheckBox* cbOrientation;      // pictures open upright by their EXIF orientation
    QCheckBox* cbOpenFitted;       // a picture larger than its window opens whole
    QCheckBox* cbPortalDialogs;    // the desktop's file dialogs, through its portal
    QComboBox* cbLanguage;         // Language: automatic, 日本語, English (from the next start)
    QCheckBox* cbStripMetadata;    // saves write no shooting information
    QCheckBox* cbStripGps;         // saves leave out only the position
    RadioGroup* rgRawWhiteBalance; // how raw files develop: the camera's, automatic, daylight
    QSlider* tbRawBright;          // percent
    QLabel* stRawBright;
    RadioGroup* rgRawHighlight; // clip, blend, rebuild
    QCheckBox* cbRawHalfSize;
    QCheckBox* cbJpegLossless;     // JPEG turns, flips and crops saved on the blocks
    QCheckBox* cbJpegLosslessTrim; // ... trimming partial edge blocks instead of the ordinary save
    QPushButton* bOK;
    QPushButton* bCancel;

protected:
    void showEvent(QShowEvent* event) override;

private:
    int keptJpegQuality_ = 90;
    int keptAutoScaleParam_ = 5;
    int keptDispPalette_ = 0;
};
