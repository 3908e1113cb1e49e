#pragma once
// The resize window: a percentage, or width and height with the ratio kept or free, applied by
// plain kit scaling (method 0), area-averaging oversampling (1) or bilinear interpolation (2).
// Pictures above 22 000 000 pixels are refused with a message; the window then stays open.

#include "app/ToolForm.h"

class QGroupBox;
class QLineEdit;
class QPushButton;
class RadioGroup;

class TResizeForm : public ToolForm {
    Q_OBJECT
public:
    explicit TResizeForm(QWidget* parent);

    // 0 plain, 1 oversampling, 2 bilinear; sets the caption. Call before Setup.
    void SetMethod(int method);
    int Method() const { return method_; }

    void Setup(TMDIChild* child) override;
    void Edit1Change();
    void Edit2Change();
    void Edit3Change();
    void bOKClick() override;

    QGroupBox* GroupBox1;
    QLineEdit* Edit3;
    QGroupBox* GroupBox2;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    ::RadioGroup* RadioGroup;

private:
    bool RatioKept() const;
    // The window's own writes of the fields, which the change handlers must not take as typing.
    void SetField(QLineEdit* edit, const QString& text);

    int method_ = 0;
    int w0_ = 1;
    int h0_ = 1;
    bool updating_ = false;
};
