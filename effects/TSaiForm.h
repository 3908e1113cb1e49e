#pragma once
// The painting window: nine styles on the tabs of PageControl, each with its sliders, its pen
// choice and a run button. Every run paints a copy of the source picture (taken when the command
// was given) and opens the result in a new image window "新規画像"; no existing picture changes.
// Modeless and on top, made once and only hidden when closed; its controls and place are
// remembered under "Sai". The "Image View Control" buttons run main-window commands on the
// active image window.

#include <QDialog>
#include <QHash>
#include <QList>

#include "effects/painting.h"
#include "imagekit/ImageBlock.h"

class QFrame;
class QLabel;
class QPushButton;
class QSlider;
class QTabWidget;
class RadioGroup;
class CommandHost;

class TSaiForm : public QDialog {
    Q_OBJECT
public:
    explicit TSaiForm(CommandHost* main);
    ~TSaiForm() override;

    // A fresh copy of picture becomes the source of every run (an earlier one is freed).
    void SetSource(const ImageBlock& picture);
    const ImageBlock& Source() const { return source_; }

    void FormShow();
    void FormClose();
    void Button1Click() { close(); }
    void TB1_1Change(QSlider* brush);
    // Runs a style (1..8, 9 the line drawing) with its tab's values; true when a window was added.
    bool RunStyle(int style);
    // The values a style runs with, read from its tab (7 and 8 borrow 凹凸 from "手法６").
    PaintSettings SettingsOf(int style) const;
    void ImageViewClick(int button); // SpeedButton1 .. SpeedButton9

    QSlider* Slider(const QString& name) const { return sliders_.value(name); }
    ::RadioGroup* Pen(const QString& name) const { return pens_.value(name); }
    QPushButton* RunButton(int style) const { return runButtons_.value(style - 1); }
    QFrame* ProgressPanel(int style) const { return panels_.value(style - 1); }
    QLabel* ProgressLabelA(int style) const { return totals_.value(style - 1); }
    QLabel* ProgressLabelB(int style) const { return stepLabels_.value(style - 1); }
    // Every step number the last run showed, in order (for looking back at a run).
    const QList<int>& ShownSteps() const { return shownSteps_; }

    QTabWidget* PageControl;
    QPushButton* Button1;
    QFrame* Panel2;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void BuildTab(int index);
    void Deliver(ImageBlock result);
    QList<QWidget*> MemoryControls() const; // the 32 remembered controls, in order

    CommandHost* main_;
    ImageBlock source_;
    QHash<QString, QSlider*> sliders_;
    QHash<QString, ::RadioGroup*> pens_;
    QList<QWidget*> memoryOrder_;
    QList<QPushButton*> runButtons_;
    QList<QFrame*> panels_;
    QList<QLabel*> totals_;
    QList<QLabel*> stepLabels_;
    QList<int> shownSteps_;
    bool placed_ = false;
};
