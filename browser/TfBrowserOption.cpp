/*
 * Edits the browser's settings on a set of tabbed pages. The constructor builds the pages and then
 * calls FormShow, which copies the loaded BrowserSettings into the controls. Nothing is written
 * while the user works: Button1Click gathers the controls into a new BrowserSettings, saves it and
 * accepts, while Button2Click just rejects. Radio choices travel as plain item indexes, so the
 * order of the texts in each group is part of the meaning of the saved values.
 */
#include "browser/TfBrowserOption.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "widgets/RadioGroup.h"
#include "browser/browser_settings.h"

namespace {

// Only marked for translation here, since tr() must run later, when the dialog is built; both
// groups on the picture page use the pair.
const char* const kNormal = QT_TRANSLATE_NOOP("TfBrowserOption", "通常法（高速）");
const char* const kFine = QT_TRANSLATE_NOOP("TfBrowserOption", "高画質（低速）");

// Adds a tab and points the caller's layout at the new page's layout. The constructor reuses one
// pair of variables for each page, so widgets added after a call land on the page made last.
QWidget* Page(QTabWidget* tabs, const QString& title, QVBoxLayout*& layout)
{
    auto* page = new QWidget(tabs);
    layout = new QVBoxLayout(page);
    tabs->addTab(page, title);
    return page;
}

// The name becomes the object name, and the group goes to the end of the page's layout.
RadioGroup* Group(QWidget* page, QVBoxLayout* layout, const char* name, const QString& title, const QStringList& items)
{
    auto* group = new RadioGroup(title, items, page);
    group->setObjectName(QString::fromLatin1(name));
    layout->addWidget(group);
    return group;
}

} // namespace

TfBrowserOption::TfBrowserOption(QWidget* parent) : QDialog(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("fBrowserOption"));
    setWindowTitle(tr("ブラウザ設定"));
    resize(416, 268);
    auto* layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setUsesScrollButtons(false);
    layout->addWidget(PageControl1, 1);
    QVBoxLayout* l = nullptr;
    QWidget* p = Page(PageControl1, tr("ファイル操作"), l);
    // The first item is saved as DeleteMethod 0 and the second as 1. Swapping the texts, here or
    // in another group, would turn round the meaning of settings already saved.
    RadioGroup1 =
        Group(p, l, "RadioGroup1", tr("画像削除時"), {tr("可能な限りごみ箱へ移動"), tr("ごみ箱へ入れず即削除")});
    l->addStretch();
    p = Page(PageControl1, tr("マウス操作"), l);
    RadioGroup2 = Group(p, l, "RadioGroup2", tr("ダブルクリック時の動作"),
                        {tr("Ｓｏｒｖａｎｅで開く"), tr("画像を全画面表示する")});
    rgClickSelect =
        Group(p, l, "rgClickSelect", tr("クリックでの画像選択"),
              {tr("クリックで選択と解除を切り替える"), tr("クリックで１枚を選択（Ctrl で追加・解除、Shift で範囲）")});
    l->addStretch();
    p = Page(PageControl1, tr("ブラウザ隠し"), l);
    RadioGroup3 = Group(p, l, "RadioGroup3", tr("ブラウザの自動非表示"),
                        {tr("Sorvaneの画像をクリックするとブラウザを非表示"),
                         tr("Sorvaneへ画像転送するとブラウザを非表示"), tr("自動非表示は行わない")});
    l->addStretch();
    p = Page(PageControl1, tr("画像カタログ"), l);
    rgRemakeSN = Group(p, l, "rgRemakeSN", tr("サムネイルの生成方法"),
                       {tr("作成済のサムネイルをコピー （高速処理）"), tr("新規に作成 （CD対応可能）")});
    l->addStretch();
    p = Page(PageControl1, tr("対象ファイル"), l);
    l->addWidget(new QLabel(tr("イメージブラウザ・ＨＴＭＬ画像アルバムにて対象とするファイル種別"), p));
    l->addWidget(new QLabel(tr("標準"), p));
    Edit1 = new QLineEdit(QStringLiteral("BMP,JPG,JPEG,TIF,TIFF"), p);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // Shown for information: the standard types are fixed, and Button1Click doesn't read this
    // field back.
    Edit1->setReadOnly(true);
    l->addWidget(Edit1);
    l->addWidget(new QLabel(tr("拡張（ＳＵＳＩＥプラグインが必要）"), p));
    EnableFile = new QLineEdit(p);
    EnableFile->setObjectName(QStringLiteral("EnableFile"));
    l->addWidget(EnableFile);
    l->addWidget(new QLabel(tr("ファイル名拡張子をカンマで区切って指定します"), p));
    l->addStretch();
    p = Page(PageControl1, tr("画像表示"), l);
    auto* row = new QHBoxLayout;
    l->addLayout(row);
    // Built without Group(), which would stack the two in the page's own layout; these stand side
    // by side in a row.
    RadioGroup4 = new RadioGroup(tr("全画面表示"), {tr(kNormal), tr(kFine)}, p);
    RadioGroup4->setObjectName(QStringLiteral("RadioGroup4"));
    RadioGroup5 = new RadioGroup(tr("スライドショウ"), {tr(kNormal), tr(kFine)}, p);
    RadioGroup5->setObjectName(QStringLiteral("RadioGroup5"));
    row->addWidget(RadioGroup4);
    row->addWidget(RadioGroup5);
    l->addStretch();
    p = Page(PageControl1, tr("サムネイル"), l);
    RadioGroup6 = Group(p, l, "RadioGroup6", tr("サムネイル画像の保存方法"),
                        {tr("元画像毎に作成"), tr("フォルダ毎にアーカイブ")});
    // One sentence pair is split into four labels, each translated on its own, so a translation
    // has to keep the same breaks.
    for (const char* line :
         {QT_TRANSLATE_NOOP("TfBrowserOption", "元画像毎にサムネイルを保存する場合、表示は速くなりますが"),
          QT_TRANSLATE_NOOP("TfBrowserOption", "フォルダ内に多量のサムネイル画像が保存されることがあります。"),
          QT_TRANSLATE_NOOP("TfBrowserOption", "フォルダ毎にサムネイルをアーカイブする場合、保存されるファイ"),
          QT_TRANSLATE_NOOP("TfBrowserOption", "ルは１つだけですが、読み込みが若干遅くなります。")})
        l->addWidget(new QLabel(tr(line), p));
    cbAutoThumbnail = new QCheckBox(tr("フォルダーを開いたらサムネイルを表示"), p);
    cbAutoThumbnail->setObjectName(QStringLiteral("cbAutoThumbnail"));
    l->addWidget(cbAutoThumbnail);
    SharedThumbnails = new QCheckBox(tr("ファイルマネージャとサムネイルを共有する"), p);
    SharedThumbnails->setObjectName(QStringLiteral("SharedThumbnails"));
    l->addWidget(SharedThumbnails);
    l->addStretch();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    Button1 = new QPushButton(tr("ＯＫ"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(tr("キャンセル"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    // Keeps a focused button from taking Enter as its own click, so that keyPressEvent decides
    // what Enter does.
    Button1->setAutoDefault(false);
    Button2->setAutoDefault(false);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    layout->addLayout(buttons);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    PageControl1->setCurrentIndex(0);
    // The settings are loaded once, at construction. Showing the same dialog again doesn't reload
    // them, as showEvent only moves the window.
    FormShow();
}

void TfBrowserOption::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Without a parent the window stays where the system puts it.
    if (parentWidget()) {
        const QRect owner = parentWidget()->frameGeometry();
        // Puts the dialog's centre on the owner's. At 416x268 its own centre is (207, 133), so an
        // owner centred at (500, 400) gives a top left corner of (293, 267).
        move(owner.center() - rect().center());
    }
}

void TfBrowserOption::FormShow()
{
    // Each field set here has its counterpart in Button1Click. A new option needs a line in both,
    // or it is shown but not saved, or saved without being shown.
    const BrowserSettings s = LoadBrowserSettings();
    RadioGroup1->SetItemIndex(s.DeleteMethod);
    RadioGroup2->SetItemIndex(s.DoubleClick);
    rgClickSelect->SetItemIndex(s.ClickSelect);
    RadioGroup3->SetItemIndex(s.AutoClose);
    rgRemakeSN->SetItemIndex(s.RemakeSN);
    EnableFile->setText(QString::fromStdString(s.EnableFile));
    RadioGroup4->SetItemIndex(s.FullScrHQ);
    RadioGroup5->SetItemIndex(s.SlideShowHQ);
    RadioGroup6->SetItemIndex(s.ThumbSave);
    // The check boxes are stored as numbers: a value other than 0 ticks the box, and saving writes
    // back just 0 or 1.
    cbAutoThumbnail->setChecked(s.AutoThumbnail != 0);
    SharedThumbnails->setChecked(s.SharedThumbnails != 0);
}

void TfBrowserOption::Button1Click()
{
    // Starts from a fresh structure and not from the loaded one, so a field not assigned below is
    // saved with its default.
    BrowserSettings s;
    // A group with no item chosen gives an index below 0, which is saved as 0, the first item.
    s.DeleteMethod = std::max(0, RadioGroup1->ItemIndex());
    s.DoubleClick = std::max(0, RadioGroup2->ItemIndex());
    s.ClickSelect = std::max(0, rgClickSelect->ItemIndex());
    s.AutoClose = std::max(0, RadioGroup3->ItemIndex());
    s.RemakeSN = std::max(0, rgRemakeSN->ItemIndex());
    // Saved just as typed: the commas, spaces and letter case of the extension list are not
    // checked or tidied here.
    s.EnableFile = EnableFile->text().toStdString();
    s.FullScrHQ = std::max(0, RadioGroup4->ItemIndex());
    s.SlideShowHQ = std::max(0, RadioGroup5->ItemIndex());
    s.ThumbSave = std::max(0, RadioGroup6->ItemIndex());
    s.AutoThumbnail = cbAutoThumbnail->isChecked() ? 1 : 0;
    s.SharedThumbnails = SharedThumbnails->isChecked() ? 1 : 0;
    // Saved before accept(), so code that runs once the dialog has closed can already load the new
    // values.
    SaveBrowserSettings(s);
    accept();
}

void TfBrowserOption::Button2Click()
{
    // The edits live only in the controls, so there is nothing to undo.
    reject();
}

void TfBrowserOption::keyPressEvent(QKeyEvent* event)
{
    // Key_Return is the main key and Key_Enter the one on the number pad. A line edit passes Enter
    // on to the dialog, so pressing it while typing extensions saves and closes.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) Button1Click();
    else if (event->key() == Qt::Key_Escape) Button2Click();
    else QDialog::keyPressEvent(event);
}
