/*
 * Builds the tabbed options dialog and carries values between its widgets and the program-wide
 * Settings(). The constructor only creates the pages and their wiring; FormShow loads the stored
 * values each time the program shows the window. Edits stay in the widgets until bOKClick copies
 * them to the settings, saves them and hands some of them on to the running program. bCancelClick
 * puts back three values noted at opening and closes. Radio groups and the language list are
 * stored as plain indexes, so the order of their entries is part of the stored format.
 */
#include "app/TOptionForm.h"

#include <algorithm>
#include <utility>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "widgets/RadioGroup.h"
#include "app/folder_picker.h"
#include "services/jpeg_encoding.h"
#include "app/named_widget.h"
#include "services/settings_store.h"
#include "services/spi_loader.h"

namespace {

// The page step is a tenth of the range in whole numbers, but at least 1: 30 to 100 gives 7, -20
// to 20 gives 4, and 1 to 10 would give 0 and is raised to 1.
QSlider* TrackBar(QWidget* parent, const char* name, int lo, int hi)
{
    auto* slider = Named(new QSlider(Qt::Horizontal, parent), name);
    slider->setRange(lo, hi);
    slider->setPageStep(std::max(1, (hi - lo) / 10));
    return slider;
}

// The minimum width keeps the label from shrinking with a shorter number, and right alignment
// keeps the units digit in place.
QLabel* ValueText(QWidget* parent, const char* name)
{
    auto* label = Named(new QLabel(parent), name);
    label->setMinimumWidth(36);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QToolButton* Speed(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = Named(new QToolButton(parent), name);
    button->setText(caption);
    return button;
}

// The value text beside a track bar follows its position.
void Follow(QSlider* slider, QLabel* text)
{
    // The label is the connection's context object, so the link ends with the label and the lambda
    // cannot reach a deleted one.
    QObject::connect(slider, &QSlider::valueChanged, text, [text](int v) { text->setText(QString::number(v)); });
    // valueChanged comes only with a change, so the starting value has to be written once by hand.
    text->setText(QString::number(slider->value()));
}

// Hiding does not touch the value: a hidden track bar still answers value(), and bOKClick relies
// on that.
void SetVisibleEnabled(QWidget* w, bool on)
{
    w->setEnabled(on);
    w->setVisible(on);
}

} // namespace

// The widgets hold only their construction defaults after this; the stored settings arrive in
// FormShow. A new option needs its widget here, a line in FormShow and a line in bOKClick.
TOptionForm::TOptionForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("OptionForm"));
    setWindowTitle(tr("オプション設定"));
    setMinimumSize(700, 400); // room for all eight page tabs without scrolling
    auto* outer = new QVBoxLayout(this);
    PageControl1 = Named(new QTabWidget(this), "PageControl1");
    outer->addWidget(PageControl1);

    // JPEG
    {
        auto* page = new QWidget;
        auto* grid = new QGridLayout(page);
        grid->addWidget(new QLabel(tr("JPEG保存時の画像品質（30～100）"), page), 0, 0, 1, 3);
        // setValue clamps to this range, so a stored quality of 20 would show as 30 and be written
        // back as 30 on OK.
        tbJpegQuality = TrackBar(page, "tbJpegQuality", 30, 100);
        stJpegQuality = ValueText(page, "stJpegQuality");
        // The value right beside a slider of a sensible length, the room to the right left empty.
        tbJpegQuality->setFixedWidth(300);
        stJpegQuality->setMinimumWidth(28);
        stJpegQuality->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        grid->addWidget(tbJpegQuality, 1, 0);
        grid->addWidget(stJpegQuality, 1, 1);
        grid->setColumnStretch(2, 1);
        SpeedButton1 = Speed(page, "SpeedButton1", tr("ﾌｧｲﾙｻｲｽﾞ小"));
        SpeedButton2 = Speed(page, "SpeedButton2", tr("デフォルト"));
        SpeedButton3 = Speed(page, "SpeedButton3", tr("画像品質良"));
        auto* row = new QHBoxLayout;
        row->addWidget(SpeedButton1);
        row->addWidget(SpeedButton2);
        row->addWidget(SpeedButton3);
        row->addStretch(1);
        grid->addLayout(row, 2, 0, 1, 3);
        // How JPEG files are written; the pixels are the same either way.
        cbJpegOptimize = Named(new QCheckBox(tr("ハフマン符号の最適化"), page), "cbJpegOptimize");
        cbJpegProgressive = Named(new QCheckBox(tr("プログレッシブ形式で保存"), page), "cbJpegProgressive");
        grid->addWidget(cbJpegOptimize, 3, 0, 1, 3);
        grid->addWidget(cbJpegProgressive, 4, 0, 1, 3);
        // Shooting information on every save (all formats that carry it).
        cbStripMetadata = Named(new QCheckBox(tr("保存時に撮影情報を削除"), page), "cbStripMetadata");
        cbStripGps = Named(new QCheckBox(tr("位置情報（GPS）だけを削除"), page), "cbStripGps");
        grid->addWidget(cbStripMetadata, 5, 0, 1, 3);
        grid->addWidget(cbStripGps, 6, 0, 1, 3);
        // Turns, flips and crops of an opened JPEG saved as JPEG move its blocks instead of re-encoding.
        cbJpegLossless = Named(new QCheckBox(tr("JPEG を無劣化で回転・反転・切り抜き"), page), "cbJpegLossless");
        cbJpegLosslessTrim = Named(new QCheckBox(tr("端の半端なブロックは切り落とす（しないときは通常の保存）"), page),
                                   "cbJpegLosslessTrim");
        grid->addWidget(cbJpegLossless, 7, 0, 1, 3);
        grid->addWidget(cbJpegLosslessTrim, 8, 0, 1, 3);
        grid->setRowStretch(9, 1);
        // Removing all shooting information includes the position, so the GPS box is greyed out
        // meanwhile. It keeps its tick, which is still saved. The toggled signal also reacts to
        // setChecked, unlike clicked.
        connect(cbStripMetadata, &QCheckBox::toggled, cbStripGps, &QWidget::setDisabled);
        // The trimming choice matters only for lossless work, so it can be changed only while that
        // box is ticked.
        connect(cbJpegLossless, &QCheckBox::toggled, cbJpegLosslessTrim, &QWidget::setEnabled);
        PageControl1->addTab(page, QStringLiteral("JPEG"));
        // The three presets only move the slider; the value text follows through Follow, and
        // nothing is stored before OK.
        connect(SpeedButton1, &QToolButton::clicked, this, [this] { tbJpegQuality->setValue(50); });
        connect(SpeedButton2, &QToolButton::clicked, this, [this] { tbJpegQuality->setValue(75); });
        connect(SpeedButton3, &QToolButton::clicked, this, [this] { tbJpegQuality->setValue(90); });
    }
    // Histogram correction
    {
        auto* page = new QWidget;
        auto* grid = new QGridLayout(page);
        grid->addWidget(new QLabel(tr("自動調整のクリップ量"), page), 0, 0, 1, 3);
        tbAutoParam = TrackBar(page, "tbAutoParam", 1, 30);
        stAutoParam = ValueText(page, "stAutoParam");
        SpeedButton4 = Speed(page, "SpeedButton4", tr("デフォルト"));
        grid->addWidget(tbAutoParam, 1, 0);
        grid->addWidget(stAutoParam, 1, 1);
        grid->addWidget(SpeedButton4, 1, 2);
        grid->setRowStretch(2, 1);
        PageControl1->addTab(page, tr("ﾋｽﾄｸﾞﾗﾑ補正"));
        connect(SpeedButton4, &QToolButton::clicked, this, [this] { tbAutoParam->setValue(5); });
    }
    // Display
    {
        auto* page = new QWidget;
        auto* box = new QVBoxLayout(page);
        // The position of a caption is the stored value: 0 for the fixed palette, 1 for the
        // optimised one. New choices belong at the end, or existing settings change their meaning.
        rgDispPalette =
            Named(new RadioGroup(tr("２５６色表示環境でのフルカラー画像表示方法"),
                                 {tr("固定パレットを使用して減色表示"), tr("最適化パレットを使用して減色表示")}, page),
                  "rgDispPalette");
        RadioGroup3 = Named(new RadioGroup(tr("全画面表示時の縮小方法"), {tr("通常法"), tr("高画質画像縮小")}, page),
                            "RadioGroup3");
        cbOrientation = Named(new QCheckBox(tr("回転情報に従って表示"), page), "cbOrientation");
        box->addWidget(rgDispPalette);
        box->addWidget(RadioGroup3);
        box->addWidget(cbOrientation);
        cbOpenFitted =
            Named(new QCheckBox(tr("ウィンドウより大きな画像は全体が見えるように開く"), page), "cbOpenFitted");
        box->addWidget(cbOpenFitted);
        cbPortalDialogs =
            Named(new QCheckBox(tr("ファイルの選択にデスクトップのダイアログを使う"), page), "cbPortalDialogs");
        box->addWidget(cbPortalDialogs);
        // The language is read once at start: the note says so.
        auto* language = new QHBoxLayout;
        language->addWidget(new QLabel(tr("表示言語"), page));
        cbLanguage = Named(new QComboBox(page), "cbLanguage");
        // The index is what gets stored: 0 automatic, 1 Japanese, 2 English. The two language
        // names stay outside tr(), so they read the same in whatever language the window appears.
        cbLanguage->addItems({tr("自動"), QStringLiteral("日本語"), QStringLiteral("English")});
        language->addWidget(cbLanguage);
        language->addWidget(new QLabel(tr("（次回の起動から）"), page));
        language->addStretch(1);
        box->addLayout(language);
        box->addStretch(1);
        PageControl1->addTab(page, tr("画面表示"));
    }
    // One-click corrections
    {
        auto* page = new QWidget;
        auto* grid = new QGridLayout(page);
        // r is the next free grid row. It is raised by the last widget put in a row: the first
        // caption takes row 0, then the slider, value and button share row 1, and the button's r++
        // moves on to 2.
        int r = 0;
        grid->addWidget(new QLabel(tr("自動調整（明るさ・コントラスト）のクリップ量"), page), r++, 0, 1, 3);
        tbIP1 = TrackBar(page, "tbIP1", 1, 10);
        stIP1 = ValueText(page, "stIP1");
        sbIP1 = Speed(page, "sbIP1", tr("ﾃﾞﾌｫﾙﾄ"));
        grid->addWidget(tbIP1, r, 0);
        grid->addWidget(stIP1, r, 1);
        grid->addWidget(sbIP1, r++, 2);
        grid->addWidget(new QLabel(tr("自動調整（明るさ・コントラスト・色合い）のクリップ量"), page), r++, 0, 1, 3);
        tbIP2 = TrackBar(page, "tbIP2", 1, 10);
        stIP2 = ValueText(page, "stIP2");
        sbIP2 = Speed(page, "sbIP2", tr("ﾃﾞﾌｫﾙﾄ"));
        grid->addWidget(tbIP2, r, 0);
        grid->addWidget(stIP2, r, 1);
        grid->addWidget(sbIP2, r++, 2);
        cbGM = Named(new QCheckBox(tr("同時にγ補正"), page), "cbGM");
        tbIPGM = TrackBar(page, "tbIPGM", 50, 200);
        stIPGM = ValueText(page, "stIPGM");
        grid->addWidget(cbGM, r++, 0, 1, 3);
        grid->addWidget(tbIPGM, r, 0);
        grid->addWidget(stIPGM, r++, 1);
        cbColor = Named(new QCheckBox(tr("同時に色補正"), page), "cbColor");
        grid->addWidget(cbColor, r++, 0, 1, 3);
        tbIPR = TrackBar(page, "tbIPR", -20, 20);
        tbIPG = TrackBar(page, "tbIPG", -20, 20);
        tbIPB = TrackBar(page, "tbIPB", -20, 20);
        stIPR = ValueText(page, "stIPR");
        stIPG = ValueText(page, "stIPG");
        stIPB = ValueText(page, "stIPB");
        grid->addWidget(tbIPR, r, 0);
        grid->addWidget(stIPR, r++, 1);
        grid->addWidget(tbIPG, r, 0);
        grid->addWidget(stIPG, r++, 1);
        grid->addWidget(tbIPB, r, 0);
        grid->addWidget(stIPB, r++, 1);
        grid->setRowStretch(r, 1);
        PageControl1->addTab(page, tr("一発補正"));
        connect(sbIP1, &QToolButton::clicked, this, [this] { tbIP1->setValue(3); });
        connect(sbIP2, &QToolButton::clicked, this, [this] { tbIP2->setValue(4); });
        // clicked answers the user only, not setChecked, so FormShow has to call the two handlers
        // itself.
        connect(cbGM, &QCheckBox::clicked, this, &TOptionForm::cbGMClick);
        connect(cbColor, &QCheckBox::clicked, this, &TOptionForm::cbColorClick);
    }
    // Undo
    {
        auto* page = new QWidget;
        auto* box = new QVBoxLayout(page);
        QStringList digits;
        // The captions run from 0 to 9 in order, so the index of the chosen button is also the
        // number it shows, and UndoDepth can be stored without conversion.
        for (int i = 0; i <= 9; ++i) digits << QString::number(i);
        rgUndo = Named(new RadioGroup(tr("１画像あたりの元に戻せる回数（やりなおし回数）"), digits, page, 5), "rgUndo");
        // The ten numbers in one row, in reading order, each right beside the next.
        if (auto* grid = qobject_cast<QGridLayout*>(rgUndo->layout())) {
            // removeWidget takes the buttons out of the layout without deleting them. All leave
            // their old cells before the first is placed again, so no cell holds two buttons on
            // the way.
            for (int i = 0; i < rgUndo->Count(); ++i) grid->removeWidget(rgUndo->Button(i));
            for (int i = 0; i < rgUndo->Count(); ++i) grid->addWidget(rgUndo->Button(i), 0, i);
            // The buttons fill columns 0 to 9; the empty column 10 takes the spare width, which
            // keeps them packed to the left.
            grid->setColumnStretch(rgUndo->Count(), 1);
            grid->setHorizontalSpacing(14);
        }
        box->addWidget(rgUndo);
        auto* steps = new QHBoxLayout;
        auto* stepsCaption = new QLabel(tr("元に戻す回数（最大50）"), page);
        seUndoSteps = Named(new QSpinBox(page), "seUndoSteps");
        // A stored number outside 5 to 50 is clamped when FormShow sets it, and OK then writes the
        // clamped one.
        seUndoSteps->setRange(5, 50);
        stepsCaption->setBuddy(seUndoSteps);
        steps->addWidget(stepsCaption);
        steps->addWidget(seUndoSteps);
        steps->addStretch(1);
        box->addLayout(steps);
        box->addStretch(1);
        PageControl1->addTab(page, tr("元に戻す"));
    }
    // Clipboard
    {
        auto* page = new QWidget;
        auto* box = new QVBoxLayout(page);
        rgClip = Named(new RadioGroup(tr("クリップボードへの画像転送時"),
                                      {tr("自動での新規画像作成は行わない"), tr("自動的に新規画像を作成する")}, page),
                       "rgClip");
        box->addWidget(rgClip);
        box->addStretch(1);
        PageControl1->addTab(page, tr("ｸﾘｯﾌﾟﾎﾞｰﾄﾞ"));
    }
    // Wallpaper
    {
        auto* page = new QWidget;
        auto* box = new QVBoxLayout(page);
        // Both groups share these captions, so index 0 and 1 mean the same in WallPaperPalette and
        // StartScreenPalette.
        const QStringList palettes{tr("固定パレット"), tr("最適化パレット")};
        RadioGroup1 = Named(new RadioGroup(tr("壁紙の減色"), palettes, page), "RadioGroup1");
        RadioGroup2 = Named(new RadioGroup(tr("起動画面の減色"), palettes, page), "RadioGroup2");
        box->addWidget(RadioGroup1);
        box->addWidget(RadioGroup2);
        // Used where the desktop's own tool is not known (XDG_CURRENT_DESKTOP names none of ours).
        auto* commandLabel = new QLabel(tr("壁紙を設定するコマンド（%f がファイル名になります）"), page);
        edWallpaperCommand = Named(new QLineEdit(page), "edWallpaperCommand");
        edWallpaperCommand->setPlaceholderText(tr("例: feh --bg-center %f"));
        commandLabel->setBuddy(edWallpaperCommand);
        box->addWidget(commandLabel);
        box->addWidget(edWallpaperCommand);
        box->addStretch(1);
        PageControl1->addTab(page, tr("壁紙作成"));
    }
    // Plug-ins
    {
        auto* page = new QWidget;
        auto* grid = new QGridLayout(page);
        grid->addWidget(new QLabel(tr("susieプラグインの検索フォルダ"), page), 0, 0, 1, 3);
        edSusieFolder = Named(new QLineEdit(page), "edSusieFolder");
        SpeedButton5 = Speed(page, "SpeedButton5", tr("参照"));
        SpeedButton6 = Speed(page, "SpeedButton6", tr("リセット"));
        grid->addWidget(edSusieFolder, 1, 0);
        grid->addWidget(SpeedButton5, 1, 1);
        grid->addWidget(SpeedButton6, 1, 2);
        grid->setRowStretch(2, 1); // a new folder takes effect on OK (bOKClick reloads)
        PageControl1->addTab(page, tr("SUSIEﾌﾟﾗｸﾞｲﾝ"));
        connect(SpeedButton5, &QToolButton::clicked, this, &TOptionForm::SpeedButton5Click);
        connect(SpeedButton6, &QToolButton::clicked, this, &TOptionForm::SpeedButton6Click);
    }

    // Camera raw development
    {
        auto* page = new QWidget;
        auto* box = new QVBoxLayout(page);
        // Stored by position: 0 as the camera set it, 1 automatic, 2 daylight.
        rgRawWhiteBalance =
            Named(new RadioGroup(tr("ホワイトバランス"), {tr("カメラの設定"), tr("自動"), tr("太陽光")}, page, 3),
                  "rgRawWhiteBalance");
        box->addWidget(rgRawWhiteBalance);
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(tr("明るさ（％）"), page));
        // In per cent, so from a quarter to four times; a page step is 37.
        tbRawBright = TrackBar(page, "tbRawBright", 25, 400);
        stRawBright = ValueText(page, "stRawBright");
        row->addWidget(tbRawBright, 1);
        row->addWidget(stRawBright);
        box->addLayout(row);
        rgRawHighlight =
            Named(new RadioGroup(tr("ハイライト"), {tr("クリップ"), tr("ブレンド"), tr("再構築")}, page, 3),
                  "rgRawHighlight");
        box->addWidget(rgRawHighlight);
        cbRawHalfSize = Named(new QCheckBox(tr("半分のサイズで現像する（高速）"), page), "cbRawHalfSize");
        box->addWidget(cbRawHalfSize);
        box->addStretch(1);
        PageControl1->addTab(page, tr("RAW 現像"));
    }

    // Runs once all the pages exist, because it copies the pointers they assigned. Only the first
    // pair names its type: it fixes the element type of the list, and the other braces are
    // converted to it. A new track bar with a value text belongs in this list, or its text stays
    // empty.
    for (auto [slider, text] : {std::pair{tbRawBright, stRawBright},
                                {tbJpegQuality, stJpegQuality},
                                {tbAutoParam, stAutoParam},
                                {tbIP1, stIP1},
                                {tbIP2, stIP2},
                                {tbIPGM, stIPGM},
                                {tbIPR, stIPR},
                                {tbIPG, stIPG},
                                {tbIPB, stIPB}})
        Follow(slider, text);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    bOK = Named(new QPushButton(QStringLiteral("OK"), this), "bOK");
    bCancel = Named(new QPushButton(tr("キャンセル"), this), "bCancel");
    // Enter presses OK unless another push button has the focus.
    bOK->setDefault(true);
    buttons->addWidget(bOK);
    buttons->addWidget(bCancel);
    outer->addLayout(buttons);
    connect(bOK, &QPushButton::clicked, this, &TOptionForm::bOKClick);
    connect(bCancel, &QPushButton::clicked, this, &TOptionForm::bCancelClick);
}

void TOptionForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Loading again then would throw away edits not yet confirmed.
    if (!event->spontaneous()) FormShow();
}

// Loads the settings afresh and overwrites every option widget, so edits left from an earlier
// cancelled round do not reappear.
void TOptionForm::FormShow()
{
    ReadJpegQuality();
    LoadSettings();
    const GlobalSettings& s = Settings();
    // Noted after loading, so that bCancelClick returns to the values the window opened with.
    keptJpegQuality_ = s.JpegQuality;
    keptAutoScaleParam_ = s.AutoScaleParam;
    keptDispPalette_ = s.Disp8BitSupportsPalette;

    // The check boxes first: their rule resets the track bars they govern, then the stored values win.
    cbGM->setChecked(s.GammaInIppatsu != 0);
    // The handler shows or hides the slider and, if the box is ticked, sets it to 100. With a
    // stored 120 the slider goes to 100 here and to 120 further down; the other way round, 100
    // would win.
    cbGMClick();
    cbColor->setChecked(s.ColorInIppatsu != 0);
    cbColorClick();

    tbJpegQuality->setValue(s.JpegQuality);
    const ImgKitJpegEncoding encoding = ReadJpegEncoding();
    cbJpegOptimize->setChecked(encoding.optimizeCoding);
    cbJpegProgressive->setChecked(encoding.progressive);
    tbAutoParam->setValue(s.AutoScaleParam);
    rgDispPalette->SetItemIndex(s.Disp8BitSupportsPalette);
    RadioGroup3->SetItemIndex(s.FullScrHighQuality);
    tbIP1->setValue(s.IppatsuAContrast);
    tbIP2->setValue(s.IppatsuBContrast);
    tbIPGM->setValue(s.GammaInIppatsuParam);
    tbIPR->setValue(s.ColorInIppatsuR);
    tbIPG->setValue(s.ColorInIppatsuG);
    tbIPB->setValue(s.ColorInIppatsuB);
    rgUndo->SetItemIndex(s.UndoDepth);
    seUndoSteps->setValue(s.UndoSteps);
    rgClip->SetItemIndex(s.AutoPaste);
    RadioGroup1->SetItemIndex(s.WallPaperPalette);
    RadioGroup2->SetItemIndex(s.StartScreenPalette);
    // This command is read by its key and not from a field of s; bOKClick writes it the same way.
    edWallpaperCommand->setText(QString::fromStdString(PeekSetting("WallpaperCommand")));
    edSusieFolder->setText(QString::fromStdString(s.SusiePluginPath));
    cbOrientation->setChecked(s.FollowOrientation != 0);
    cbOpenFitted->setChecked(s.OpenLargeFitted != 0);
    cbPortalDialogs->setChecked(s.PortalFileDialogs != 0);
    cbLanguage->setCurrentIndex(s.Language);
    cbStripMetadata->setChecked(s.StripMetadataOnSave != 0);
    cbStripGps->setChecked(s.StripGpsOnSave != 0);
    // toggled is not sent when setChecked changes nothing, so the state is set outright instead of
    // relying on the connection.
    cbStripGps->setDisabled(cbStripMetadata->isChecked());
    rgRawWhiteBalance->SetItemIndex(s.RawWhiteBalance);
    tbRawBright->setValue(s.RawBrightness);
    rgRawHighlight->SetItemIndex(s.RawHighlight);
    cbRawHalfSize->setChecked(s.RawHalfSize != 0);
    cbJpegLossless->setChecked(s.JpegLossless != 0);
    cbJpegLosslessTrim->setChecked(s.JpegLosslessTrim != 0);
    // Needed above all when lossless is off: the box starts unticked, setChecked(false) sends no
    // signal, and the trim box would stay enabled.
    cbJpegLosslessTrim->setEnabled(cbJpegLossless->isChecked());
    // Tabs count from 0 in the order they were added, so 6 is the wallpaper page. Inserting a page
    // before it shifts this number.
    PageControl1->setTabVisible(6, true);
}

// Unticking hides the slider but leaves its position; ticking again starts from 100, not from the
// former value.
void TOptionForm::cbGMClick()
{
    const bool on = cbGM->isChecked();
    SetVisibleEnabled(tbIPGM, on);
    SetVisibleEnabled(stIPGM, on);
    if (on) tbIPGM->setValue(100);
}

void TOptionForm::cbColorClick()
{
    const bool on = cbColor->isChecked();
    // The three colour shifts return to 0, meaning no shift, whenever the box is ticked, and are
    // hidden with their texts when it is not.
    for (QSlider* t : {tbIPR, tbIPG, tbIPB}) {
        if (on) t->setValue(0);
        SetVisibleEnabled(t, on);
    }
    for (QLabel* t : {stIPR, stIPG, stIPB}) SetVisibleEnabled(t, on);
}

void TOptionForm::SpeedButton5Click()
{
    const QString folder = BrowseForFolder(this, tr("susieプラグインの検索フォルダを選択します"));
    // An empty answer means no folder was chosen, and the entry stays as it was.
    if (!folder.isEmpty()) edSusieFolder->setText(folder);
}

void TOptionForm::SpeedButton6Click()
{
    // Only the text changes; the plug-ins are reloaded from this folder when OK is pressed.
    edSusieFolder->setText(QString::fromStdString(ProgramFolder()));
}

// Copies every widget to the settings first, and saves and reloads the plug-ins after that, so
// both work with the new values.
void TOptionForm::bOKClick()
{
    GlobalSettings& s = Settings();
    // A group without a selection gives a negative index, which is stored as 0, the first choice.
    auto index = [](RadioGroup* g) { return std::max(g->ItemIndex(), 0); };
    s.JpegQuality = tbJpegQuality->value();
    s.AutoScaleParam = tbAutoParam->value();
    s.Disp8BitSupportsPalette = index(rgDispPalette);
    s.FullScrHighQuality = index(RadioGroup3);
    s.IppatsuAContrast = tbIP1->value();
    s.IppatsuBContrast = tbIP2->value();
    s.GammaInIppatsu = cbGM->isChecked() ? 1 : 0;
    // Stored even with the gamma box unticked, when the slider is hidden; GammaInIppatsu tells
    // whether it counts. The three colour values below work the same way.
    s.GammaInIppatsuParam = tbIPGM->value();
    s.ColorInIppatsu = cbColor->isChecked() ? 1 : 0;
    s.ColorInIppatsuR = tbIPR->value();
    s.ColorInIppatsuG = tbIPG->value();
    s.ColorInIppatsuB = tbIPB->value();
    s.UndoDepth = index(rgUndo);
    s.UndoSteps = seUndoSteps->value();
    s.AutoPaste = index(rgClip);
    s.WallPaperPalette = index(RadioGroup1);
    s.StartScreenPalette = index(RadioGroup2);
    // Blanks at the ends are cut off, so a field of blanks is stored as an empty command.
    WriteSetting("WallpaperCommand", edWallpaperCommand->text().trimmed().toStdString());
    s.SusiePluginPath = edSusieFolder->text().toStdString();
    s.FollowOrientation = cbOrientation->isChecked() ? 1 : 0;
    s.OpenLargeFitted = cbOpenFitted->isChecked() ? 1 : 0;
    s.PortalFileDialogs = cbPortalDialogs->isChecked() ? 1 : 0;
    s.Language = cbLanguage->currentIndex();
    s.StripMetadataOnSave = cbStripMetadata->isChecked() ? 1 : 0;
    s.StripGpsOnSave = cbStripGps->isChecked() ? 1 : 0;
    s.RawWhiteBalance = index(rgRawWhiteBalance);
    s.RawBrightness = tbRawBright->value();
    s.RawHighlight = index(rgRawHighlight);
    s.RawHalfSize = cbRawHalfSize->isChecked() ? 1 : 0;
    // Takes the whole settings object, so it must come after the four raw values above are set.
    ApplyRawOptions(s);
    s.JpegLossless = cbJpegLossless->isChecked() ? 1 : 0;
    s.JpegLosslessTrim = cbJpegLosslessTrim->isChecked() ? 1 : 0;
    WriteJpegQuality();
    // One pair serves both calls below, so the stored encoding and the one in use agree without a
    // restart.
    const ImgKitJpegEncoding encoding{cbJpegOptimize->isChecked(), cbJpegProgressive->isChecked()};
    WriteJpegEncoding(encoding);
    ImgKitSetJpegEncoding(encoding);
    // Comes after the last assignment to s; a field set below this line would miss the save.
    SaveSettings();
    ReloadPlugins(s.SusiePluginPath); // at once, not at the next start
    accept();
}

void TOptionForm::bCancelClick()
{
    GlobalSettings& s = Settings();
    // Only these three are put back. The other options need no undoing, because this dialog's
    // widgets write to the settings only in bOKClick.
    s.JpegQuality = keptJpegQuality_;
    s.AutoScaleParam = keptAutoScaleParam_;
    s.Disp8BitSupportsPalette = keptDispPalette_;
    QDialog::reject();
}
