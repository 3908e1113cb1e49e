/*
 * Builds a painting window from a table of tabs and turns the controls of a tab into the settings
 * of one painting run. BuildTab creates the widgets of a table row and files them under generated
 * names and in style order, and the other methods find them through those names and positions.
 * SetSource has to supply a picture first; RunStyle then gathers values with SettingsOf, paints
 * while showing step numbers, and passes the result to Deliver. Showing the window loads the
 * stored values, and hiding it through reject stores them and releases the source.
 */
#include "effects/TSaiForm.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include <QAbstractButton>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabWidget>

#include "adjust/tone_commands.h"
#include "widgets/RadioGroup.h"
#include "app/TMDIChild.h"
#include "app/command_host.h"
#include "app/command_support.h"
#include "services/dialog_memory.h"
#include "app/help_opener.h"
#include "imagekit/imgkit.h"

namespace {

constexpr int kHelpTopic = 80;

// Wide enough for all nine tab titles side by side, tall enough for four sliders and the pens.
constexpr int kPageWidth = 490;
constexpr int kSliderPitch = 40;
constexpr int kSliderLeft = 140, kSliderWidth = kPageWidth - 12 - kSliderLeft - 80;
// Room for four slider rows and the pen box: 22 + 4 x 40 + 60 = 242, which puts the run box at 4 +
// 242 + 6 = 252. A tab with five sliders would run into the pens.
constexpr int kConditionsHeight = 22 + 4 * kSliderPitch + 60;
constexpr int kRunTop = 4 + kConditionsHeight + 6;

// The words left and right stand at the lo and hi ends, and design is the starting position. The
// texts are only marked for translation here; BuildTab passes them to tr, whose context has to be
// the same "TSaiForm".
struct SliderSpec {
    const char* caption;
    const char* left;
    const char* right;
    int lo, hi, design;
};

const SliderSpec kBrush{QT_TRANSLATE_NOOP("TSaiForm", "筆使い"),
                        QT_TRANSLATE_NOOP("TSaiForm", "正確"),
                        QT_TRANSLATE_NOOP("TSaiForm", "ラフ"),
                        4,
                        7,
                        6};
const SliderSpec kPalette20{QT_TRANSLATE_NOOP("TSaiForm", "色使い"),
                            QT_TRANSLATE_NOOP("TSaiForm", "写実的"),
                            QT_TRANSLATE_NOOP("TSaiForm", "ＰＯＰ風"),
                            0,
                            20,
                            10};
const SliderSpec kPalette10{QT_TRANSLATE_NOOP("TSaiForm", "色使い"),
                            QT_TRANSLATE_NOOP("TSaiForm", "写実的"),
                            QT_TRANSLATE_NOOP("TSaiForm", "ＰＯＰ風"),
                            0,
                            10,
                            5};
const SliderSpec kBlack20{QT_TRANSLATE_NOOP("TSaiForm", "黒ベタの強さ"),
                          QT_TRANSLATE_NOOP("TSaiForm", "薄く"),
                          QT_TRANSLATE_NOOP("TSaiForm", "濃く"),
                          1,
                          20,
                          10};
// The end words are swapped against kBlack20: here the low end is the dark one, so a higher value
// means lighter black.
const SliderSpec kBlack7{QT_TRANSLATE_NOOP("TSaiForm", "黒ベタの強さ"),
                         QT_TRANSLATE_NOOP("TSaiForm", "濃く"),
                         QT_TRANSLATE_NOOP("TSaiForm", "薄く"),
                         3,
                         7,
                         5};
const SliderSpec kRelief{QT_TRANSLATE_NOOP("TSaiForm", "凹凸"),
                         QT_TRANSLATE_NOOP("TSaiForm", "浅く"),
                         QT_TRANSLATE_NOOP("TSaiForm", "深く"),
                         5,
                         10,
                         7};
const SliderSpec kEdges{QT_TRANSLATE_NOOP("TSaiForm", "輪郭抽出"),
                        QT_TRANSLATE_NOOP("TSaiForm", "細かい"),
                        QT_TRANSLATE_NOOP("TSaiForm", "荒い"),
                        6,
                        10,
                        8};

// The number goes into the names of the progress widgets and is not the style number, which is the
// row's place in the table plus one. The line drawing is style 9 but carries 21.
struct TabSpec {
    const char* title;
    const char* prefix; // "TB1", "RG1"
    int number;         // 1..8, 21
    std::vector<SliderSpec> sliders;
    const char* runButton;
    const char* penCaption;
};

const std::vector<TabSpec>& Tabs()
{
    // Built once, on the first call, so references into it stay valid. The row order fixes the
    // style numbers and also the positions of the stored values; moving a row or a slider would
    // make earlier stored lists load into the wrong controls.
    static const std::vector<TabSpec> tabs = {
        {QT_TRANSLATE_NOOP("TSaiForm", "手法１"),
         "1",
         1,
         {kBrush, kPalette20, kBlack20},
         "Button2",
         QT_TRANSLATE_NOOP("TSaiForm", "輪郭線の描画ペン")},
        {QT_TRANSLATE_NOOP("TSaiForm", "手法２"),
         "2",
         2,
         {kPalette20},
         "Button3",
         QT_TRANSLATE_NOOP("TSaiForm", "輪郭線の描画ペン")},
        {QT_TRANSLATE_NOOP("TSaiForm", "手法３"),
         "3",
         3,
         {kPalette10, kBlack7},
         "Button5",
         QT_TRANSLATE_NOOP("TSaiForm", "輪郭線の描画ペン")},
        {QT_TRANSLATE_NOOP("TSaiForm", "手法４"),
         "4",
         4,
         {kBrush, kPalette20, kBlack20, kRelief},
         "Button6",
         QT_TRANSLATE_NOOP("TSaiForm", "輪郭線の描画ペン")},
        {QT_TRANSLATE_NOOP("TSaiForm", "手法５"),
         "5",
         5,
         {kBrush, kPalette20, kBlack20, kRelief},
         "Button7",
         QT_TRANSLATE_NOOP("TSaiForm", "輪郭線の描画ペン")},
        {QT_TRANSLATE_NOOP("TSaiForm", "手法６"),
         "6",
         6,
         {kBrush, kPalette20, kBlack20, kRelief},
         "Button8",
         QT_TRANSLATE_NOOP("TSaiForm", "輪郭線の描画ペン")},
        {QT_TRANSLATE_NOOP("TSaiForm", "手法７"),
         "7",
         7,
         {kPalette10, kBlack7},
         "Button9",
         QT_TRANSLATE_NOOP("TSaiForm", "輪郭線の描画ペン")},
        {QT_TRANSLATE_NOOP("TSaiForm", "手法８"),
         "8",
         8,
         {kPalette10, kBlack7},
         "Button10",
         QT_TRANSLATE_NOOP("TSaiForm", "輪郭線の描画ペン")},
        {QT_TRANSLATE_NOOP("TSaiForm", "線画"),
         "21",
         21,
         {kEdges},
         "Button4",
         QT_TRANSLATE_NOOP("TSaiForm", "描画ペン")},
    };
    return tabs;
}

QString SliderName(const TabSpec& tab, int k)
{
    // Counts from 1, so k = 2 on the first tab gives "TB1_3". The name is both the object name and
    // the key in sliders_, and TB1_1Change and SettingsOf rely on its form.
    return QStringLiteral("TB%1_%2").arg(QString::fromLatin1(tab.prefix)).arg(k + 1);
}

QString PenName(const TabSpec& tab)
{
    return QStringLiteral("RG%1_1").arg(QString::fromLatin1(tab.prefix));
}

} // namespace

TSaiForm::TSaiForm(CommandHost* main)
    : QDialog(main ? main->Frame() : nullptr,
              Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      main_(main)
{
    setObjectName(QStringLiteral("SaiForm"));
    setWindowTitle(tr("絵画・イラスト調画像作成"));
    setModal(false);
    const int pageHeight = kRunTop + 86 + 36;
    setFixedSize(kPageWidth + 26, 8 + pageHeight + 8 + 80 + 8);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->setUsesScrollButtons(false);
    PageControl->setGeometry(8, 8, kPageWidth + 10, pageHeight);
    // Tabs are built in table order because runButtons_, panels_, totals_ and stepLabels_ are
    // looked up by style - 1.
    for (int k = 0; k < static_cast<int>(Tabs().size()); ++k) BuildTab(k);
    PageControl->setCurrentIndex(0);

    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameShape(QFrame::StyledPanel);
    Panel2->setGeometry(8, 8 + pageHeight + 8, 320, 80);
    auto* title = new QLabel(QStringLiteral("Image View Control"), Panel2);
    title->setGeometry(6, 4, 300, 18);
    // Glyphs, hints and the cases of ImageViewClick share one order; a button added or moved has
    // to change in all three.
    const char* glyphs[] = {"◀",  "▶",  QT_TRANSLATE_NOOP("TSaiForm", "－"),  QT_TRANSLATE_NOOP("TSaiForm", "＋"), "×",
                            "γ↓", "γ↑", QT_TRANSLATE_NOOP("TSaiForm", "彩↓"), QT_TRANSLATE_NOOP("TSaiForm", "彩↑")};
    const char* hints[] = {
        QT_TRANSLATE_NOOP("TSaiForm", "前の画像を前面化"), QT_TRANSLATE_NOOP("TSaiForm", "次の画像を前面化"),
        QT_TRANSLATE_NOOP("TSaiForm", "縮小表示"),         QT_TRANSLATE_NOOP("TSaiForm", "拡大表示"),
        QT_TRANSLATE_NOOP("TSaiForm", "画像を閉じる"),     QT_TRANSLATE_NOOP("TSaiForm", "ガンマ値を下げる"),
        QT_TRANSLATE_NOOP("TSaiForm", "ガンマ値を上げる"), QT_TRANSLATE_NOOP("TSaiForm", "彩度を下げる"),
        QT_TRANSLATE_NOOP("TSaiForm", "彩度を上げる")};
    for (int k = 0; k < 9; ++k) {
        auto* b = new QPushButton(tr(glyphs[k]), Panel2);
        b->setObjectName(QStringLiteral("SpeedButton%1").arg(k + 1));
        b->setToolTip(tr(hints[k]));
        b->setFlat(true);
        b->setAutoDefault(false);
        b->setGeometry(6 + k * 34, 30, 32, 40);
        // k is captured by value: each button needs its own number after the loop has ended.
        connect(b, &QPushButton::clicked, this, [this, k] { ImageViewClick(k + 1); });
    }
    Button1 = new QPushButton(tr("終  了"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setAutoDefault(false);
    Button1->setGeometry(width() - 8 - 96, height() - 8 - 40, 96, 32);
    connect(Button1, &QPushButton::clicked, this, &TSaiForm::Button1Click);
    WatchHelpKey(this, [] { return kHelpTopic; });

    // Without remembered values the window opens centred on the main window.
    CResumeDialog memory;
    // Load returns 0 on success. For a main window 1000 wide at 100, this window of 516 goes to
    // 100 + (1000 - 516) / 2 = 342. With stored values, FormShow moves the window instead.
    if (memory.Load("Sai") != 0 && main_) {
        const QRect m = main_->Frame()->frameGeometry();
        move(m.left() + (m.width() - width()) / 2, m.top() + (m.height() - height()) / 2);
    }
}

TSaiForm::~TSaiForm() = default;

void TSaiForm::BuildTab(int index)
{
    const TabSpec& tab = Tabs()[static_cast<std::size_t>(index)];
    // Created without a parent because addTab hands the page over to PageControl.
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet%1").arg(index + 1));
    PageControl->addTab(page, tr(tab.title));

    auto* conditions = new QGroupBox(tr("作画条件設定"), page);
    conditions->setGeometry(6, 4, kPageWidth - 12, kConditionsHeight);
    int y = 22;
    for (int k = 0; k < static_cast<int>(tab.sliders.size()); ++k) {
        const SliderSpec& s = tab.sliders[static_cast<std::size_t>(k)];
        auto* caption = new QLabel(tr(s.caption), conditions);
        caption->setGeometry(8, y + 4, 84, 18);
        auto* left = new QLabel(tr(s.left), conditions);
        left->setGeometry(92, y + 4, 44, 18);
        left->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* slider = new QSlider(Qt::Horizontal, conditions);
        slider->setObjectName(SliderName(tab, k));
        slider->setGeometry(kSliderLeft, y, kSliderWidth, 26);
        slider->setRange(s.lo, s.hi);
        slider->setValue(s.design);
        slider->setPageStep(1);
        slider->setTickPosition(QSlider::TicksBelow);
        auto* right = new QLabel(tr(s.right), conditions);
        right->setGeometry(kSliderLeft + kSliderWidth + 6, y + 4, 70, 18);
        // Of the slider kinds in the table, only kPalette20 runs from 0 to 20, so its middle word
        // appears on no other slider.
        if (s.hi == 20 && s.lo == 0) {
            // Under the middle of the slider, below its tick marks.
            auto* middle = new QLabel(tr("絵画的"), conditions);
            middle->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
            middle->setGeometry(kSliderLeft + kSliderWidth / 2 - 40, y + 26, 80, 14);
        }
        sliders_.insert(slider->objectName(), slider);
        // The sliders of a tab come first and its pen choice after them. This sequence is the
        // layout of the stored list, which FormShow and FormClose both walk.
        memoryOrder_.push_back(slider);
        y += kSliderPitch;
    }
    auto* pen = new ::RadioGroup(tr(tab.penCaption), {tr("カラーペン"), tr("黒ペン")}, conditions, 2);
    pen->setObjectName(PenName(tab));
    pen->setGeometry(8, kConditionsHeight - 60, kPageWidth - 28, 54);
    pen->SetItemIndex(0);
    pens_.insert(pen->objectName(), pen);
    memoryOrder_.push_back(pen);

    // 筆使い sets 黒ベタ on its own tab (5 x 筆使い - 20, within 黒ベタ's range).
    if (tab.sliders.size() >= 3 && std::string_view(tab.sliders[0].caption) == kBrush.caption) {
        // The caption is compared by its text, not by its address. The test for three sliders
        // makes sure that the one ending in "_3" exists; styles 1, 4, 5 and 6 qualify.
        QSlider* brush = sliders_.value(SliderName(tab, 0));
        connect(brush, &QSlider::valueChanged, this, [this, brush] { TB1_1Change(brush); });
    }

    auto* run = new QGroupBox(tr("作画実行"), page);
    run->setGeometry(6, kRunTop, kPageWidth - 12, 86);
    auto* button = new QPushButton(tr("作画実行"), run);
    button->setObjectName(QString::fromLatin1(tab.runButton));
    button->setAutoDefault(false);
    button->setGeometry(8, 24, 96, 40);
    // The lambda needs a copy of the style, since index is gone once BuildTab returns.
    const int style = index + 1;
    connect(button, &QPushButton::clicked, this, [this, style] { RunStyle(style); });
    // One sentence on three lines: a translation breaks its own sentence where its lines end.
    const char* lines[] = {QT_TRANSLATE_NOOP("TSaiForm", "「作画実行」のボタンをクリックすると、現在選択され"),
                           QT_TRANSLATE_NOOP("TSaiForm", "ている画像を基に上記条件で作画し、新しい画像と"),
                           QT_TRANSLATE_NOOP("TSaiForm", "して表示されます。")};
    for (int k = 0; k < 3; ++k) {
        auto* l = new QLabel(tr(lines[k]), run);
        l->setGeometry(112, 18 + k * 20, 286, 18);
    }
    // Lies over the three lines of text and fills its own background, so they do not show through
    // while a run is in progress.
    auto* panel = new QFrame(run);
    panel->setObjectName(QStringLiteral("ProgressPanel%1").arg(tab.number));
    panel->setFrameShape(QFrame::Panel);
    panel->setAutoFillBackground(true);
    panel->setGeometry(112, 16, 284, 64);
    auto* caption = new QLabel(tr("画像処理工程"), panel);
    caption->setGeometry(8, 4, 120, 18);
    auto* total = new QLabel(panel);
    total->setObjectName(QStringLiteral("ProgressLabelA%1").arg(tab.number));
    total->setGeometry(8, 36, 180, 18);
    auto* step = new QLabel(QStringLiteral("0"), panel);
    step->setObjectName(QStringLiteral("ProgressLabelB%1").arg(tab.number));
    step->setGeometry(190, 8, 84, 48);
    QFont big = step->font();
    big.setPointSize(24);
    big.setBold(true);
    step->setFont(big);
    step->setAlignment(Qt::AlignCenter);
    panel->hide();
    // Appended once per tab, so that entry style - 1 in all four lists belongs to the same tab.
    runButtons_.push_back(button);
    panels_.push_back(panel);
    totals_.push_back(total);
    stepLabels_.push_back(step);
}

void TSaiForm::TB1_1Change(QSlider* brush)
{
    // The 黒ベタ slider two places after 筆使い on the same tab.
    const QString name = brush->objectName();
    // Swaps the last character of the name, so "TB4_1" leads to "TB4_3". An unknown name gives a
    // null pointer and nothing is changed.
    QSlider* black = sliders_.value(name.left(name.size() - 1) + QLatin1Char('3'));
    // Positions 4, 5, 6 and 7 give 0, 5, 10 and 15; the 0 is raised to the slider's minimum of 1.
    // The starting position 6 gives 10, which is also where the black slider starts.
    if (black) black->setValue(std::clamp(5 * brush->value() - 20, black->minimum(), black->maximum()));
}

void TSaiForm::SetSource(const ImageBlock& picture)
{
    // FormClose releases this copy, so a window that is shown again needs a new source before it
    // can run.
    source_ = ImgKitCopy(picture, "", "");
}

QList<QWidget*> TSaiForm::MemoryControls() const
{
    return memoryOrder_;
}

void TSaiForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window
    // returns. Loading then would throw away what the user has set since opening.
    if (!event->spontaneous()) FormShow();
}

void TSaiForm::FormShow()
{
    CResumeDialog memory;
    if (memory.Load("Sai") != 0) return;
    const QList<QWidget*> controls = MemoryControls();
    // Values are collected first and applied only when the whole list has been read, so a damaged
    // list leaves the controls and the position untouched.
    QList<int> values;
    for (int k = 0; k < controls.size(); ++k) {
        if (auto* s = qobject_cast<QSlider*>(controls[k]))
            values.push_back(memory.GetInt(k, s->minimum(), s->maximum()));
        else values.push_back(memory.GetInt(k, 0, 1));
    }
    // The position follows the controls, top before left: with 32 controls these are entries 32
    // and 33.
    const int top = memory.GetInt(static_cast<int>(controls.size()));
    const int left = memory.GetInt(static_cast<int>(controls.size()) + 1);
    if (memory.Failed()) return;
    for (int k = 0; k < controls.size(); ++k) {
        if (auto* s = qobject_cast<QSlider*>(controls[k])) {
            const QSignalBlocker quiet(s); // remembered 黒ベタ values stand as they were stored
            s->setValue(values[k]);
        } else if (auto* g = qobject_cast<::RadioGroup*>(controls[k])) {
            g->SetItemIndex(values[k]);
        }
    }
    // move and pos both count from the window frame, so a stored position comes back without
    // drifting by the height of the title bar.
    move(left, top);
}

void TSaiForm::closeEvent(QCloseEvent* event)
{
    QDialog::closeEvent(event); // hides through reject: the window lives until the program ends
}

// FormClose runs before the base class hides the window. The visibility test keeps a reject on a
// hidden window from storing and releasing a second time.
void TSaiForm::reject()
{
    // Esc, 終了 and the title bar's close all end here, so each saves the values and frees the source.
    if (isVisible()) FormClose();
    QDialog::reject();
}

void TSaiForm::FormClose()
{
    ImgKitMemFree(source_);
    CResumeDialog memory;
    // Has to append in the sequence FormShow reads: the controls, then y, then x. The values carry
    // no names, only their places.
    for (QWidget* w : MemoryControls()) {
        if (auto* s = qobject_cast<QSlider*>(w)) memory.AddInt(s->value());
        else if (auto* g = qobject_cast<::RadioGroup*>(w)) memory.AddInt(g->ItemIndex());
    }
    memory.AddInt(pos().y());
    memory.AddInt(pos().x());
    memory.Save("Sai");
}

PaintSettings TSaiForm::SettingsOf(int style) const
{
    PaintSettings s = DefaultPaintSettings(style);
    // A style outside the range gets the defaults unchanged. The upper limit must not exceed the
    // number of tabs, because style - 1 indexes the table.
    if (style < 1 || style > kPaintStyles) return s;
    const TabSpec& tab = Tabs()[static_cast<std::size_t>(style - 1)];
    // The looked-up slider is used without a null test, so k has to be a slider that the tab
    // really has; the cases below follow the table.
    auto value = [&](int k) { return sliders_.value(SliderName(tab, k))->value(); };
    // A negative index is taken as 0, the first pen.
    s.pen = std::max(0, pens_.value(PenName(tab))->ItemIndex());
    switch (style) {
    case 1:
    case 4:
    case 5:
    case 6:
        // These four tabs begin with the same three sliders; the relief slider is the fourth and
        // is absent on the first tab, so style 1 keeps its default relief.
        s.brush = value(0);
        s.palette = value(1);
        s.black = value(2);
        if (style != 1) s.relief = value(3);
        break;
    case 2: s.palette = value(0); break;
    case 3:
    case 7:
    case 8:
        // With no brush slider on these tabs, everything moves up one place: palette is the first
        // slider and black the second, and brush keeps its default.
        s.palette = value(0);
        s.black = value(1);
        if (style != 3) s.relief = sliders_.value(QStringLiteral("TB6_4"))->value();
        break;
    default: s.edges = value(0); break;
    }
    return s;
}

bool TSaiForm::RunStyle(int style)
{
    const int total = PaintStepCount(style);
    // Refused before any widget is touched: a style without steps has no panel to show, and
    // without a source there is nothing to paint.
    if (total == 0 || !source_) return false;
    QFrame* panel = ProgressPanel(style);
    QLabel* stepLabel = ProgressLabelB(style);
    shownSteps_.clear();
    ProgressLabelA(style)->setText(tr("全 %n 工程中  完了", nullptr, total));
    // Handed to PaintPicture as its step callback. The painting keeps the event loop waiting, so
    // repaint draws the number at once; update would leave it until the run is over.
    auto show = [&](int n) {
        stepLabel->setText(QString::number(n));
        shownSteps_.push_back(n);
        repaint();
    };
    panel->show();
    panel->raise();
    // Keeps the user from starting another run or changing controls during this one. It is
    // switched back on below whether or not a picture was made.
    setEnabled(false);
    show(0);
    ImageBlock result = PaintPicture(source_, style, SettingsOf(style), show);
    // Noted before the block is moved into Deliver, since result can't be asked afterwards.
    const bool made = static_cast<bool>(result);
    if (made) {
        Deliver(std::move(result));
        // The full count is shown only after delivery, so opening the new picture belongs to the
        // last step. A failed run does not get here.
        show(total);
    }
    panel->hide();
    setEnabled(true);
    return made;
}

void TSaiForm::Deliver(ImageBlock result)
{
    // A new image window "新規画像" the way a paste makes one, without the user's clipboard.
    CommandHost* main = main_ ? main_ : Host();
    // Host() stands in when the window was made without a host. If that gives none either, the
    // result is dropped.
    if (!main) return;
    ShowAsNewPicture(*main, std::move(result));
}

void TSaiForm::ImageViewClick(int button)
{
    CommandHost* main = main_ ? main_ : Host();
    if (!main) return;
    // The numbers are those of SpeedButton1 to SpeedButton9, from left to right. The first five go
    // through the main window's named commands; any other number does nothing.
    switch (button) {
    case 1: main->RunCommand(QStringLiteral("SpeedButton16")); break;
    case 2: main->RunCommand(QStringLiteral("SpeedButton17")); break;
    case 3: main->RunCommand(QStringLiteral("O1")); break;
    case 4: main->RunCommand(QStringLiteral("N12")); break;
    case 5: main->RunCommand(QStringLiteral("FileCloseItem")); break;
    // Down and up share one handler, which is told them apart by the tool button passed in: tb06
    // or tb07 for gamma here, tb12 or tb13 for saturation below.
    case 6: tone_commands::tb06Click(*main, main->ToolButton(QStringLiteral("tb06"))); break;
    case 7: tone_commands::tb06Click(*main, main->ToolButton(QStringLiteral("tb07"))); break;
    case 8: tone_commands::tb12Click(*main, main->ToolButton(QStringLiteral("tb12"))); break;
    case 9: tone_commands::tb12Click(*main, main->ToolButton(QStringLiteral("tb13"))); break;
    default: break;
    }
}
