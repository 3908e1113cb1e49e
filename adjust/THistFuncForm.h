#pragma once
// Histogram correction (caption "ヒストグラム補正"): the channel's histogram with a range bar under
// it whose ends set the input levels stretched to 0..255 (StretchLevels), and a "CENTER" marker
// whose place sets a gamma applied after the stretch once it has been dragged. "自動調整" places
// the bar at the automatic levels (DetectLevels at a clip of 3 thousandths, the detection the
// one-click corrections of adjust/auto_correct.h use too).
//
// Bar coordinates are Panel2's: the bar starts at left 56, width 256, which reads as 0..255.

#include "adjust/auto_levels.h"
#include "app/ToolForm.h"

class QLabel;
class QPushButton;
class QRadioButton;

class THistFuncForm : public ToolForm {
    Q_OBJECT
public:
    explicit THistFuncForm(QWidget* parent);
    void Setup(TMDIChild* child) override;
    void bOKClick() override;
    void Button1Click(); // キャンセル
    void Button2Click(); // 自動調整
    void bResetClick();
    void rbRClick();
    void rbGClick();
    void rbBClick();
    void rbAClick();
    // x in Panel2's coordinates
    void Panel2MouseDown(int x);
    void Panel2MouseMove(int x);
    void Panel2MouseUp();
    // x in screen coordinates
    void Label4MouseDown(int screenX);
    void Label4MouseMove(int screenX);
    void Label4MouseUp();

    int Low() const { return barLeft_ - 56; }
    int High() const { return barLeft_ + barWidth_ - 57; }
    int BarLeft() const { return barLeft_; }
    int BarWidth() const { return barWidth_; }
    int Channel() const { return channel_; }
    bool GammaOn() const { return gammaOn_; }
    int MarkerPercent() const { return markerPercent_; }
    int Gamma() const; // from the marker's place
    int MarkerLeft() const;

    void SetChannel(int channel); // checks its button; no redraw or preview
    // The automatic levels of the current channel's histogram.
    Levels AutoLevels() const;
    // The bar that reads back low..high; the marker follows.
    void PlaceBar(int low, int high);
    const QImage& HistogramImage() const { return histogram_; }

    QWidget* Panel1;
    QLabel* Image1;
    QWidget* Shape3;
    QLabel* Label2;
    QWidget* Shape4;
    QLabel* Label3;
    QWidget* Panel2;
    QWidget* Shape2;
    QLabel* Label1;
    QLabel* Label4;
    QWidget* Shape5;
    QRadioButton* rbR;
    QRadioButton* rbG;
    QRadioButton* rbB;
    QRadioButton* rbA;
    QPushButton* Button2;
    QPushButton* bReset;
    QPushButton* Button1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Drag { None, LeftEnd, RightEnd, Marker };
    void RebuildPreview() override;
    void DrawHistogramOf(int channel);
    void ApplyBar();
    void PlaceMarker();
    void MoveMarkerTo(int labelLeft);

    int channel_ = 0;
    int barLeft_ = 56;
    int barWidth_ = 256;
    bool gammaOn_ = false;
    int markerPercent_ = 50;
    Drag drag_ = Drag::None;
    int lastX_ = 0;
    QImage histogram_;
};
