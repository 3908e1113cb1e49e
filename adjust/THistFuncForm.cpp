/*
 * Lets the user set input levels and an optional gamma with the mouse, next to a histogram of the
 * chosen channel. The event filter turns mouse events on Panel2 and Label4 into calls of the drag
 * methods, which share drag_ and lastX_. These change the bar and the marker, and Low, High and
 * Gamma derive the parameters from them. The marker is placed from the bar's levels, so code that
 * changes the bar calls PlaceMarker afterwards. RebuildPreview and bOKClick both stretch first and
 * then adjust gamma, and must be kept alike.
 */
#include "adjust/THistFuncForm.h"

#include <algorithm>
#include <cstdlib>

#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

#include "adjust/THistForm.h"
#include "app/TMDIChild.h"

namespace {

constexpr int kScaleX = 8, kScaleY = 8; // where the histogram, the bar and the marker sit on the form
constexpr int kBarTop = 4, kBarHeight = 8;
constexpr int kPanel2Top = 158;
constexpr int kMarkerTop = 192;
constexpr int kAutoClip = 3; // thousandths of the pixels at each end

QWidget* Mark(QWidget* parent, const char* name, QColor colour, QRect geometry)
{
    auto* w = new QWidget(parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    w->setGeometry(geometry);
    // Clicks pass through the mark to the widget beneath, so Panel2 gets a press on its bar
    // directly and in its own coordinates.
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    return w;
}

QLabel* Text(QWidget* parent, const char* name, const QString& text, QRect geometry, QColor colour)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(geometry);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
    return l;
}

} // namespace

THistFuncForm::THistFuncForm(QWidget* parent) : ToolForm(parent)
{
    setObjectName(QStringLiteral("HistFuncForm"));
    setWindowTitle(tr("ヒストグラム補正"));
    setFixedSize(596, 290);
    // The preview is centred on a 100 x 100 square, so a full 200 x 200 preview starts at (388, 8),
    // right of the histogram.
    SetPreviewFrame(QPoint(438, 58), 100);

    // One container holds the scale so that the histogram, the bar and the marker share coordinates.
    auto* scale = new QWidget(this);
    scale->setGeometry(kScaleX, kScaleY, 372, 210);
    Panel1 = new QWidget(scale);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, 358, 139);
    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 358, 139);
    // The two ticks stand under bins 0 and 255: the histogram is drawn with a margin of 51, so
    // they are at 51 and 51 + 255 = 306.
    Shape3 = Mark(scale, "Shape3", Qt::red, QRect(51, 139, 1, 6));
    Label2 = Text(scale, "Label2", QStringLiteral(" 0 "), QRect(40, 145, 24, 12), Qt::red);
    Label2->setAlignment(Qt::AlignCenter);
    Shape4 = Mark(scale, "Shape4", Qt::red, QRect(306, 139, 1, 6));
    Label3 = Text(scale, "Label3", QStringLiteral(" 255 "), QRect(293, 145, 26, 12), Qt::red);
    Label3->setAlignment(Qt::AlignCenter);

    Panel2 = new QWidget(scale);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setGeometry(0, kPanel2Top, 372, kBarTop * 2 + kBarHeight);
    Panel2->setCursor(Qt::SizeHorCursor);
    Shape2 = Mark(Panel2, "Shape2", Qt::black, QRect(barLeft_, kBarTop, barWidth_, kBarHeight));
    Label1 = Text(scale, "Label1", tr("この帯の両端をドラッグして明度範囲を指定します"),
                  QRect(0, kPanel2Top + 18, 372, 14), palette().color(QPalette::WindowText));

    Shape5 = Mark(scale, "Shape5", Qt::blue, QRect(0, 0, 1, 139));
    Label4 = Text(scale, "Label4", QStringLiteral("CENTER"), QRect(0, kMarkerTop, 41, 14), Qt::blue);
    Label4->setAlignment(Qt::AlignCenter);
    QFont small = Label4->font();
    small.setPointSize(7);
    Label4->setFont(small);
    Label4->setCursor(Qt::SizeHorCursor);

    const auto radio = [this](const char* name, const QString& text, int x) {
        auto* b = new QRadioButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(x, 240, 50, 20);
        return b;
    };
    rbR = radio("rbR", QStringLiteral("R"), 8);
    rbG = radio("rbG", QStringLiteral("G"), 50);
    rbB = radio("rbB", QStringLiteral("B"), 92);
    rbA = radio("rbA", tr("平均"), 134);
    rbA->setChecked(true);
    const auto button = [this](const char* name, const QString& text, QRect geometry) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(geometry);
        b->setAutoDefault(false);
        return b;
    };
    Button2 = button("Button2", tr("自動調整"), QRect(388, 218, 96, 28));
    bReset = button("bReset", tr("リセット"), QRect(492, 218, 96, 28));
    Button1 = button("Button1", tr("キャンセル"), QRect(388, 252, 96, 28));
    bOK = button("bOK", QStringLiteral("OK"), QRect(492, 252, 96, 28));

    connect(rbR, &QRadioButton::clicked, this, &THistFuncForm::rbRClick);
    connect(rbG, &QRadioButton::clicked, this, &THistFuncForm::rbGClick);
    connect(rbB, &QRadioButton::clicked, this, &THistFuncForm::rbBClick);
    connect(rbA, &QRadioButton::clicked, this, &THistFuncForm::rbAClick);
    connect(Button2, &QPushButton::clicked, this, &THistFuncForm::Button2Click);
    connect(bReset, &QPushButton::clicked, this, &THistFuncForm::bResetClick);
    connect(Button1, &QPushButton::clicked, this, &THistFuncForm::Button1Click);
    connect(bOK, &QPushButton::clicked, this, &THistFuncForm::bOKClick);
    Panel2->installEventFilter(this);
    Label4->installEventFilter(this);
    // Moves Label4 and Shape5, so it has to come after both are created; it replaces their
    // provisional x of 0.
    PlaceMarker();
}

void THistFuncForm::Setup(TMDIChild* child)
{
    ToolForm::Setup(child);
    // Bar, marker, gamma switch and channel are not reset here; the histogram is redrawn for the
    // channel still selected.
    DrawHistogramOf(channel_);
}

bool THistFuncForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Panel2 || watched == Label4) {
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (type == QEvent::MouseButtonPress && mouse->button() != Qt::LeftButton) return true;
            // Panel2 stays still, so its local x will do. Label4 moves under the pointer during a
            // drag, which would shift its local x as well, so the marker is followed in screen
            // coordinates.
            const int panelX = mouse->position().toPoint().x();
            const int screenX = mouse->globalPosition().toPoint().x();
            if (watched == Panel2) {
                if (type == QEvent::MouseButtonPress) Panel2MouseDown(panelX);
                else if (type == QEvent::MouseMove) Panel2MouseMove(panelX);
                else Panel2MouseUp();
            } else {
                if (type == QEvent::MouseButtonPress) Label4MouseDown(screenX);
                else if (type == QEvent::MouseMove) Label4MouseMove(screenX);
                else Label4MouseUp();
            }
            return true;
        }
    }
    return ToolForm::eventFilter(watched, event);
}

void THistFuncForm::DrawHistogramOf(int channel)
{
    if (!ImageWindow()) return;
    histogram_ = DrawHistogram(ChildHistogram(*ImageWindow(), channel), Image1->size(), 51, channel);
    Image1->setPixmap(QPixmap::fromImage(histogram_));
}

void THistFuncForm::SetChannel(int channel)
{
    channel_ = std::clamp(channel, 0, 3);
    // Indexed by channel number, so the order matters: 0 is the average, then red, green and blue.
    // setChecked does not emit clicked, so no slot runs from here.
    QRadioButton* buttons[] = {rbA, rbR, rbG, rbB};
    buttons[channel_]->setChecked(true);
}

void THistFuncForm::rbRClick()
{
    SetChannel(1);
    DrawHistogramOf(1);
    RebuildPreview();
}

void THistFuncForm::rbGClick()
{
    SetChannel(2);
    DrawHistogramOf(2);
    RebuildPreview();
}

void THistFuncForm::rbBClick()
{
    SetChannel(3);
    DrawHistogramOf(3);
    RebuildPreview();
}

void THistFuncForm::rbAClick()
{
    SetChannel(0);
    DrawHistogramOf(0);
}

int THistFuncForm::MarkerLeft() const
{
    return Label4->x();
}

int THistFuncForm::Gamma() const
{
    return MarkerGamma(Label4->x(), barLeft_, barWidth_);
}

void THistFuncForm::RebuildPreview()
{
    const int low = Low(), high = High(), channel = channel_;
    const bool gamma = gammaOn_;
    const int g = Gamma();
    RebuildWithTmdib([=](TMDIB& work) {
        work.StretchLevels(low, high, channel);
        if (gamma) work.AdjustGamma(g);
    });
}

void THistFuncForm::ApplyBar()
{
    Shape2->setGeometry(barLeft_, kBarTop, barWidth_, kBarHeight);
}

void THistFuncForm::MoveMarkerTo(int labelLeft)
{
    Label4->move(labelLeft, kMarkerTop);
    // The label is 41 pixels wide, so 20 puts the line at its middle.
    Shape5->move(labelLeft + 20, 0);
}

void THistFuncForm::PlaceMarker()
{
    // The line ends up at 51 plus the level, as 31 + 20 = 51 is the histogram's margin. With
    // levels 0..255 and 50 percent, 50 * 255 / 100 = 127 gives a label at 158 and the line at 178,
    // over bin 127.
    MoveMarkerTo(Low() + markerPercent_ * (High() - Low()) / 100 + 31);
}

void THistFuncForm::PlaceBar(int low, int high)
{
    // Inverse of Low() and High(): levels 20..200 give left 76 and width 181, which read back as
    // 76 - 56 = 20 and 76 + 181 - 57 = 200.
    barLeft_ = low + 56;
    barWidth_ = high - low + 1;
    ApplyBar();
    PlaceMarker();
}

Levels THistFuncForm::AutoLevels() const
{
    if (!ImageWindow()) return {};
    return DetectLevels(ChildHistogram(*ImageWindow(), channel_), ImageWindow()->histograms.pixelCount, kAutoClip);
}

void THistFuncForm::Button2Click()
{
    const Levels levels = AutoLevels();
    PlaceBar(levels.low, levels.high);
    RebuildPreview();
}

void THistFuncForm::bResetClick()
{
    barLeft_ = 56;
    barWidth_ = 256;
    ApplyBar();
    markerPercent_ = 50;
    PlaceMarker();
    // Gamma is switched off only here; putting the marker back to 50 percent would not do it.
    gammaOn_ = false;
    RebuildPreview();
}

void THistFuncForm::Panel2MouseDown(int x)
{
    // Each end can be caught within 7 pixels. For the full bar that is x 49..63 and 305..319;
    // where the zones of a narrow bar overlap, the left end wins.
    if (std::abs(x - barLeft_) < 8) drag_ = Drag::LeftEnd;
    else if (std::abs(x - (barLeft_ + barWidth_)) < 8) drag_ = Drag::RightEnd;
    else drag_ = Drag::None;
    lastX_ = x;
}

void THistFuncForm::Panel2MouseMove(int x)
{
    if (drag_ != Drag::LeftEnd && drag_ != Drag::RightEnd) return;
    const int dx = x - lastX_;
    if (dx == 0) return;
    if (drag_ == Drag::LeftEnd) {
        // The right edge is held while the left one moves: from left 56 and width 256, a move of
        // 20 gives 76 and 236, so Low() becomes 20 and High() stays 255. The stop at 6 lets a drag
        // take Low() down to -50.
        const int right = barLeft_ + barWidth_;
        const int left = std::max(barLeft_ + dx, 6);
        // A bar under 10 pixels is refused without updating lastX_, so later moves are still
        // measured from the last accepted place.
        if (right - left < 10) return;
        barLeft_ = left;
        barWidth_ = right - left;
    } else {
        // The right edge stops at 362, so a drag takes High() to 305 at most.
        const int width = std::min(barWidth_ + dx, 362 - barLeft_);
        if (width < 10) return;
        barWidth_ = width;
    }
    lastX_ = x;
    ApplyBar();
    RebuildPreview();
    PlaceMarker();
}

void THistFuncForm::Panel2MouseUp()
{
    if (drag_ == Drag::Marker) return;
    drag_ = Drag::None;
    // Panel2MouseMove rebuilds before it moves the marker, so this last rebuild is the one that
    // takes gamma from the marker's final place.
    RebuildPreview();
}

void THistFuncForm::Label4MouseDown(int screenX)
{
    // The press alone switches gamma on, even if the marker is not moved.
    gammaOn_ = true;
    drag_ = Drag::Marker;
    lastX_ = screenX;
}

void THistFuncForm::Label4MouseMove(int screenX)
{
    if (drag_ != Drag::Marker) return;
    const int lowest = barLeft_ + 5;
    const int highest = barLeft_ + barWidth_ - 5 - Label3->width();
    // std::clamp needs a lower bound that is not above the upper one. With Label3 26 pixels wide,
    // a bar under 36 pixels makes highest less than lowest, and the marker is then pinned at
    // lowest. For the full bar the range is 61..281.
    MoveMarkerTo(std::clamp(Label4->x() + screenX - lastX_, lowest, std::max(lowest, highest)));
    lastX_ = screenX;
}

void THistFuncForm::Label4MouseUp()
{
    if (drag_ != Drag::Marker) return;
    drag_ = Drag::None;
    // A marker drag rebuilds the preview only on release. Gamma() reads the label's position, so
    // it does not depend on markerPercent_, which is kept for later PlaceMarker calls.
    RebuildPreview();
    markerPercent_ = (Label4->x() * 100 - 3000) / (High() - Low());
}

void THistFuncForm::bOKClick()
{
    if (!ImageWindow() || !ImageWindow()->picture) return;
    const int low = Low(), high = High(), channel = channel_;
    const bool gamma = gammaOn_;
    const int g = Gamma();
    ApplyOptions options;
    // The maximum allows one picture height per pass: 600 rows make 600, or 1200 when gamma
    // follows the stretch.
    options.maximum = ImageWindow()->picture.Height() * (gamma ? 2 : 1);
    ApplyTmdib(
        [=](TMDIB& work, Progress& progress) {
            if (!work.StretchLevels(low, high, channel, progress)) return false;
            return !gamma || work.AdjustGamma(g, progress);
        },
        options);
}

void THistFuncForm::Button1Click()
{
    bCancelClick();
}
