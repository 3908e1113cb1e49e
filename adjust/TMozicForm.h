#pragma once
// "モザイク処理": the picture in square blocks of 2 to 16 pixels, each of its average colour. The
// block size is remembered under "Mozic"; the window has no preview.

#include "app/ToolForm.h"

class QLabel;
class QPushButton;
class QSlider;

class TMozicForm : public ToolForm {
    Q_OBJECT
public:
    explicit TMozicForm(QWidget* parent);

    void Setup(TMDIChild* child) override;
    // Centres the window and puts the slider to the size used last time.
    void FormShow();
    void TrackBarChange();
    void bOKClick() override;

    QSlider* TrackBar;
    QLabel* tSize;

protected:
    void showEvent(QShowEvent* event) override;
};
