#pragma once
// The print window: the print style on four tabs (picture only; with a title; with a title and
// the shooting information; with the information), the picture's size as a percentage of the
// page width, the texts, and a preview painted exactly as the page will print. OK asks for the
// printer (a real one through CUPS, or a PDF file) and prints one page. The settings of the
// "Print" group are read at setup and written when the window closes, whichever button closed it.

#include <memory>

#include <QDialog>
#include <QImage>

#include "print/page_layout.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QRadioButton;
class QSlider;
class QTabWidget;
class QToolButton;
class QPushButton;
class TMDIChild;

class TPrintForm : public QDialog {
    Q_OBJECT
public:
    explicit TPrintForm(QWidget* parent);
    ~TPrintForm() override;

    void Setup(TMDIChild* child);
    QPrinter* Printer() const { return printer_.get(); }
    const PrintSettings& CurrentSettings() const { return settings_; }
    PrintTexts Texts() const;
    // The page as the preview shows it (and the printer will print it), at the preview's size.
    QImage PreviewPage() const { return preview_; }

    void PageControlChange();
    void rbSizeClick();
    void TrackBarChange();
    void ComboBoxChange();
    void SpeedButton2Click(); // Edit3 one day back
    void SpeedButton3Click(); // Edit3 one day on
    void SpeedButton4Click(); // Edit7 one day back
    void SpeedButton5Click(); // Edit7 one day on
    void cbExifDateClick();   // the date field: the photo's shooting date or today's
    void Button1Click();
    void Button2Click();
    void FormKeyDown(QKeyEvent* event);
    void FormClose();
    // Prints the page on the printer as it is set; false (with a message shown) on failure.
    bool PrintOnPrinter();

    QTabWidget* PageControl;
    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit7, *Edit8, *Edit9, *Edit10;
    QToolButton *SpeedButton2, *SpeedButton3, *SpeedButton4, *SpeedButton5;
    QLabel* Label1;
    QLabel* Label2;
    QRadioButton* rbSize;
    QRadioButton* rbResolution;
    QSlider* TrackBar;
    QComboBox* ComboBox;
    QPushButton* Button1;
    QPushButton* Button2;
    QLabel* Panel1; // the preview
    QCheckBox* cbExifDate;

protected:
    void keyPressEvent(QKeyEvent* event) override { FormKeyDown(event); }
    void done(int result) override;

private:
    void UpdatePanel();
    void FillDate();
    void StepDate(QLineEdit* field, int days);
    void Pair(QLineEdit* a, QLineEdit* b);

    std::unique_ptr<QPrinter> printer_;
    TMDIChild* child_ = nullptr;
    QImage picture_;    // the preview's copy, reduced
    QSize pictureSize_; // the picture's own size, which the page is laid out for
    QImage preview_;
    PrintSettings settings_;
    bool setupDone_ = false;
    bool closed_ = false;
};
