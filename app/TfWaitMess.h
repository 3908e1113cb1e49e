#pragma once
// The wait message: a small modeless window with a job label and a progress bar, shown by every
// long operation. WaitProgress drives it through the Progress interface, so kit calls and our own
// pixel code report the same way; the main window installs one as the kit's progress sink.

#include <QDialog>

#include "base/Progress.h"

class QLabel;
class QProgressBar;

class TfWaitMess : public QDialog {
    Q_OBJECT
public:
    explicit TfWaitMess(QWidget* parent);

    // Shows the window (caption "Kumirona") with the bar at 0 of maximum; an empty text keeps the label.
    void Open(const QString& text, int maximum);
    void Advance(int count = 1);
    void Finish();

    QLabel* LabelJob1;
    QProgressBar* ProgressBar;

private:
    void Pump();
    qint64 lastPump_ = 0;
};

// The wait message seen as a Progress. Nested jobs keep the window open until the outer one ends.
class WaitProgress : public Progress {
public:
    explicit WaitProgress(TfWaitMess* window) : window_(window) {}
    void Begin(std::string_view caption, std::string_view text, int maximum) override;
    void Step(int count = 1) override;
    void End() override;

private:
    TfWaitMess* window_;
    int depth_ = 0;
    bool openedHere_ = false;
};
