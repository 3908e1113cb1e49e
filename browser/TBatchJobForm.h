#pragma once
// The batch window: one job mode applied to a list of images, each result written under the
// image's own name (mode 4: a new extension) into the output folder. Modal; it remembers nothing.
// A run goes file by file on the window's thread, letting messages run between files so that
// "一括処理中止" is heard; the image in hand is always finished.

#include <QDialog>
#include <QStringList>

#include "browser/batch_rules.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class RadioGroup;

class TBatchJobForm : public QDialog {
    Q_OBJECT
public:
    explicit TBatchJobForm(QWidget* parent);

    // The set-up of a job: the fields, the settings area's caption and mode panel, the list.
    void SetupJob(const QString& jobName, const QString& sourceFolder, const QString& targetFolder,
                  const QStringList& files, int mode);

    void Button1Click();
    void OKButtonClick();
    void AbortButtonClick() { abort_ = true; }
    void CancelButtonClick() { reject(); }

    // The job as the controls give it (with the automatic-correction settings and JPEG quality).
    BatchJob JobFromControls() const;
    int Mode() const { return mode_; }
    const QStringList& Files() const { return files_; }
    const QString& TargetFolder() const { return targetFolder_; }
    bool Running() const { return running_; }

    QLabel* JobName;
    QLabel* SourceFolder;
    QLabel* FileCount;
    QLabel* TergetFolder;
    QFrame* Panel;
    QLabel* PanelCaption;
    QFrame* Panel_Mode2;
    RadioGroup* RadioGroup1;
    QFrame* Panel_Mode3;
    RadioGroup* RadioGroup2;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QLineEdit* Edit4;
    QFrame* Panel_Mode4;
    RadioGroup* RadioGroup3;
    QFrame* Panel_Mode5;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QCheckBox* CheckBox3;
    QCheckBox* CheckBox4;
    QSlider* TrackBar1;
    QFrame* Panel_Mode6;
    RadioGroup* RadioGroup4;
    QFrame* Panel_Mode7;
    RadioGroup* RadioGroup5;
    QFrame* Panel_Mode8;
    RadioGroup* RadioGroup6;
    QFrame* Panel_Mode9;
    RadioGroup* RadioGroup7;
    QPushButton* Button1;
    QPushButton* AbortButton;
    QPushButton* CancelButton;
    QPushButton* OKButton;
    QLabel* DoingFileName;
    QLabel* DoneCount;
    QLabel* YetCount;

Q_SIGNALS:
    // After each image of a run (index from 0), before the next one is looked at.
    void ImageDone(int index);

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    QFrame* ModePanel(int mode) const;
    const RadioGroup* FourStepGroup() const;
    void SetIdle(bool idle);
    void ShowCounts(int done, int left);

    QString sourceFolder_, targetFolder_;
    QStringList files_;
    int mode_ = 0;
    bool abort_ = false;
    bool running_ = false;
};
