#pragma once
// The histogram display (caption "ヒストグラム"): the active picture's luminance or one colour
// channel as 256 vertical lines on white. The image window computes the histograms just before
// the window opens; OK, Enter and Escape close it. DrawHistogram is shared with the correction
// window, which draws the same picture with a wider margin.

#include <array>
#include <cstdint>

#include "app/ToolForm.h"

class QLabel;
class QPushButton;
class QRadioButton;

// channel 0 luminance, 1 red, 2 green, 3 blue
const std::array<std::uint32_t, 256>& ChildHistogram(const TMDIChild& child, int channel);
// White picture of size; bin i is the line at x = i + ox from y = height - 2 up to
// height - count x (height - 4) / max - 2, in the channel's pen (grey, red, green, blue).
QImage DrawHistogram(const std::array<std::uint32_t, 256>& counts, QSize size, int ox, int channel);

class THistForm : public ToolForm {
    Q_OBJECT
public:
    explicit THistForm(QWidget* parent);
    void Setup(TMDIChild* child) override;
    void bOKClick() override;
    void rbRClick();
    void rbGClick();
    void rbBClick();
    void rbAClick();

    // What Image1 shows, for looking at and for tests.
    const QImage& HistogramImage() const { return histogram_; }

    QWidget* Panel1;
    QLabel* Image1;
    QRadioButton* rbR;
    QRadioButton* rbG;
    QRadioButton* rbB;
    QRadioButton* rbA;

private:
    void Draw(int channel);
    QImage histogram_;
};
