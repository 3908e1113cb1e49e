/*
 * Serves eleven effects with one window. The kKinds row of the chosen kind decides the panel,
 * captions, help topic, memory name and parameter declarations. Prepare selects the kind, scales
 * the picture down, loads the values and asks for a preview. Control changes lead to
 * RefreshPreview, which runs RunEffect on a fresh copy of the reduced picture, and OK runs the
 * same effect on the full one. Remembered values are identified by position alone, so LoadMemory
 * and SaveMemory have to agree for each kind.
 */
#include "effects/TLiteningForm.h"

#include <algorithm>
#include <ctime>
#include <string_view>

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSlider>

#include "widgets/RadioGroup.h"
#include "app/TMDIChild.h"
#include "services/dialog_memory.h"
#include "app/param_controls.h"
#include "widgets/image_transfer.h"
#include "widgets/colour_choice.h"
#include "imagekit/imgkit.h"

namespace {

// Top left of the preview area in the form's own coordinates, because paintEvent draws the preview
// directly on the form and not in a child widget.
constexpr QPoint kPreviewFrame{288, 12};
constexpr int kPreviewSide = 100;

// Kinds that share a panel are told apart here: label5 and colour decide which of the panel's
// controls Prepare shows, and operation names the declarations LoadMemory uses for that kind.
struct KindInfo {
    const char* caption;
    int panel;          // 1..5
    const char* label5; // nullptr: Label5 and tbTransparent hidden
    bool colour;        // the colour button and swatch shown
    int helpTopic;
    const char* memory;
    const char* operation; // the declaration of the kind's controls
};

// By kind, in the order of EffectKind.
const KindInfo kKinds[kEffectKinds] = {
    {QT_TRANSLATE_NOOP("TLiteningForm", "照明効果"), 1, nullptr, false, 56, "Lightenning", "lighting"},
    {QT_TRANSLATE_NOOP("TLiteningForm", "フェイドアウト枠"), 2, nullptr, true, 57, "Lim1", "fade-frame"},
    {QT_TRANSLATE_NOOP("TLiteningForm", "半透明枠"), 2, QT_TRANSLATE_NOOP("TLiteningForm", "透明度"), true, 57, "Lim2",
     "translucent-frame"},
    {QT_TRANSLATE_NOOP("TLiteningForm", "波枠"), 2, QT_TRANSLATE_NOOP("TLiteningForm", "波長"), true, 57, "Lim3",
     "wave-frame"},
    {QT_TRANSLATE_NOOP("TLiteningForm", "ダストスポット"), 3, nullptr, false, 60, "Spot1", "dust-spot"},
    {QT_TRANSLATE_NOOP("TLiteningForm", "ソフトスポット"), 3, nullptr, false, 60, "Spot2", "soft-spot"},
    {QT_TRANSLATE_NOOP("TLiteningForm", "ホワイトスポット"), 3, nullptr, false, 60, "Spot3", "white-spot"},
    {QT_TRANSLATE_NOOP("TLiteningForm", "ノイズ付加"), 4, nullptr, false, 60, "Noise", "add-noise"},
    {QT_TRANSLATE_NOOP("TLiteningForm", "テクスチャー"), 5, nullptr, false, 61, "Texture", "texture"},
    {QT_TRANSLATE_NOOP("TLiteningForm", "立体枠"), 2, QT_TRANSLATE_NOOP("TLiteningForm", "効果の強さ"), false, 57,
     "Lim4", "frame-3d"},
    {QT_TRANSLATE_NOOP("TLiteningForm", "楕円枠"), 2, QT_TRANSLATE_NOOP("TLiteningForm", "透明度"), true, 57, "Lim5",
     "ellipse-frame"},
};

// The enum value is the array index and is not checked here. Prepare clamps the kind before
// storing it, and a new kind needs its row at the matching position.
const KindInfo& InfoOf(EffectKind kind)
{
    return kKinds[static_cast<int>(kind)];
}

// Panels 2 to 5 lie on the same spot and start hidden; Prepare makes exactly one panel visible.
QWidget* MakePanel(QWidget* parent, const char* name)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setGeometry(2, 0, 276, 216);
    panel->hide();
    return panel;
}

QLabel* MakeLabel(QWidget* parent, const QString& text, int y, const char* name = nullptr)
{
    auto* label = new QLabel(text, parent);
    if (name) label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(8, y, 260, 18);
    return label;
}

// The form's design value is the command line's default; a kind's first use may start elsewhere
// (LoadMemory).
QSlider* MakeTrackBar(QWidget* parent, const char* name, const ParamDecl& param, int y)
{
    auto* bar = new QSlider(Qt::Horizontal, parent);
    bar->setObjectName(QString::fromLatin1(name));
    // QSlider clamps a value to its current range, so the slider is configured before its value is
    // set.
    ConfigureSlider(bar, param);
    // A parameter declared without a default starts at the low end of its window range.
    bar->setValue(static_cast<int>(param.defaultValue.value_or(param.WindowLow())));
    bar->setPageStep(1);
    bar->setTickPosition(QSlider::TicksBelow);
    bar->setGeometry(8, y, 260, 26);
    return bar;
}

// Packs red into the lowest byte: red 16, green 32, blue 48 gives 0x302010.
std::uint32_t ColourValue(const QColor& c)
{
    return static_cast<std::uint32_t>(c.red()) | static_cast<std::uint32_t>(c.green()) << 8 |
           static_cast<std::uint32_t>(c.blue()) << 16;
}

} // namespace

TLiteningForm::TLiteningForm(QWidget* parent) : ToolForm(parent)
{
    setObjectName(QStringLiteral("LiteningForm"));
    SetUsesPreview(false); // the preview is the picture itself scaled to 100, not the image window's
    setFixedSize(398, 225);
    SetPreviewFrame(kPreviewFrame, kPreviewSide);

    Panel1 = MakePanel(this, "Panel1");
    Panel1->move(0, 0);
    RadioGroup1 = new ::RadioGroup(tr("照明の種類"), {tr("ｽﾎﾟｯﾄﾗｲﾄ"), tr("回り込み")}, Panel1, 2);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->setGeometry(8, 4, 260, 48);
    RadioGroup1->SetItemIndex(0);
    MakeLabel(Panel1, tr("光源中心(X)"), 56);
    TBX = MakeTrackBar(Panel1, "TBX", DeclaredParam("lighting", "x"), 74);
    MakeLabel(Panel1, tr("光源中心(Y)"), 102);
    TBY = MakeTrackBar(Panel1, "TBY", DeclaredParam("lighting", "y"), 120);
    MakeLabel(Panel1, tr("照射範囲"), 148);
    TBArea = MakeTrackBar(Panel1, "TBArea", DeclaredParam("lighting", "area"), 166);

    Panel2 = MakePanel(this, "Panel2");
    SpeedButton1 = new QPushButton(tr("外枠の色指定"), Panel2);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setAutoDefault(false);
    SpeedButton1->setGeometry(8, 8, 150, 26);
    StaticText1 = new QLabel(Panel2);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->setFrameShape(QFrame::Box);
    StaticText1->setGeometry(168, 8, 60, 26);
    MakeLabel(Panel2, tr("外枠の幅"), 48);
    // The five frame kinds share this slider, which is configured once from the translucent
    // frame's declaration and not again when the kind changes.
    tbBorder = MakeTrackBar(Panel2, "tbBorder", DeclaredParam("translucent-frame", "border"), 66);
    Label5 = MakeLabel(Panel2, QString(), 100, "Label5");
    // Holds the transparency, the wavelength or the effect strength depending on the kind, which
    // is why Label5 gets its text only in Prepare. The fade-out frame hides both.
    tbTransparent = MakeTrackBar(Panel2, "tbTransparent", DeclaredParam("translucent-frame", "transparency"), 118);

    Panel3 = MakePanel(this, "Panel3");
    MakeLabel(Panel3, tr("スポット径"), 8);
    // The dust, soft and white spots share these two sliders, configured from the dust spot's
    // declaration.
    TrackBarF1 = MakeTrackBar(Panel3, "TrackBarF1", DeclaredParam("dust-spot", "diameter"), 26);
    MakeLabel(Panel3, tr("フィルターの強さ"), 60);
    TrackBarF2 = MakeTrackBar(Panel3, "TrackBarF2", DeclaredParam("dust-spot", "strength"), 78);

    Panel4 = MakePanel(this, "Panel4");
    rgNoiz =
        new ::RadioGroup(tr("ﾉｲｽﾞ種類"), {tr("ﾗﾝﾀﾞﾑﾉｲｽﾞ"), tr("輝度ﾉｲｽﾞ"), tr("ﾎﾜｲﾄﾉｲｽﾞ"), tr("ﾌﾞﾗｯｸﾉｲｽﾞ")}, Panel4, 2);
    rgNoiz->setObjectName(QStringLiteral("rgNoiz"));
    rgNoiz->setGeometry(8, 4, 260, 72);
    rgNoiz->SetItemIndex(0);
    MakeLabel(Panel4, tr("ノイズの強さ"), 84);
    tbNoiz = MakeTrackBar(Panel4, "tbNoiz", DeclaredParam("add-noise", "strength"), 102);

    Panel5 = MakePanel(this, "Panel5");
    rgTex = new ::RadioGroup(tr("テクスチャー"),
                             {tr("斜縞"), tr("縦縞"), tr("横縞"), tr("絹目調小"), tr("絹目調大"), tr("布調斜縞")},
                             Panel5, 2);
    rgTex->setObjectName(QStringLiteral("rgTex"));
    rgTex->setGeometry(8, 4, 260, 96);
    rgTex->SetItemIndex(0);
    MakeLabel(Panel5, tr("テクスチャーの強さ"), 108);
    tbTex = MakeTrackBar(Panel5, "tbTex", DeclaredParam("texture", "strength"), 126);

    CreateOkCancel();
    bOK->setGeometry(288, 146, 100, 28);
    bCancel->setGeometry(288, 184, 100, 28);

    for (::RadioGroup* group : {RadioGroup1, rgNoiz, rgTex})
        connect(group, &::RadioGroup::Clicked, this, &TLiteningForm::ControlChange);
    for (QSlider* bar : {TBX, TBY, TBArea, tbBorder, tbTransparent, TrackBarF1, TrackBarF2, tbNoiz, tbTex})
        connect(bar, &QSlider::valueChanged, this, &TLiteningForm::ControlChange);
    connect(SpeedButton1, &QPushButton::clicked, this, &TLiteningForm::SpeedButton1Click);
    // This sets only the swatch. frameColour_, the colour handed to the effect, is a separate
    // value that changes when a colour is chosen or loaded.
    SetSwatch(ColourValue(palette().color(QPalette::Button)));
}

void TLiteningForm::Prepare(TMDIChild* child, EffectKind kind)
{
    ToolForm::Setup(child);
    // Clamped because InfoOf indexes the table with it; a value past the end becomes the last
    // kind.
    kind_ = static_cast<EffectKind>(std::clamp(static_cast<int>(kind), 0, kEffectKinds - 1));
    const KindInfo& info = InfoOf(kind_);
    QWidget* panels[] = {Panel1, Panel2, Panel3, Panel4, Panel5};
    // Panel numbers start at 1 and the array at 0, so panel 3 is panels[2].
    for (int i = 0; i < 5; ++i) panels[i]->setVisible(i + 1 == info.panel);
    QWidget* panel = panels[info.panel - 1];
    panel->move(info.panel == 1 ? 0 : 2, 0);
    setWindowTitle(tr(info.caption));
    helpTopic_ = info.helpTopic;
    Label5->setVisible(info.label5 != nullptr);
    tbTransparent->setVisible(info.label5 != nullptr);
    if (info.label5) Label5->setText(tr(info.label5));
    SpeedButton1->setVisible(info.colour);
    StaticText1->setVisible(info.colour);
    setFixedSize(398, 225);

    // The preview: the picture scaled so that its longer side is 100 (never thinner than a pixel).
    previewSource_ = {};
    // The old preview is dropped first, so a call without a picture leaves none from an earlier
    // call: RefreshPreview returns at once and ComparedRect is empty.
    previewWork_ = {};
    previewImage_ = QImage();
    if (child && child->picture) {
        const int w = child->picture.Width(), h = child->picture.Height();
        int pw = 100, ph = 100;
        if (h < w) ph = std::max(1, h * 100 / w);
        else pw = std::max(1, w * 100 / h);
        // Resizing takes over the block it is given, so it gets a copy and the child's picture
        // stays intact.
        previewSource_ = ImgKitImageSize(ImgKitCopy(child->picture, "", ""), "", "", pw, ph);
        previewWork_ = ImgKitCopy(previewSource_, "", "");
        // Centres the reduced picture in its square. An 800 x 600 picture gives 100 x 75 and lies
        // at x 288 and y 12 + 12 = 24.
        previewTopLeft_ =
            QPoint(kPreviewFrame.x() + (kPreviewSide - pw) / 2, kPreviewFrame.y() + (kPreviewSide - ph) / 2);
    }
    LoadMemory();
    // Does nothing if the window is not visible yet; showEvent then draws the first preview.
    RefreshPreview();
    // Between the preview and OK: the window keeps its size.
    SetUpComparison(QRect(kPreviewFrame.x() - 4, kPreviewFrame.y() + kPreviewSide + 6, 108, 22));
}

QRect TLiteningForm::ComparedRect() const
{
    return previewSource_ ? QRect(previewTopLeft_, QSize(previewSource_.Width(), previewSource_.Height())) : QRect();
}

// Reads the controls of all panels, hidden ones included, so the kind has to go to RunEffect
// alongside. The field transparent carries the wavelength for the wave frame and the strength for
// the 3D frame, as they share its slider.
EffectValues TLiteningForm::Values() const
{
    EffectValues v;
    v.lightKind = RadioGroup1->ItemIndex();
    v.lightX = TBX->value();
    v.lightY = TBY->value();
    v.lightArea = TBArea->value();
    v.colour = frameColour_;
    v.border = tbBorder->value();
    v.transparent = tbTransparent->value();
    v.spotDiameter = TrackBarF1->value();
    v.spotStrength = TrackBarF2->value();
    v.noiseKind = rgNoiz->ItemIndex();
    v.noise = tbNoiz->value();
    v.textureKind = rgTex->ItemIndex();
    v.texture = tbTex->value();
    return v;
}

void TLiteningForm::LoadMemory()
{
    CResumeDialog memory;
    const bool stored = memory.Load(InfoOf(kind_).memory) == 0;
    // Gives the remembered value at the index or, with nothing stored, the first-use value from
    // the current kind's own declaration; the index plays no part then.
    const auto value = [&](int index, std::string_view key) {
        const ParamDecl& param = DeclaredParam(InfoOf(kind_).operation, key);
        return stored ? RememberedPosition(memory, index, param) : FirstPosition(param);
    };
    // The controls take the values quietly: the preview is rebuilt once, after all of them.
    const QSignalBlocker b1(TBX), b2(TBY), b3(TBArea), b4(tbBorder), b5(tbTransparent), b6(TrackBarF1), b7(TrackBarF2),
        b8(tbNoiz), b9(tbTex);
    int values[4] = {};
    // Only reads into values; the second switch sets the controls. Keeping the two apart lets a
    // list that fails at its last value leave every control untouched.
    switch (kind_) {
    case EffectKind::Lighting:
        values[0] = value(0, "kind"), values[1] = value(1, "x"), values[2] = value(2, "y");
        values[3] = value(3, "area");
        break;
    case EffectKind::FadeOutFrame:
    case EffectKind::TranslucentFrame:
    case EffectKind::WaveFrame:
    case EffectKind::EllipseFrame:
        // Index 0 is the swatch colour and index 1 the frame colour. They are stored separately
        // because the two can differ until a colour is chosen.
        values[0] = value(0, "colour"), values[1] = value(1, "colour"), values[2] = value(2, "border");
        if (kind_ != EffectKind::FadeOutFrame)
            values[3] = value(3, kind_ == EffectKind::WaveFrame ? "wavelength" : "transparency");
        break;
    case EffectKind::DustSpot:
    case EffectKind::SoftSpot:
    case EffectKind::WhiteSpot: values[0] = value(0, "diameter"), values[1] = value(1, "strength"); break;
    case EffectKind::Noise: values[0] = value(0, "kind"), values[1] = value(1, "strength"); break;
    case EffectKind::Texture: values[0] = value(0, "pattern"), values[1] = value(1, "strength"); break;
    case EffectKind::ThreeDFrame: values[0] = value(0, "border"), values[1] = value(1, "strength"); break;
    default: break;
    }
    if (stored && memory.Failed()) return; // an unreadable list: the design values stay
    // The translucent frame used for the first time keeps the form's own values.
    if (kind_ == EffectKind::TranslucentFrame && !stored) return;
    // The cases are grouped as in the reading switch, and values[n] holds what was read at index
    // n. A changed order must be changed in both switches and in SaveMemory.
    switch (kind_) {
    case EffectKind::Lighting:
        RadioGroup1->SetItemIndex(values[0]);
        TBX->setValue(values[1]);
        TBY->setValue(values[2]);
        TBArea->setValue(values[3]);
        break;
    case EffectKind::FadeOutFrame:
    case EffectKind::TranslucentFrame:
    case EffectKind::WaveFrame:
    case EffectKind::EllipseFrame:
        SetSwatch(static_cast<std::uint32_t>(values[0]));
        frameColour_ = static_cast<std::uint32_t>(values[1]);
        tbBorder->setValue(values[2]);
        // The fade-out frame stores three values only, so values[3] is still 0 and must not reach
        // the slider.
        if (kind_ != EffectKind::FadeOutFrame) tbTransparent->setValue(values[3]);
        break;
    case EffectKind::DustSpot:
    case EffectKind::SoftSpot:
    case EffectKind::WhiteSpot:
        TrackBarF1->setValue(values[0]);
        TrackBarF2->setValue(values[1]);
        break;
    case EffectKind::Noise:
        rgNoiz->SetItemIndex(values[0]);
        tbNoiz->setValue(values[1]);
        break;
    case EffectKind::Texture:
        rgTex->SetItemIndex(values[0]);
        tbTex->setValue(values[1]);
        break;
    case EffectKind::ThreeDFrame:
        // This frame has no colour, so its border is at index 0 and not at index 2 as for the
        // other frames.
        tbBorder->setValue(values[0]);
        tbTransparent->setValue(values[1]);
        break;
    default: break;
    }
}

// Writes the values in the order LoadMemory reads them. A wave frame with border 10 and wavelength
// 20 is stored as swatch, frame colour, 10, 20. Changing the order would make lists that are
// already stored load into the wrong controls.
void TLiteningForm::SaveMemory()
{
    CResumeDialog memory;
    const auto add = [&](std::initializer_list<int> values) {
        for (int v : values) memory.AddInt(v);
    };
    const auto swatch = static_cast<int>(swatchColour_), frame = static_cast<int>(frameColour_);
    switch (kind_) {
    case EffectKind::Lighting: add({RadioGroup1->ItemIndex(), TBX->value(), TBY->value(), TBArea->value()}); break;
    case EffectKind::FadeOutFrame: add({swatch, frame, tbBorder->value()}); break;
    case EffectKind::TranslucentFrame:
    case EffectKind::WaveFrame:
    case EffectKind::EllipseFrame: add({swatch, frame, tbBorder->value(), tbTransparent->value()}); break;
    case EffectKind::DustSpot:
    case EffectKind::SoftSpot:
    case EffectKind::WhiteSpot: add({TrackBarF1->value(), TrackBarF2->value()}); break;
    case EffectKind::Noise: add({rgNoiz->ItemIndex(), tbNoiz->value()}); break;
    case EffectKind::Texture: add({rgTex->ItemIndex(), tbTex->value()}); break;
    case EffectKind::ThreeDFrame: add({tbBorder->value(), tbTransparent->value()}); break;
    // A kind without a case returns before Save, so no empty list replaces a stored one.
    default: return;
    }
    memory.Save(InfoOf(kind_).memory);
}

void TLiteningForm::SetSwatch(std::uint32_t colour)
{
    swatchColour_ = colour & 0xFFFFFF;
    PaintSwatch(*StaticText1, swatchColour_);
}

// A fixed seed, when set, makes random effects repeatable. Otherwise the seed is the current time,
// normally in whole seconds, so refreshes within the same second share it.
std::uint64_t TLiteningForm::Seed() const
{
    return fixedSeed_ ? *fixedSeed_ : static_cast<std::uint64_t>(std::time(nullptr));
}

void TLiteningForm::SpeedButton1Click()
{
    std::uint32_t colour = swatchColour_;
    // The variable brings the current swatch in and the chosen colour out. When the choice is
    // refused, the swatch, the frame colour and the preview stay unchanged.
    if (!ChooseColour(this, colour)) return;
    SetSwatch(colour);
    // From here both colours agree. Copying the swatch value also gives the frame colour the
    // 24-bit mask applied by SetSwatch.
    frameColour_ = swatchColour_;
    RefreshPreview();
}

void TLiteningForm::ControlChange()
{
    RefreshPreview();
}

void TLiteningForm::RefreshPreview()
{
    if (!isVisible() || !previewSource_) return;
    // The effect changes the block it works on, so each refresh starts from a new copy; working on
    // the last result would apply the effect on top of itself.
    ImageBlock work = ImgKitCopy(previewSource_, "", "");
    if (!work) return;
    {
        // The inner scope ends dib, which is built on work, before work is converted or moved away
        // below.
        TMDIB dib(work);
        RunEffect(dib, kind_, Values(), Seed());
    }
    if (ImgKitSystemPalette() == 256) work = ImgKitConvertColor(std::move(work), 8, 1, 1, "", "");
    previewWork_ = std::move(work);
    // The old image is dropped first, so if the conversion gave no block paintEvent draws nothing
    // instead of an outdated preview.
    previewImage_ = QImage();
    if (previewWork_ && CopyToImage(previewWork_, previewImage_) && ImageWindow())
        ShowInSrgb(previewImage_, ImageWindow()->metadata.icc);
    PlaceComparison();
    // Needed because the preview is painted by the form's own paintEvent; without it the new image
    // would appear only at the next repaint.
    update();
}

void TLiteningForm::showEvent(QShowEvent* event)
{
    ToolForm::showEvent(event);
    // The window counts as visible by now, so this refresh passes the check that stopped any made
    // while it was hidden.
    RefreshPreview();
}

void TLiteningForm::paintEvent(QPaintEvent*)
{
    if (previewImage_.isNull()) return;
    QPainter painter(this);
    painter.drawImage(previewTopLeft_, previewImage_);
}

void TLiteningForm::done(int result)
{
    // With a null image paintEvent draws nothing. The two blocks are released before the base
    // class ends the dialog, so a closed window does not hold on to them.
    previewImage_ = QImage();
    ImgKitMemFree(previewWork_);
    ImgKitMemFree(previewSource_);
    ToolForm::done(result);
}

void TLiteningForm::bOKClick()
{
    TMDIChild* child = ImageWindow();
    // Without an image window or a picture, OK does nothing and the dialog stays open.
    if (!child || !child->picture) return;
    // Values, kind and seed are taken once, before the work starts, so the whole picture is
    // processed with the settings as they were at the click.
    const EffectValues values = Values();
    const EffectKind kind = kind_;
    const std::uint64_t seed = Seed();
    ApplyOptions options;
    // The number of steps depends on the kind as well as on the rows, so it is asked for and not
    // taken as the picture's height.
    options.maximum = EffectProgressSteps(kind, child->picture.Height());
    options.remember = [this] { SaveMemory(); };
    // The lambda captures these locals by reference and is valid only until this method returns.
    ApplyTmdib([&](TMDIB& work, Progress& progress) { return RunEffect(work, kind, values, seed, progress); }, options);
}
