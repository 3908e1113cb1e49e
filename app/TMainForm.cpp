#include "app/TMainForm.h"

#include <algorithm>
#include <filesystem>

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLibraryInfo>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QTranslator>
#include <QUrl>
#include <QVBoxLayout>

#include "app/PictureButton.h"
#include "app/PictureView.h"
#include "app/TAboutBox.h"
#include "app/TMDIChild.h"
#include "app/TOptionForm.h"
#include "app/command_state.h"
#include "app/data_folder.h"
#include "app/file_helpers.h"
#include "app/message_box.h"
#include "app/save_name.h"
#include "app/settings_store.h"
#include "app/zoom_table.h"
#include "imagekit/imgkit.h"

namespace {

TMainForm* theMainForm = nullptr;

// Qt's own texts (standard buttons such as "キャンセル", the file dialogs) in Japanese like the rest
// of the program, whatever the user's locale; once per application.
void InstallJapaneseQtTexts()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || app->property("kumironaQtTexts").toBool()) return;
    app->setProperty("kumironaQtTexts", true);
    auto* translator = new QTranslator(app);
    if (translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

QString NewImageCaption()
{
    return QString::fromUtf8(kNewImageCaption.data(), static_cast<qsizetype>(kNewImageCaption.size()));
}

std::filesystem::path PathOf(const QString& name)
{
    return std::filesystem::path(name.toStdString());
}

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

const QString kOpenFilter =
    QStringLiteral("画像ファイル (*.jpg *.jpeg *.jpe *.bmp *.tif *.tiff);;全てのファイル (*)");
const QString kSaveFilter =
    QStringLiteral("JPEG ﾌｧｲﾙ (*.jpg *.jpeg *.jpe);;ﾋﾞｯﾄﾏｯﾌﾟﾌｧｲﾙ (*.bmp);;TIFF ﾌｧｲﾙ (*.tif *.tiff)");
const QString kEmptyFileText = QStringLiteral("サイズが０のファイルは読み込みできません。");
const QString kNotSavedText = QStringLiteral("この画像はまだ保存されていません");
const QString kCannotSaveText = QStringLiteral("ファイルを保存できません");

// The command panel's buttons in their places (three columns), with their short labels.
struct PanelEntry {
    int number;
    const char* label;
    const char* hint;
};
constexpr PanelEntry kPanel[] = {
    {29, "開く", "画像を読み込みます"},
    {32, "保存", "編集中の画像を保存します"},
    {28, "元に戻す", "直前の編集をキャンセルし、元に戻します"},
    {38, "やり直し", ""},
    {25, "拡大表示", "画像を拡大表示します"},
    {33, "縮小表示", "画像を縮小表示します"},
    {14, "自動補正", "明るさとコントラストを自動調整します"},
    {13, "自動色補正", "明るさ、コントラスト、色合いを自動調整します"},
    {12, "ノイズ除去", "画像をノイズを低減します"},
    {16, "暗く", "全体を暗くします"},
    {15, "明るく", "全体を明るくします"},
    {34, "拡大縮小", "画像の拡大または縮小を行います"},
    {22, "中間調暗く", "中間的な明るさの部分を暗くします"},
    {21, "中間調明るく", "中間的な明るさの部分を明るくします"},
    {6, "切り取り", ""},
    {20, "ｺﾝﾄﾗｽﾄ弱", "コントラストを下げます"},
    {19, "ｺﾝﾄﾗｽﾄ強", "コントラストを上げます"},
    {5, "色ﾊﾞﾘｴｰｼｮﾝ", ""},
    {18, "彩度弱", "彩度を下げます"},
    {17, "彩度強", "彩度を上げて鮮やかな画像にします"},
    {2, "グレー", ""},
    {11, "ソフト", "画像の輪郭をソフトにします"},
    {10, "シャープ", "画像の輪郭をシャープにします"},
    {4, "セピア", ""},
    {27, "左回転", "反時計回りに９０度回転します"},
    {26, "右回転", "時計回りに９０度回転します"},
    {31, "照明効果", ""},
    {24, "上下反転", "画像の上下を反転します"},
    {23, "左右反転", "画像の左右を反転します"},
    {36, "ﾌｪｰﾄﾞ枠", ""},
    {9, "ｿﾌﾄｽﾎﾟｯﾄ", ""},
    {30, "ﾎﾜｲﾄｽﾎﾟｯﾄ", ""},
    {37, "写真枠", ""},
    {7, "文字入れ", ""},
    {8, "吹き出し", ""},
    {3, "", ""},
};

// The hidden button rows: every button the command rules name, with the handlers they run.
constexpr const char* kSpeedButtons[] = {
    "SpeedButton1", "SpeedButton12", "SpeedButton13", "OpenBtn", "bClose", "SaveBtn", "SpeedButton10", "tb31",
    "CutBtn", "CopyBtn", "PasteBtn", "sbGousei", "sUndo", "sbZoomOut", "sbZoomIn", "sbFull", "bPreviewArea",
    "sbAuto1", "sbAuto2", "sbGamma", "sbYUV", "SpeedButton5", "SpeedButton6", "sbHistFunc", "sbHist", "sbGuide",
    "sbTool", "SpeedButton15", "btnSai"};

} // namespace

TMainForm* MainForm()
{
    return theMainForm;
}

PanelDisabledScope::PanelDisabledScope(TMainForm* form)
    : panel_(form ? form->Panel4 : nullptr), wasEnabled_(panel_ && panel_->isEnabled())
{
    if (panel_) panel_->setEnabled(false);
}

PanelDisabledScope::~PanelDisabledScope()
{
    if (panel_ && wasEnabled_) panel_->setEnabled(true);
}

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent)
{
    theMainForm = this;
    setObjectName(QStringLiteral("MainForm"));
    FormCreate();
}

TMainForm::~TMainForm()
{
    FormDestroy();
    if (theMainForm == this) theMainForm = nullptr;
}

void TMainForm::FormCreate()
{
    InstallJapaneseQtTexts();
    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    MDIClient = new QMdiArea(central);
    MDIClient->setObjectName(QStringLiteral("MDIClient"));
    MDIClient->setBackground(QColor(0x80, 0x80, 0x80));
    BuildToolPanels();
    column->addWidget(SpeedPanel);
    column->addWidget(ToolPanel);
    column->addWidget(MDIClient, 1);
    BuildCommandPanel();
    row->addWidget(Panel4);
    row->addLayout(column, 1);
    setCentralWidget(central);
    BuildFileMess();

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    setStatusBar(StatusBar);
    StatusBar->hide();

    fWaitMess = new TfWaitMess(this);
    AboutBox = new TAboutBox(this);
    waitProgress_ = std::make_unique<WaitProgress>(fWaitMess);
    previousKitProgress_ = SetKitProgress(waitProgress_.get());

    connect(MDIClient, &QMdiArea::subWindowActivated, this, [this] { UpdateMenuItems(); });

    screenPaletteSize = ImgKitSystemPalette();
    SetProgramFolder(PluginFolder()); // the plug-ins' folder, installed or in the build tree
    LoadSettings();
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        connect(clipboard, &QClipboard::dataChanged, this, &TMainForm::ClipboardChanged);
    }
    setWindowTitle(kAppTitle);
    BuildMenu();
    paintingWindowCreated = false;
    setMinimumSize(940, 668);
    ClipboardChanged();
    UpdateMenuItems();
}

void TMainForm::BuildToolPanels()
{
    SpeedPanel = new QWidget(this);
    SpeedPanel->setObjectName(QStringLiteral("SpeedPanel"));
    ToolPanel = new QWidget(this);
    ToolPanel->setObjectName(QStringLiteral("ToolPanel"));
    GuidePanel = new QWidget(this);
    GuidePanel->setObjectName(QStringLiteral("GuidePanel"));
    auto* speedRow = new QHBoxLayout(SpeedPanel);
    auto* toolRow = new QHBoxLayout(ToolPanel);
    const auto add = [this](QWidget* panel, QHBoxLayout* layout, const QString& name) {
        auto* button = new QToolButton(panel);
        button->setObjectName(name);
        button->setText(name);
        layout->addWidget(button);
        toolButtons_.insert(name, button);
    };
    for (const char* name : kSpeedButtons) add(SpeedPanel, speedRow, QString::fromLatin1(name));
    for (int i = 2; i <= 49; ++i) {
        if (i == 5 || i == 6 || i == 15) continue; // already on the speed bar
        add(ToolPanel, toolRow, QStringLiteral("SpeedButton%1").arg(i));
    }
    for (int i = 1; i <= 32; ++i) {
        if (i == 31) continue;
        add(ToolPanel, toolRow, QStringLiteral("tb%1").arg(i, 2, 10, QLatin1Char('0')));
    }
    toolButtons_.value(QStringLiteral("SpeedButton1"))->setToolTip(QStringLiteral("イメージブラウザをＯＮ／ＯＦＦします"));
    toolButtons_.value(QStringLiteral("SpeedButton16"))->setToolTip(QStringLiteral("前の画像を前面化"));
    toolButtons_.value(QStringLiteral("SpeedButton17"))->setToolTip(QStringLiteral("次の画像を前面化"));
    toolButtons_.value(QStringLiteral("SpeedButton15"))->setToolTip(QStringLiteral("壁紙作成"));
    SpeedPanel->hide();
    SpeedPanel->setEnabled(false);
    ToolPanel->hide();
    GuidePanel->hide();
    GuidePanel->setEnabled(false);
}

void TMainForm::BuildCommandPanel()
{
    Panel4 = new QWidget(this);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setFixedWidth(204);
    Panel4->setAutoFillBackground(true);
    QPalette colours = Panel4->palette();
    colours.setColor(QPalette::Window, QColor(249, 251, 255));
    Panel4->setPalette(colours);
    auto* grid = new QGridLayout(Panel4);
    grid->setContentsMargins(4, 6, 4, 6);
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(0);
    const QString icons = Q(DataFolder()) + QStringLiteral("icons/");
    int index = 0;
    for (const PanelEntry& e : kPanel) {
        const QString name = QStringLiteral("Image%1").arg(e.number);
        auto* button = new PictureButton(name, QString::fromUtf8(e.label), QString::fromUtf8(e.hint),
                                         icons + name + QStringLiteral(".svg"), Panel4);
        grid->addWidget(button, index / 3, index % 3, Qt::AlignHCenter);
        ++index;
        panelButtons_.insert(name, button);
        connect(button, &PictureButton::Clicked, this, &TMainForm::PanelClick);
        connect(button, &PictureButton::RightPressed, this, &TMainForm::PanelRightPress);
    }
    grid->setRowStretch(index / 3 + 1, 1);
}

void TMainForm::BuildFileMess()
{
    FileMess = new QFrame(centralWidget());
    FileMess->setObjectName(QStringLiteral("FileMess"));
    FileMess->setFrameShape(QFrame::Panel);
    FileMess->setFrameShadow(QFrame::Raised);
    FileMess->setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(FileMess);
    auto* picture = new QLabel(FileMess);
    picture->setPixmap(QIcon(Q(DataFolder()) + QStringLiteral("icons/Image29.svg")).pixmap(40, 40));
    auto* texts = new QVBoxLayout;
    auto* line1 = new QLabel(QStringLiteral("画像ファイルを読込んでいます"), FileMess);
    QFont bold = line1->font();
    bold.setBold(true);
    line1->setFont(bold);
    texts->addWidget(line1);
    texts->addWidget(new QLabel(QStringLiteral("Reading File ..."), FileMess));
    layout->addWidget(picture);
    layout->addLayout(texts);
    FileMess->adjustSize();
    FileMess->hide();
}

QAction* TMainForm::Item(QMenu* menu, const char* name, const QString& caption, const char* shortcut)
{
    auto* action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    if (shortcut) {
        action->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
        // The menu bar is detached; the shortcuts still work on the frame.
        addAction(action);
    }
    menu->addAction(action);
    actions_.insert(action->objectName(), action);
    return action;
}

QMenu* TMainForm::SubMenu(QMenu* parent, const char* name, const QString& caption)
{
    QMenu* menu = parent ? parent->addMenu(caption) : MainMenu1->addMenu(caption);
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    actions_.insert(menu->objectName(), menu->menuAction());
    return menu;
}

void TMainForm::Connect(const char* name, void (TMainForm::*handler)())
{
    const QString key = QString::fromLatin1(name);
    if (QAction* a = actions_.value(key)) connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    if (QAbstractButton* b = toolButtons_.value(key))
        connect(b, &QAbstractButton::clicked, this, [this, handler] { (this->*handler)(); });
}

void TMainForm::Connect(const char* name, void (TMainForm::*handler)(QObject*))
{
    const QString key = QString::fromLatin1(name);
    if (QAction* a = actions_.value(key))
        connect(a, &QAction::triggered, this, [this, handler, a] { (this->*handler)(a); });
    if (QAbstractButton* b = toolButtons_.value(key))
        connect(b, &QAbstractButton::clicked, this, [this, handler, b] { (this->*handler)(b); });
}

void TMainForm::BuildMenu()
{
    MainMenu1 = new QMenuBar(nullptr);
    MainMenu1->setParent(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    MainMenu1->hide();
    const auto S = [](const char* text) { return QString::fromUtf8(text); };

    QMenu* file = SubMenu(nullptr, "File1", S("ﾌｧｲﾙ(&F)"));
    Item(file, "mBrowse", S("ｲﾒｰｼﾞﾌﾞﾗｳｻﾞ起動/終了(&B)"), "Ctrl+B");
    QMenu* newImg = SubMenu(file, "NewImg", S("新規作成(&N)"));
    Item(newImg, "FileNewItem", S("色付台紙作成(&N)"));
    Item(newImg, "TextImg", S("文字画像作成(&T)"));
    Item(newImg, "mNewTex", S("素材感台紙作成(&M)"))->setVisible(false);
    Item(file, "FileOpenItem", S("画像ﾌｧｲﾙを開く(&O)"), "Ctrl+O");
    Item(file, "mReload", S("画像ﾌｧｲﾙから再読込(&L)"));
    Item(file, "mWallOpen", S("Kumirona 保存の壁紙を開く(&W)"));
    Item(file, "FileCloseItem", S("閉じる(&C)"), "Ctrl+E");
    Item(file, "mCloseAll", S("全画像を閉じる(&Q)"));
    Item(file, "FileSaveItem", S("上書き保存(&S)"), "Ctrl+S");
    Item(file, "FileSaveAsItem", S("名前を付けて保存(&A)..."), "Ctrl+R");
    Item(file, "mDeleteFile", S("編集画像の元ﾌｧｲﾙを削除(&D)"));
    QMenu* twain = SubMenu(file, "mTwain", S("TWAIN機器からの入力(&T)"));
    Item(twain, "mSScan", S("単一画像のｽｷｬﾝ(&S)"));
    Item(twain, "mMScan", S("複数画像の一括ｽｷｬﾝ(&M)"));
    Item(twain, "mTSelect", S("TWAIN機器の選択(&T)"));
    Item(file, "mPrint", S("印刷(&P)"), "Ctrl+P");
    Item(file, "mOption", S("ｵﾌﾟｼｮﾝ設定(&E)"));
    Item(file, "FileExitItem", S("終了(&X)"));

    QMenu* edit = SubMenu(nullptr, "Edit1", S("編集(&E)"));
    Item(edit, "CutItem", S("切り取り(&T)"), "Ctrl+X");
    Item(edit, "CopyItem", S("ｺﾋﾟｰ(&C)"), "Ctrl+C");
    Item(edit, "PasteItem", S("新規画像として貼付(&P)"), "Ctrl+V");
    Item(edit, "mGousei", S("現在の画像中に合成貼付(&M)"));
    Item(edit, "Undo1", S("元に戻す(&Z)"), "Ctrl+Z");
    Item(edit, "mClearClipboard", S("ｸﾘｯﾌﾟﾎﾞｰﾄﾞ内容を消去(&D)"));
    Item(edit, "mClearUndo", S("「元に戻す」の記録を消去(&E)"));

    QMenu* image = SubMenu(nullptr, "Image1", S("画像編集(&I)"));
    QMenu* colour = SubMenu(image, "mColor", S("色の調整(&C)"));
    Item(colour, "mYUV", S("ＹＵＶによる色補正(&Y)"));
    Item(colour, "RBG1", S("ＲＧＢによる色補正(&C)"));
    Item(colour, "mSaido", S("彩度調整(&H)"));
    Item(colour, "mShikisou", S("色相変更(&T)"));
    Item(colour, "mGray", S("ｸﾞﾚｰｽｹｰﾙ化(G)"));
    Item(colour, "mSepia", S("ｾﾋﾟｱ色化(&S)"));
    Item(colour, "mReverse", S("色反転(&R)"));
    QMenu* tone = SubMenu(image, "mTone", S("明るさの調整(&T)"));
    Item(tone, "mBright", S("輝度調整(&B)"));
    Item(tone, "mContrast", S("ｺﾝﾄﾗｽﾄ調整(&C)"));
    Item(tone, "G1", S("ｶﾞﾝﾏ補正(&G)"));
    QMenu* variation = SubMenu(image, "mVariation", S("ﾊﾞﾘｴｰｼｮﾝ(&V)"));
    Item(variation, "V1", S("ｶﾗｰﾊﾞﾘｴｰｼｮﾝ(&V)"));
    Item(variation, "mGVar", S("ｶﾞﾝﾏﾊﾞﾘｴｰｼｮﾝ(&Z)"));
    Item(variation, "S1", S("彩度ﾊﾞﾘｴｰｼｮﾝ(&S)"));
    Item(variation, "B1", S("輝度ﾊﾞﾘｴｰｼｮﾝ(&B)"));
    Item(variation, "C1", S("ｺﾝﾄﾗｽﾄﾊﾞﾘｴｰｼｮﾝ(&C)"));
    Item(image, "mHistFunc", S("ﾋｽﾄｸﾞﾗﾑ調整(&H)"));
    Item(image, "mDither", S("減色処理(&D)"));
    Item(image, "mIncColor", S("ﾊﾟﾚｯﾄ色数を増加(I)"));
    QMenu* resize = SubMenu(image, "mResize", S("拡大／縮小(&S)"));
    Item(resize, "mBitBlt", S("通常法での拡大/縮小(&N)"));
    Item(resize, "mHQSmall", S("高画質拡大/縮小 [ｵｰﾊﾞｰｻﾝﾌﾟﾘﾝｸﾞ](&O)"));
    Item(resize, "mHQLarge", S("高画質拡大/縮小 [2次元線形補間](&L)"));
    Item(image, "mSmall", S("切取(&U)"));
    QMenu* rotate = SubMenu(image, "mRotateMain", S("回転／反転(&R)"));
    Item(rotate, "mRotate", S("回転／反転(&R)"));
    Item(rotate, "mRotateEx", S("任意角度の回転(&E)"));
    QMenu* filter = SubMenu(image, "mFilter", S("画質調整(&F)"));
    Item(filter, "mSoften", S("ソフト化(&S)"));
    Item(filter, "mSharp", S("シャープ化(&E)"));
    Item(filter, "mMedian", S("ノイズ除去［ﾒﾃﾞｨｱﾝﾌｨﾙﾀ](&N)"));
    for (const char* hidden : {"mBX", "mBY", "mSpSoften1", "mSpSoften2"})
        Item(filter, hidden, QString::fromLatin1(hidden))->setVisible(false);
    QMenu* aspect = SubMenu(image, "mAspect", S("解像度補正(&D)"));
    Item(aspect, "m54", S("4:3画面用画像を5:4画面用に補正(&1)"));
    Item(aspect, "m43", S("5:4画面用画像を4:3画面用に補正(&2)"));
    Item(image, "mLetter", S("文字入れ(&L)"));

    QMenu* expert = SubMenu(nullptr, "mExp", S("ﾌｫﾄｴｷｽﾊﾟｰﾄ(&X)"));
    Item(expert, "mAuto1", S("輝度・ｺﾝﾄﾗｽﾄを自動補正(&A)"));
    Item(expert, "mAuto2", S("輝度・ｺﾝﾄﾗｽﾄ・ｶﾗｰﾊﾞﾗﾝｽを自動補正(&C)"));
    Item(expert, "BS1", S("ﾉｲｽﾞ取り名人Ａ(&N)"));
    Item(expert, "mScanNoise", S("ﾉｲｽﾞ取り名人Ｂ(&M)"));
    Item(expert, "S3", S("絵画・イラスト調画像の作成(&S)"));
    Item(expert, "mAutoCustom", S("自動補正方法のｶｽﾀﾏｲｽﾞ(&P)"));

    QMenu* artist = SubMenu(nullptr, "mArtist", S("ｱｰﾃｨｽﾄ(&A)"));
    Item(artist, "mKyocho", S("特定色相の強調(&S)"));
    Item(artist, "mTex", S("ﾃｸｽﾁｬｰ効果(&T)"));
    QMenu* special = SubMenu(artist, "mSpecial", S("特殊処理(&A)"));
    Item(special, "mMozaic", S("ﾓｻﾞｲｸ(&M)"));
    Item(special, "mEmboss", S("ｴﾝﾎﾞｽ(&E)"));
    Item(special, "mRoberts", S("輪郭抽出：ﾛﾊﾞｰﾂ法(&R)"));
    Item(special, "mLapratian", S("輪郭抽出：ﾗﾌﾟﾗｼｱﾝ法(&L)"));
    QMenu* lens = SubMenu(artist, "mLenz", S("ｽﾎﾟｯﾄﾌｨﾙﾀｰ(&F)"));
    Item(lens, "mSandSpot", S("ﾀﾞｽﾄｽﾎﾟｯﾄ(&D)"));
    Item(lens, "P1", S("ｿﾌﾄｽﾎﾟｯﾄ(&S)"));
    Item(lens, "S2", S("ﾎﾜｲﾄｽﾎﾟｯﾄ(&W)"));
    Item(artist, "mLitening", S("照明効果(&L)"));
    Item(artist, "mNoiz", S("ﾉｲｽﾞ付与(&N)"));
    QMenu* border = SubMenu(artist, "mBorder", S("写真枠作成(&B)"));
    Item(border, "mFadeOut", S("ﾌｪｲﾄﾞｱｳﾄ枠(&F)"));
    Item(border, "mTrans", S("半透明枠(&T)"));
    Item(border, "W1", S("波枠(&W)"));
    Item(border, "bButtonFrame", S("立体枠(&B)"));
    Item(border, "C2", S("楕円枠(&C)"));
    Item(artist, "mSotowaku", S("外枠作成(&O)"));
    QMenu* kika = SubMenu(artist, "mKika", S("幾何学ﾌｨﾙﾀ-(&F)"));
    Item(kika, "mNami", S("波紋(&W)"));
    Item(kika, "mUzu", S("渦巻(&C)"));
    Item(kika, "mGlass", S("透かしｶﾞﾗｽ(&G)"));
    Item(kika, "R1", QStringLiteral("R1"))->setVisible(false);

    QMenu* show = SubMenu(nullptr, "Show1", S("表示(&V)"));
    QMenu* n9 = SubMenu(show, "N9", S("ｽﾞｰﾑ(&Z)"));
    Item(n9, "N12", S("ｽﾞｰﾑｲﾝ(I)"));
    Item(n9, "O1", S("ｽﾞｰﾑｱｳﾄ(&O)"));
    QMenu* zoom = SubMenu(show, "mZoom", S("表示倍率(&B)"));
    zoomGroup_ = new QActionGroup(this);
    const char* zoomCaptions[kZoomSteps] = {"２００％(&1)", "１５０％(&2)", "１００％(&3)", "７５％(&4)",
                                            "５０％(&5)", "３３％(&6)", "２５％(&7)"};
    for (int step = 0; step < kZoomSteps; ++step) {
        QAction* a = Item(zoom, ZoomItemName(step), S(zoomCaptions[step]));
        a->setCheckable(true);
        zoomGroup_->addAction(a);
        connect(a, &QAction::triggered, this, [this, step] { DispClick(step); });
    }
    Item(show, "DispStrech", S("全画面に表示(&A)"), "Ctrl+F");
    SubMenu(show, "N13", S("画像切替(&C)"));
    Item(show, "mHistgram", S("ﾋｽﾄｸﾞﾗﾑ(&H)"));
    QMenu* preview = SubMenu(show, "mPreviewArea", S("ﾌﾟﾚﾋﾞｭｰ表示(&P)"));
    previewGroup_ = new QActionGroup(this);
    for (QAction* a : {Item(preview, "mSambNail", S("ｻﾑﾈｲﾙを表示(&S)")), Item(preview, "mArea", S("選択領域を表示(&A)"))}) {
        a->setCheckable(true);
        previewGroup_->addAction(a);
    }
    actions_.value(QStringLiteral("mSambNail"))->setChecked(true);
    QMenu* wall = SubMenu(show, "mWall", S("壁紙に設定(&W)"));
    Item(wall, "mCenter", S("中央に表示(&C)"));
    Item(wall, "mTile", S("タイル表示(&T)"));
    QMenu* toolbar = SubMenu(show, "ToolBar1", S("ﾂｰﾙﾊﾞｰ(&T)"));
    Item(toolbar, "N21", S("2行目表示／非表示(&2)"));
    Item(toolbar, "C3", S("ｶｽﾀﾏｲｽﾞ(&C)"));
    Item(show, "mCrossLine", S("ｸﾛｽﾗｲﾝｶｰｿﾙ(&R)"));
    Item(show, "mBeginner", S("ｶﾞｲﾀﾞﾝｽ画面へ(&G)"));

    QMenu* window = SubMenu(nullptr, "Window1", S("ｳｨﾝﾄﾞｳ(&W)"));
    Item(window, "WindowCascadeItem", S("重ねて表示(&C)"));
    Item(window, "WindowTileItem", S("並べて表示(&T)"));
    Item(window, "WindowArrangeItem", S("ｱｲｺﾝの整列(&A)"));
    Item(window, "WindowMinimizeItem", S("すべてをｱｲｺﾝ化(&M)"));

    QMenu* help = SubMenu(nullptr, "Help1", S("ﾍﾙﾌﾟ(&H)"));
    Item(help, "mHelp", S("Kumirona のヘルプ(&H)"));
    Item(help, "HelpAboutItem", S("ﾊﾞｰｼﾞｮﾝ情報(&A)"));

    // Handlers of the menu items and of the hidden button rows.
    Connect("mBrowse", &TMainForm::mBrowseClick);
    Connect("SpeedButton1", &TMainForm::mBrowseClick);
    Connect("FileOpenItem", &TMainForm::FileOpenItemClick);
    Connect("OpenBtn", &TMainForm::FileOpenItemClick);
    Connect("mReload", &TMainForm::mReloadClick);
    Connect("SpeedButton18", &TMainForm::mReloadClick);
    Connect("FileCloseItem", &TMainForm::FileCloseItemClick);
    Connect("bClose", &TMainForm::FileCloseItemClick);
    Connect("mCloseAll", &TMainForm::mCloseAllClick);
    Connect("FileSaveItem", &TMainForm::FileSaveItemClick);
    Connect("SaveBtn", &TMainForm::FileSaveItemClick);
    Connect("FileSaveAsItem", &TMainForm::FileSaveAsItemClick);
    Connect("SpeedButton19", &TMainForm::FileSaveAsItemClick);
    Connect("mDeleteFile", &TMainForm::mDeleteFileClick);
    Connect("mOption", &TMainForm::mOptionClick);
    Connect("FileExitItem", &TMainForm::FileExitItemClick);
    Connect("Undo1", &TMainForm::Undo1Click);
    Connect("sUndo", &TMainForm::Undo1Click);
    Connect("mClearUndo", &TMainForm::mClearUndoClick);
    Connect("SpeedButton20", &TMainForm::mClearUndoClick);
    Connect("N12", &TMainForm::sbZoomInClick);
    Connect("sbZoomIn", &TMainForm::sbZoomInClick);
    Connect("O1", &TMainForm::sbZoomOutClick);
    Connect("sbZoomOut", &TMainForm::sbZoomOutClick);
    Connect("DispStrech", &TMainForm::sbFullClick);
    Connect("sbFull", &TMainForm::sbFullClick);
    Connect("mSambNail", &TMainForm::mSambNailClick);
    Connect("mArea", &TMainForm::mAreaClick);
    Connect("bPreviewArea", &TMainForm::bPreviewAreaClick);
    Connect("WindowCascadeItem", &TMainForm::WindowCascadeItemClick);
    Connect("WindowTileItem", &TMainForm::WindowTileItemClick);
    Connect("WindowArrangeItem", &TMainForm::WindowArrangeItemClick);
    Connect("WindowMinimizeItem", &TMainForm::WindowMinimizeItemClick);
    Connect("SpeedButton16", &TMainForm::SpeedButton16Click);
    Connect("SpeedButton17", &TMainForm::SpeedButton17Click);
    Connect("HelpAboutItem", &TMainForm::HelpAboutItemClick);
    Connect("mHelp", &TMainForm::mHelpClick);
    Connect("tb14", &TMainForm::tb14Click);
    for (const char* name : {"tb06", "tb07"}) Connect(name, &TMainForm::tb06Click);
    for (const char* name : {"tb08", "tb09"}) Connect(name, &TMainForm::tb08Click);
    for (const char* name : {"tb10", "tb11"}) Connect(name, &TMainForm::tb10Click);
    for (const char* name : {"tb12", "tb13"}) Connect(name, &TMainForm::tb12Click);
    for (const char* name : {"tb01", "tb02", "tb03", "tb04", "tb05"}) Connect(name, &TMainForm::tb01Click);
    for (const char* name : {"mBitBlt", "SpeedButton2"}) Connect(name, &TMainForm::mBitBltClick);
    for (const char* name : {"BS1", "tb17"}) Connect(name, &TMainForm::BS1Click);
    for (const char* name : {"mAuto1", "sbAuto1"}) Connect(name, &TMainForm::mAuto1Click);
    for (const char* name : {"mAuto2", "sbAuto2"}) Connect(name, &TMainForm::mAuto2Click);
    for (const char* name : {"mSoften", "SpeedButton8"}) Connect(name, &TMainForm::mSoftenClick);
    for (const char* name : {"mSharp", "SpeedButton9"}) Connect(name, &TMainForm::mSharpClick);
    for (const char* name : {"mGray", "SpeedButton22"}) Connect(name, &TMainForm::mGrayClick);
    for (const char* name : {"mSepia", "SpeedButton26"}) Connect(name, &TMainForm::mSepiaClick);
    for (const char* name : {"V1", "sbYUV"}) Connect(name, &TMainForm::V1Clicky);
    for (const char* name : {"mSmall", "SpeedButton25"}) Connect(name, &TMainForm::mSmallClick);
    for (const char* name : {"P1", "tb18"}) Connect(name, &TMainForm::P1Click);
    for (const char* name : {"S2", "tb19"}) Connect(name, &TMainForm::S2Click);
    for (const char* name : {"mLitening", "tb20"}) Connect(name, &TMainForm::mLiteningClick);
    for (const char* name : {"mFadeOut", "tb24"}) Connect(name, &TMainForm::mFadeOutClick);
    for (const char* name : {"G1", "SpeedButton33"}) Connect(name, &TMainForm::G1Click);
    for (const char* name : {"mContrast", "SpeedButton31"}) Connect(name, &TMainForm::mContrastClick);
    for (const char* name : {"mSaido", "SpeedButton32"}) Connect(name, &TMainForm::mSaidoClick);
    for (const char* name : {"mBright", "SpeedButton30"}) Connect(name, &TMainForm::mBrightClick);
    for (const char* name : {"mLetter", "SpeedButton14"}) Connect(name, &TMainForm::mLetterClick);
    ConnectToolCommands();
}

TMDIChild* TMainForm::ActiveChild() const
{
    auto* child = qobject_cast<TMDIChild*>(MDIClient->activeSubWindow());
    return child && !child->Closing() ? child : nullptr;
}

QList<TMDIChild*> TMainForm::Children() const
{
    QList<TMDIChild*> children;
    for (QMdiSubWindow* w : MDIClient->subWindowList()) {
        if (auto* child = qobject_cast<TMDIChild*>(w); child && !child->Closing()) children.push_back(child);
    }
    return children;
}

TMDIChild* TMainForm::CreateImageWindow(const QString& caption)
{
    auto* child = new TMDIChild(nullptr);
    child->SetCaption(caption);
    child->screenPaletteSize = screenPaletteSize;
    const auto earlier = static_cast<int>(Children().size());
    MDIClient->addSubWindow(child);
    child->show();
    // The platform's cascade: each new window one title bar lower and further right than the one
    // before, back to the top left after half the area. The area's own placement would put it in
    // the emptiest corner, where fitting then squeezes it to a sliver.
    const int step = child->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, child) +
                     child->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, child);
    const QSize room = MDIClient->viewport()->size();
    const int steps = std::max(1, std::min(room.width(), room.height()) / 2 / std::max(1, step));
    child->move(QPoint(step, step) * (earlier % steps));
    MDIClient->setActiveSubWindow(child);
    return child;
}

void TMainForm::FitImageWindow(TMDIChild* child)
{
    if (!child) return;
    if (!child->isMaximized() && !child->isMinimized()) child->SetClientSize(child->Image->size());
    const QSize room = MDIClient->viewport()->size();
    int w = child->width();
    int h = child->height();
    if (room.width() - child->x() - 4 < w) w = room.width() - child->x() - 4;
    if (room.height() - child->y() - 4 < h) h = room.height() - child->y() - 4;
    if (w != child->width() || h != child->height()) child->resize(std::max(w, 120), std::max(h, 80));
}

void TMainForm::ShowFileMess(bool visible)
{
    if (visible) {
        const QRect area = centralWidget()->rect();
        FileMess->move((area.width() - FileMess->width()) / 2, (area.height() - FileMess->height()) / 3);
        FileMess->raise();
        FileMess->show();
        FileMess->repaint();
    } else {
        FileMess->hide();
    }
}

bool TMainForm::OpenImageFile(const QString& fileName)
{
    for (TMDIChild* child : Children()) {
        if (child->Caption().compare(fileName, Qt::CaseInsensitive) == 0) {
            MDIClient->setActiveSubWindow(child);
            child->setFocus();
            return true;
        }
    }
    ImgKitFileInfo info;
    const bool typeKnown = ImgKitFileType(PathOf(fileName), info);
    TMDIChild* child = CreateImageWindow(fileName);
    if (typeKnown) {
        child->fileInfo = info;
        child->pictureWidth = info.width;
        child->pictureHeight = info.height;
        child->bitDepth = info.bitCount;
        child->SetClientSize(QSize(info.width, info.height));
        FitImageWindow(child);
        ShowFileMess(true);
    }
    child->picture = ImgKitFileLoad(PathOf(fileName), "Kumirona", "画像読込中");
    if (!child->picture) {
        ShowFileMess(false);
        child->closeWithoutAsking = true;
        child->close();
        ShowMessage(this, QStringLiteral("読込めないデータ形式です"));
        return false;
    }
    if (child->bitDepth == 16 || child->bitDepth == 32)
        child->picture = ImgKitConvertColor(std::move(child->picture), 24, 0, 0, "", "");
    child->zoomStep = kDefaultZoomStep;
    child->RefreshImageInfo();
    child->RefreshDisplay();
    child->RebuildPreviewImage();
    ShowFileMess(false);
    FitImageWindow(child);
    return true;
}

void TMainForm::UpdateMenuItems(QObject*)
{
    CommandInputs in;
    const QList<TMDIChild*> children = Children();
    in.windowCount = static_cast<int>(children.size());
    in.clipboardHasBitmap = clipboardHasBitmap_;
    TMDIChild* child = ActiveChild();
    if (!child && !children.isEmpty()) child = children.last();
    if (child) {
        in.bitDepth = child->bitDepth;
        in.gray = child->gray;
        in.undoCount = child->UndoCount();
        in.zoomStep = child->zoomStep;
        in.areaVisible = child->AreaMode();
        in.width = child->pictureWidth;
        in.height = child->pictureHeight;
    }
    const CommandStates states = ComputeCommandStates(in);
    for (const auto& [name, on] : states.enabled) {
        const QString key = QString::fromStdString(name);
        if (QAction* a = actions_.value(key)) a->setEnabled(on);
        if (QAbstractButton* b = toolButtons_.value(key)) b->setEnabled(on);
    }
    if (states.checkedZoom) {
        if (QAction* a = actions_.value(QString::fromLatin1(states.checkedZoom->c_str()))) a->setChecked(true);
    }
    if (states.areaChecked) actions_.value(*states.areaChecked ? QStringLiteral("mArea") : QStringLiteral("mSambNail"))->setChecked(true);
    StatusBar->showMessage(QString::fromStdString(states.statusText));
    for (PictureButton* button : panelButtons_) button->SetLive(in.windowCount > 0 || button->objectName() == QLatin1String("Image29"));
}

QString TMainForm::StatusText() const
{
    return StatusBar->currentMessage();
}

void TMainForm::ClipboardChanged()
{
    const QMimeData* mime = QGuiApplication::clipboard() ? QGuiApplication::clipboard()->mimeData() : nullptr;
    clipboardHasBitmap_ = mime && mime->hasImage();
    const bool any = !Children().isEmpty();
    for (const char* name : {"PasteItem", "PasteBtn", "mClearClipboard"}) {
        const QString key = QString::fromLatin1(name);
        if (QAction* a = actions_.value(key)) a->setEnabled(clipboardHasBitmap_);
        if (QAbstractButton* b = toolButtons_.value(key)) b->setEnabled(clipboardHasBitmap_);
    }
    if (QAction* a = actions_.value(QStringLiteral("mGousei"))) a->setEnabled(clipboardHasBitmap_ && any);
    if (QAbstractButton* b = toolButtons_.value(QStringLiteral("sbGousei"))) b->setEnabled(clipboardHasBitmap_ && any);
}

void TMainForm::PanelClick(QObject* sender)
{
    const QString name = sender->objectName();
    if (!ActiveChild() && name != QLatin1String("Image29")) return;
    PanelDisabledScope busy(this);
    const int n = name.mid(5).toInt();
    switch (n) {
    case 29: FileOpenItemClick(); break;
    case 32: FileSaveAsItemClick(); break;
    case 22: case 21: tb06Click(sender); break;
    case 20: case 19: tb10Click(sender); break;
    case 25: sbZoomInClick(); break;
    case 33: sbZoomOutClick(); break;
    case 28: Undo1Click(); break;
    case 38: RedoClick(); break;
    case 27: case 26: case 24: case 23: tb01Click(sender); break;
    case 34: mBitBltClick(sender); break;
    case 18: case 17: tb12Click(sender); break;
    case 16: case 15: tb08Click(sender); break;
    case 12: BS1Click(sender); break;
    case 14: mAuto1Click(sender); break;
    case 13: mAuto2Click(sender); break;
    case 11: mSoftenClick(sender); break;
    case 10: mSharpClick(sender); break;
    case 2: mGrayClick(sender); break;
    case 4: mSepiaClick(sender); break;
    case 5: V1Clicky(sender); break;
    case 6: mSmallClick(sender); break;
    case 7: mLetterClick(sender); break;
    case 8: BubbleClick(sender); break;
    case 9: P1Click(sender); break;
    case 30: S2Click(sender); break;
    case 31: mLiteningClick(sender); break;
    case 36: mFadeOutClick(sender); break;
    case 37: PicFrameClick(sender); break;
    default: break;
    }
}

void TMainForm::PanelRightPress(QObject* sender)
{
    TMDIChild* child = ActiveChild();
    if (!child) return;
    const int n = sender->objectName().mid(5).toInt();
    {
        PanelDisabledScope busy(this);
        // The full tool window, not the quick step: no panel button is passed as the sender.
        switch (n) {
        case 34: mBitBltClick(nullptr); break;
        case 21: case 22: G1Click(nullptr); break;
        case 19: case 20: mContrastClick(nullptr); break;
        case 17: case 18: mSaidoClick(nullptr); break;
        case 15: case 16: mBrightClick(nullptr); break;
        case 11: mSoftenClick(nullptr); break;
        case 10: mSharpClick(nullptr); break;
        default: return;
        }
        if (TMDIChild* active = ActiveChild()) {
            active->RefreshImageInfo();
            FitImageWindow(active);
        }
    }
}

void TMainForm::FileOpenItemClick()
{
    PanelDisabledScope busy(this);
    FileRequest request;
    request.caption = QStringLiteral("画像ﾌｧｲﾙを開く");
    request.folder = Q(ReadSetting("LastOpenPath", ""));
    request.filter = kOpenFilter;
    const FileAnswer answer = AskFileName(this, request);
    if (answer.fileName.isEmpty()) return;
    const QString name = answer.fileName;
    if (!QFileInfo::exists(name)) {
        ShowMessage(this, QStringLiteral("指定されたファイルは存在しません。"), QStringLiteral("確認"));
        return;
    }
    if (FileSizeOf(name.toStdString()) < 1) {
        ShowMessage(this, kEmptyFileText, QStringLiteral("確認"));
        return;
    }
    if (OpenImageFile(name)) {
        WriteSetting("LastOpenPath", FolderOf(name.toStdString()));
        UpdateMenuItems();
    }
}

void TMainForm::mReloadClick()
{
    TMDIChild* child = ActiveChild();
    if (!child) return;
    if (child->Caption() == NewImageCaption()) {
        ShowMessage(this, kNotSavedText);
        return;
    }
    if (ShowMessage(this, QStringLiteral("編集中の画像は破棄されます。\nよろしいですか？"), kAppTitle,
                    QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Question) != QMessageBox::Ok)
        return;
    const QString caption = child->Caption();
    child->closeWithoutAsking = true;
    child->close();
    OpenImageFile(caption);
    UpdateMenuItems();
}

void TMainForm::FileCloseItemClick()
{
    if (TMDIChild* child = ActiveChild()) child->close();
}

void TMainForm::CloseAllLoop()
{
    closeCancelled = false;
    const int count = static_cast<int>(Children().size());
    for (int i = 0; i < count; ++i) {
        MDIClient->activateNextSubWindow();
        TMDIChild* child = ActiveChild();
        if (!child) {
            const QList<TMDIChild*> rest = Children();
            if (rest.isEmpty()) break;
            child = rest.first();
        }
        child->close();
        if (closeCancelled) break;
    }
}

void TMainForm::mCloseAllClick()
{
    CloseAllLoop();
}

void TMainForm::FileSaveItemClick()
{
    if (TMDIChild* child = ActiveChild()) SaveOverwrite(child);
}

void TMainForm::FileSaveAsItemClick()
{
    if (TMDIChild* child = ActiveChild()) SaveAs(child);
}

bool TMainForm::SaveTo(TMDIChild* child, const QString& file, int format)
{
    const auto path = PathOf(file);
    switch (static_cast<SaveFormat>(format)) {
    case SaveFormat::Jpeg:
        return ImgKitJpegFileSave(path, child->picture, "Kumirona", "画像保存中", Settings().JpegQuality, 0);
    case SaveFormat::Bmp: return ImgKitBmpFileSave(path, child->picture, "Kumirona", "画像保存中", 0);
    case SaveFormat::Tiff: return ImgKitTiffFileSave(path, child->picture, "Kumirona", "画像保存中", 0);
    default: return false;
    }
}

void TMainForm::SaveOverwrite(TMDIChild* child)
{
    ReadJpegQuality();
    const std::string caption = child->Caption().toStdString();
    const SaveFormat format = OverwriteFormat(caption);
    if (format == SaveFormat::Unsupported) {
        SaveAs(child);
        return;
    }
    if (ShowMessage(this, QStringLiteral("上書保存されます。よろしいですか？"), windowTitle(),
                    QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Question) != QMessageBox::Ok)
        return;
    if (format == SaveFormat::Jpeg) {
        ReadJpegQuality();
        switch (CheckJpegOverwrite(child->bitDepth, child->gray)) {
        case JpegCheck::NeedsFullColour: ShowError(this, QStringLiteral("JPEG保存にはフルカラー画像が必要です")); return;
        case JpegCheck::NeedsGray256: ShowError(this, QStringLiteral("JPEG保存には256色ｸﾞﾚｰ画像が必要です")); return;
        case JpegCheck::Ok: break;
        }
    }
    if (SaveTo(child, child->Caption(), static_cast<int>(format))) {
        child->history.MarkSaved();
    } else {
        ShowError(this, kCannotSaveText);
    }
}

void TMainForm::SaveAs(TMDIChild* child)
{
    ReadJpegQuality();
    const std::string caption = child->Caption().toStdString();
    std::string folder = ReadSetting("LastSavePath", "");
    // Nothing remembered yet: start beside the picture's own file, or in the home folder.
    if (folder.empty())
        folder = caption != kNewImageCaption ? FolderOf(caption) : QDir::homePath().toStdString();
    saveFilterIndex_ = SaveFilterIndexFor(caption, saveFilterIndex_);
    const std::string today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd")).toStdString();
    const std::string proposed =
        ProposedSaveName(caption, today, [&folder](const std::string& base) { return BaseNameExists(folder, base); });

    FileRequest request;
    request.save = true;
    request.caption = QStringLiteral("名前を付けて保存");
    request.folder = Q(folder);
    request.proposedName = Q((std::filesystem::path(folder) / proposed).string());
    request.filter = kSaveFilter;
    request.filterIndex = saveFilterIndex_;
    const FileAnswer answer = AskFileName(this, request);
    if (answer.fileName.isEmpty()) return;
    PanelDisabledScope busy(this);
    saveFilterIndex_ = std::clamp(answer.filterIndex, 1, 3);
    const QString name = Q(WithFilterExtension(answer.fileName.toStdString(), saveFilterIndex_));
    if (QFileInfo::exists(name) &&
        ShowMessage(this, QStringLiteral("同じ名前の画像が存在します。上書保存されますがよろしいですか？"), windowTitle(),
                    QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Question) != QMessageBox::Ok)
        return;
    const SaveFormat format = SaveAsFormat(name.toStdString());
    if (format == SaveFormat::Unsupported) {
        ShowError(this, QStringLiteral("ファイル名拡張子が未対応のため保存できません"));
        return;
    }
    if (format == SaveFormat::Jpeg && child->bitDepth != 24) {
        MDIClient->setActiveSubWindow(child);
        tb14Click();
    }
    if (!SaveTo(child, name, static_cast<int>(format))) {
        ShowError(this, kCannotSaveText);
        return;
    }
    WriteSetting("LastSavePath", FolderOf(name.toStdString()));
    child->history.MarkSaved();
    child->SetCaption(name);
    ImgKitFileType(PathOf(name), child->fileInfo);
}

void TMainForm::mDeleteFileClick()
{
    TMDIChild* child = ActiveChild();
    if (!child) return;
    if (child->Caption() == NewImageCaption()) {
        ShowMessage(this, kNotSavedText);
        return;
    }
    if (ShowMessage(this, QStringLiteral("編集中画像の読込み元ファイルが削除されます。\nよろしいですか？"), kAppTitle,
                    QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Question) != QMessageBox::Ok)
        return;
    const QString file = child->Caption();
    QFile::remove(file);
    const QFileInfo info(file);
    const QString thumbnail = info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".sam");
    if (QFileInfo(thumbnail).isFile()) QFile::remove(thumbnail);
    ShowMessage(this, QStringLiteral("画像ファイルを削除しました"));
}

void TMainForm::mOptionClick()
{
    ReadJpegQuality();
    {
        TOptionForm form(this);
        form.PageControl1->setCurrentIndex(0);
        form.exec();
    }
    WriteJpegQuality();
}

void TMainForm::FileExitItemClick()
{
    close();
}

void TMainForm::Undo1Click()
{
    TMDIChild* child = ActiveChild();
    if (!child) return;
    PanelDisabledScope busy(this);
    if (child->UndoCount() != 0) child->UndoLast();
    UpdateMenuItems();
    child->RefreshImageInfo();
    FitImageWindow(child);
}

void TMainForm::RedoClick()
{
    TMDIChild* child = ActiveChild();
    if (!child) return;
    PanelDisabledScope busy(this);
    if (child->RedoCount() != 0) child->RedoLast();
    UpdateMenuItems();
    child->RefreshImageInfo();
    FitImageWindow(child);
}

void TMainForm::mClearUndoClick()
{
    if (TMDIChild* child = ActiveChild()) {
        child->ClearUndo();
        UpdateMenuItems();
    }
}

void TMainForm::DispClick(int step)
{
    TMDIChild* child = ActiveChild();
    if (!child || step < 0 || step >= kZoomSteps) return;
    QAction* item = actions_.value(QString::fromLatin1(ZoomItemName(step)));
    if (child->zoomStep == step && item->isChecked()) return;
    child->zoomStep = step;
    if (!child->isMaximized() && !child->isMinimized()) child->SetClientSize(child->DisplaySize());
    child->ApplyZoomLayout();
    item->setChecked(true);
}

void TMainForm::sbZoomInClick()
{
    TMDIChild* child = ActiveChild();
    if (!child || child->zoomStep <= 0) return;
    PanelDisabledScope busy(this);
    DispClick(child->zoomStep - 1);
    child->RefreshImageInfo();
    FitImageWindow(child);
}

void TMainForm::sbZoomOutClick()
{
    TMDIChild* child = ActiveChild();
    if (!child || child->zoomStep >= kZoomSteps - 1) return;
    PanelDisabledScope busy(this);
    DispClick(child->zoomStep + 1);
    child->RefreshImageInfo();
    FitImageWindow(child);
}

void TMainForm::sbFullClick()
{
    // The full-screen view comes with the image browser.
}

void TMainForm::mSambNailClick()
{
    TMDIChild* child = ActiveChild();
    if (!child) return;
    child->SetAreaMode(false);
    actions_.value(QStringLiteral("mSambNail"))->setChecked(true);
    child->RebuildPreviewImage();
}

void TMainForm::mAreaClick()
{
    TMDIChild* child = ActiveChild();
    if (!child) return;
    child->SetAreaMode(true);
    actions_.value(QStringLiteral("mArea"))->setChecked(true);
    // The marker stands where the area origin was last placed; read it back in picture pixels.
    child->areaLeft = DisplayToPicture(child->MarkerPosition().x(), child->zoomStep);
    child->areaTop = DisplayToPicture(child->MarkerPosition().y(), child->zoomStep);
    child->RebuildPreviewImage();
}

void TMainForm::bPreviewAreaClick()
{
    if (actions_.value(QStringLiteral("mArea"))->isChecked()) mSambNailClick();
    else mAreaClick();
}

void TMainForm::WindowCascadeItemClick()
{
    MDIClient->cascadeSubWindows();
}

void TMainForm::WindowTileItemClick()
{
    MDIClient->tileSubWindows();
}

void TMainForm::WindowArrangeItemClick()
{
    // Minimised windows in a row along the bottom edge.
    int x = 0;
    for (TMDIChild* child : Children()) {
        if (!child->isMinimized()) continue;
        child->move(x, MDIClient->viewport()->height() - child->height());
        x += child->width();
    }
}

void TMainForm::WindowMinimizeItemClick()
{
    const QList<TMDIChild*> children = Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) (*it)->showMinimized();
}

void TMainForm::SpeedButton16Click()
{
    MDIClient->activateNextSubWindow();
}

void TMainForm::SpeedButton17Click()
{
    MDIClient->activatePreviousSubWindow();
}

void TMainForm::HelpAboutItemClick()
{
    AboutBox->exec();
}

void TMainForm::mHelpClick()
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(Q(DataFolder()) + QStringLiteral("index.html")));
}

void TMainForm::mBrowseClick()
{
    // The image browser window comes with its own tool.
}

// The editing tools fill these in; until then the buttons are present and do nothing.
void TMainForm::P1Click(QObject*) {}
void TMainForm::S2Click(QObject*) {}
void TMainForm::mLiteningClick(QObject*) {}
void TMainForm::mFadeOutClick(QObject*) {}
void TMainForm::mLetterClick(QObject*) {}
void TMainForm::BubbleClick(QObject*) {}
void TMainForm::PicFrameClick(QObject*) {}

void TMainForm::OpenHandedOverFiles(const QStringList& names)
{
    for (const QString& name : names) OpenImageFile(name);
    UpdateMenuItems();
    if (isMinimized()) showNormal();
    show();
    raise();
    activateWindow();
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event)
{
    QStringList names;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile()) names.push_back(url.toLocalFile());
    }
    event->acceptProposedAction();
    FormDropFiles(names);
}

void TMainForm::FormDropFiles(const QStringList& names)
{
    activateWindow();
    raise();
    for (const QString& name : names) {
        if (FileSizeOf(name.toStdString()) < 1) {
            ShowMessage(this, kEmptyFileText, QStringLiteral("確認"));
            Panel4->setEnabled(true);
            break;
        }
        OpenImageFile(name);
    }
    UpdateMenuItems();
}

void TMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TMainForm::FormShow()
{
    AboutBox->Label3->show();
    AboutBox->Image1->hide();
    AboutBox->Image2->hide();
    AboutBox->Comments->hide();
    toolButtons_.value(QStringLiteral("SpeedButton15"))->setVisible(true);
    actions_.value(QStringLiteral("mWallOpen"))->setText(QStringLiteral("Kumirona 保存の壁紙を開く(&W)"));
    actions_.value(QStringLiteral("mHelp"))->setText(QStringLiteral("Kumirona のヘルプ(&H)"));
    fWaitMess->setWindowTitle(kAppTitle);
    setWindowState(Qt::WindowNoState);
    std::string folder = ProgramFolder();
    if (folder.empty() || folder.back() != '/') folder += '/';
    WriteSetting("SetupPath", folder);
    if (!commandLineFiles_.isEmpty()) {
        for (const QString& name : commandLineFiles_) OpenImageFile(name);
        UpdateMenuItems();
    }
    setAcceptDrops(true);
    resize(940, 668);
    if (QScreen* screen = this->screen()) {
        const QRect work = screen->availableGeometry();
        move(std::max(0, work.x() + (work.width() - frameGeometry().width()) / 2),
             std::max(0, work.y() + (work.height() - frameGeometry().height()) / 2));
    }
}

void TMainForm::FormClose(QCloseEvent* event)
{
    CloseAllLoop();
    if (closeCancelled || !Children().isEmpty()) {
        event->ignore();
        return;
    }
    WriteSetting("ImageBrowser", "0");
    for (const char* name : {"IBX", "IBY", "IBW", "IBH"}) WriteSetting(name, "0");
    event->accept();
}

void TMainForm::FormDestroy()
{
    if (destroyed_) return;
    destroyed_ = true;
    disconnect(MDIClient, &QMdiArea::subWindowActivated, this, nullptr);
    WriteSetting("UIMode", "NORMAL");
    WriteSetting("WPX", std::to_string(x()));
    WriteSetting("WPY", std::to_string(y()));
    WriteSetting("WPW", std::to_string(width()));
    WriteSetting("WPH", std::to_string(height()));
    SaveSettings();
    if (&KitProgress() == waitProgress_.get()) SetKitProgress(previousKitProgress_);
    if (QClipboard* clipboard = QGuiApplication::clipboard()) disconnect(clipboard, nullptr, this, nullptr);
}
