/*
 * Builds the guidance pages from one static table and turns clicks on their labels into actions of
 * the main window. The constructor walks the rows of Pages(), makes a stack page for each and
 * files it in pages_ under its name, so page names and "page:" actions in the table must agree. A
 * click goes from the label's mouse release through its Clicked signal to LabelClicked, which
 * reads the action string and switches page, calls the main window or runs a command. Command
 * labels from the table are also kept in commandLabels_, the list UpdateLabels works on.
 */
#include "app/GuideScreen.h"

#include <string_view>
#include <vector>

#include <QMouseEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "app/TMainForm.h"

namespace {

// The rows point at string literals and own nothing. The text is kept untranslated and goes
// through tr() only when the label is made.
struct LabelRow {
    const char* name; // nullptr: numbered after the named ones
    const char* text;
    const char* action;
};

// The page string becomes both the widget's object name and the key that a "page:" action looks
// up: "page:ReadFile" opens the row whose page is "ReadFile". Row order is stack order, and the
// first row is the page the notebook shows at the start.
struct PageRow {
    const char* page;
    const char* title;
    // Object name of the page's exit label, given here so that it uses up none of the running
    // numbers.
    const char* exitLabel;
    std::vector<LabelRow> labels;
};

// The table is built on the first call and lives until the program ends, so the reference stays
// valid. QT_TRANSLATE_NOOP only marks a text for the translation tools; its context must stay
// "GuideScreen", the one tr() uses in this class, or the lookup fails and the source text appears.
// Adding, removing or moving an unnamed row shifts the generated names of unnamed labels after it.
const std::vector<PageRow>& Pages()
{
    static const std::vector<PageRow> pages = {
        {"gdMenu",
         QT_TRANSLATE_NOOP("GuideScreen", "かんたんガイダンス"),
         "Label1",
         {{"Label4", QT_TRANSLATE_NOOP("GuideScreen", "１．画像を読込む"), "page:ReadFile"},
          {"Label5", QT_TRANSLATE_NOOP("GuideScreen", "２．デジカメ写真を綺麗にする"), "page:EditDuver"},
          {"Label6", QT_TRANSLATE_NOOP("GuideScreen", "３．スキャナ写真を綺麗にする"), "page:EditScan"},
          {"Label7", QT_TRANSLATE_NOOP("GuideScreen", "４．画像を保存する"), "page:SaveFile"},
          {"Label8", QT_TRANSLATE_NOOP("GuideScreen", "５．マニュアルで画像編集する"), "page:EditManual"},
          {"Label21", QT_TRANSLATE_NOOP("GuideScreen", "６．ちょっと凝った写真にする"), "page:Artist"}}},
        {"ReadFile",
         QT_TRANSLATE_NOOP("GuideScreen", "画像を読込む"),
         "Label11",
         {{nullptr, QT_TRANSLATE_NOOP("GuideScreen", "１．ファイルから読込む"), "FileOpenItem"},
          {"Label25", QT_TRANSLATE_NOOP("GuideScreen", "２－１．機器を選択します"), "mTSelect"},
          {"Label26", QT_TRANSLATE_NOOP("GuideScreen", "２－２．画像を取込みます"), "mSScan"},
          {nullptr, QT_TRANSLATE_NOOP("GuideScreen", "３．イメージブラウザから選ぶ"), "mBrowse"},
          {nullptr, QT_TRANSLATE_NOOP("GuideScreen", "４．クリップボードから貼り付ける"), "PasteItem"},
          {nullptr, QT_TRANSLATE_NOOP("GuideScreen", "５．色付台紙を作る"), "FileNewItem"},
          {nullptr, QT_TRANSLATE_NOOP("GuideScreen", "画像ファイルから読込直す"), "mReload"}}},
        {"EditDuver",
         QT_TRANSLATE_NOOP("GuideScreen", "デジカメ写真を綺麗にする"),
         "Label40",
         {{nullptr, QT_TRANSLATE_NOOP("GuideScreen", "明るさ,ｺﾝﾄﾗｽﾄを自動補正"), "mAuto1"},
          {nullptr, QT_TRANSLATE_NOOP("GuideScreen", "明るさ,ｺﾝﾄﾗｽﾄ,色を自動補正"), "mAuto2"},
          {nullptr, QT_TRANSLATE_NOOP("GuideScreen", "明るさ（γ）の微調整"), "mGVar"},
          {nullptr, QT_TRANSLATE_NOOP("GuideScreen", "色の微調整"), "V1"},
          {nullptr, QT_TRANSLATE_NOOP("GuideScreen", "ヒストグラムによる調整"), "mHistFunc"},
          {nullptr, QT_TRANSLATE_NOOP("GuideScreen", "手動ノイズ除去"), "mSoften"},
          {nullptr, QT_TRANSLATE_NOOP("GuideScreen", "画像の不要部分を切取ります"), "mSmall"},
          {nullptr, QT_TRANSLATE_NOOP("GuideScreen", "回転／反転"), "mRotate"},
          {nullptr, QT_TRANSLATE_NOOP("GuideScreen", "元に戻す"), "Undo1"}}},
        {"EditScan",
         QT_TRANSLATE_NOOP("GuideScreen", "スキャナ写真を綺麗にする"),
         "Label80",
         {{nullptr, QT_TRANSLATE_NOOP("GuideScreen", "明るさ,ｺﾝﾄﾗｽﾄ,色を自動補正"), "mAuto2"},
          {nullptr, QT_TRANSLATE_NOOP("GuideScreen", "自動ノイズ除去を試します"), "mScanNoise"},
          {nullptr, QT_TRANSLATE_NOOP("GuideScreen", "ソフト化／ノイズ除去"), "mSoften"},
          {nullptr, QT_TRANSLATE_NOOP("GuideScreen", "ノイズ除去（２）"), "mMedian"},
          {nullptr, QT_TRANSLATE_NOOP("GuideScreen", "不要部分を切取り"), "mSmall"},
          {nullptr, QT_TRANSLATE_NOOP("GuideScreen", "色数を減らす"), "mDither"},
          {nullptr, QT_TRANSLATE_NOOP("GuideScreen", "グレースケール"), "mGray"},
          {nullptr, QT_TRANSLATE_NOOP("GuideScreen", "元に戻す"), "Undo1"}}},
        {"SaveFile",
         QT_TRANSLATE_NOOP("GuideScreen", "画像を保存する"),
         "Label88",
         {{nullptr, QT_TRANSLATE_NOOP("GuideScreen", "元ファイルに上書保存"), "FileSaveItem"},
          {nullptr, QT_TRANSLATE_NOOP("GuideScreen", "名前を付けて保存"), "FileSaveAsItem"},
          {"Label98", QT_TRANSLATE_NOOP("GuideScreen", "ＪＰＥＧの圧縮品質を設定"), "mOption"},
          {nullptr, QT_TRANSLATE_NOOP("GuideScreen", "クリップボードへコピー"), "CopyItem"},
          {nullptr, QT_TRANSLATE_NOOP("GuideScreen", "印刷する"), "mPrint"},
          {nullptr, QT_TRANSLATE_NOOP("GuideScreen", "壁紙に設定する"), "mCenter"}}},
        {"EditManual",
         QT_TRANSLATE_NOOP("GuideScreen", "マニュアルで画像編集する"),
         "Label104",
         {{nullptr, QT_TRANSLATE_NOOP("GuideScreen", "輝度調整"), "mBright"},
          {nullptr, QT_TRANSLATE_NOOP("GuideScreen", "コントラスト調整"), "mContrast"},
          {nullptr, QT_TRANSLATE_NOOP("GuideScreen", "ガンマ補正"), "G1"},
          {nullptr, QT_TRANSLATE_NOOP("GuideScreen", "彩度調整"), "mSaido"},
          {nullptr, QT_TRANSLATE_NOOP("GuideScreen", "色相変更"), "mShikisou"},
          {nullptr, QT_TRANSLATE_NOOP("GuideScreen", "グレー化"), "mGray"},
          {nullptr, QT_TRANSLATE_NOOP("GuideScreen", "セピア化"), "mSepia"},
          {nullptr, QT_TRANSLATE_NOOP("GuideScreen", "シャープ化"), "mSharp"},
          {nullptr, QT_TRANSLATE_NOOP("GuideScreen", "回転／反転"), "mRotate"},
          {nullptr, QT_TRANSLATE_NOOP("GuideScreen", "拡大／縮小"), "mBitBlt"},
          {nullptr, QT_TRANSLATE_NOOP("GuideScreen", "プレビュー領域指定"), "bPreviewArea"},
          {nullptr, QT_TRANSLATE_NOOP("GuideScreen", "元に戻す"), "Undo1"}}},
        {"Artist",
         QT_TRANSLATE_NOOP("GuideScreen", "ちょっと凝った写真にする"),
         "Label130",
         {{nullptr, QT_TRANSLATE_NOOP("GuideScreen", "セピア調"), "mSepia"},
          {nullptr, QT_TRANSLATE_NOOP("GuideScreen", "照明効果"), "mLitening"},
          {nullptr, QT_TRANSLATE_NOOP("GuideScreen", "ソフトスポット"), "P1"},
          {nullptr, QT_TRANSLATE_NOOP("GuideScreen", "ホワイトスポット"), "S2"},
          {nullptr, QT_TRANSLATE_NOOP("GuideScreen", "フェイドアウト枠"), "mFadeOut"},
          {nullptr, QT_TRANSLATE_NOOP("GuideScreen", "半透明枠"), "mTrans"},
          {nullptr, QT_TRANSLATE_NOOP("GuideScreen", "テクスチャー"), "mTex"},
          {nullptr, QT_TRANSLATE_NOOP("GuideScreen", "波紋"), "mNami"},
          {nullptr, QT_TRANSLATE_NOOP("GuideScreen", "渦巻"), "mUzu"},
          {nullptr, QT_TRANSLATE_NOOP("GuideScreen", "透かしガラス"), "mGlass"},
          {nullptr, QT_TRANSLATE_NOOP("GuideScreen", "絵画・イラスト調"), "S3"},
          {nullptr, QT_TRANSLATE_NOOP("GuideScreen", "外枠作成"), "mSotowaku"},
          {nullptr, QT_TRANSLATE_NOOP("GuideScreen", "文字入れ"), "mLetter"}}},
    };
    return pages;
}

const QColor kTeal(0, 128, 128);

} // namespace

GuideLabel::GuideLabel(const QString& name, const QString& text, const QString& action, QWidget* parent)
    : QLabel(text, parent), action_(action)
{
    setObjectName(name);
    setCursor(Qt::PointingHandCursor);
    // The page margins leave 250 - 14 - 10 = 226 pixels for a caption, so a longer one has to
    // break into lines.
    setWordWrap(true);
}

// Qt sends the release to the widget that took the press, even when the pointer has since left it.
// The rect test, in the label's own coordinates, therefore lets the user drop a click by dragging
// off the label before letting go.
void GuideLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && isEnabled() && rect().contains(event->position().toPoint()))
        Q_EMIT Clicked(this);
}

GuideScreen::GuideScreen(TMainForm& main) : QWidget(&main), main_(main)
{
    setObjectName(QStringLiteral("GuidePanel"));
    setFixedWidth(250);
    // A child widget does not paint its palette's window colour by itself; without this the teal
    // would not show.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, kTeal);
    colours.setColor(QPalette::WindowText, Qt::white);
    // Setting a role without a group sets it for all groups, so this paler colour for disabled
    // labels must come after the white one or it would be overwritten.
    colours.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x9f, 0xcf, 0xcf));
    setPalette(colours);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    Notebook1 = new QStackedWidget(this);
    Notebook1->setObjectName(QStringLiteral("Notebook1"));
    column->addWidget(Notebook1);

    // Counts on across pages and grows only when a label has no name. The first page names all its
    // labels, so the first unnamed row of "ReadFile" becomes Label140, its next unnamed one
    // Label141, and its way back to the top Label145.
    int number = 140; // labels without a name of their own
    bool firstNormal = true;
    // Makes a label, connects it and puts it at the end of the page's layout, so the order of the
    // calls is the order on screen. It does not enter the label in commandLabels_; the caller does
    // that.
    const auto add = [&](QWidget* page, QVBoxLayout* layout, const char* name, const QString& text,
                         const QString& action) {
        const QString objectName = name ? QString::fromLatin1(name) : QStringLiteral("Label%1").arg(number++);
        auto* label = new GuideLabel(objectName, text, action, page);
        connect(label, &GuideLabel::Clicked, this, &GuideScreen::LabelClicked);
        layout->addWidget(label);
        return label;
    };
    for (const PageRow& p : Pages()) {
        auto* page = new QWidget(Notebook1);
        page->setObjectName(QString::fromLatin1(p.page));
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(14, 12, 10, 12);
        layout->setSpacing(9);
        auto* title = new QLabel(tr(p.title), page);
        QFont big = title->font();
        big.setPixelSize(17);
        title->setFont(big);
        title->setWordWrap(true);
        layout->addWidget(title);
        layout->addSpacing(6);
        for (const LabelRow& row : p.labels) {
            const QString action = QString::fromLatin1(row.action);
            GuideLabel* label = add(page, layout, row.name, QStringLiteral("▶ ") + tr(row.text), action);
            // Labels that open a page keep the arrow in front of their text. Those that run a
            // command lose it, are indented instead, and join the list whose labels are greyed
            // when their command may not run. The navigation labels added below stay out of that
            // list and so remain enabled.
            if (!action.startsWith(QLatin1String("page:"))) {
                commandLabels_.push_back(label);
                label->setText(tr(row.text));
                label->setIndent(12);
            }
        }
        // Takes up the spare height, which pushes the navigation labels to the bottom of the page.
        layout->addStretch();
        // The top page needs no way back to itself. The string_view makes this a comparison of
        // characters; two plain pointers would compare addresses.
        if (std::string_view(p.page) != "gdMenu")
            add(page, layout, nullptr, tr("トップページへ戻る"), QStringLiteral("top"));
        // Object names should differ, so just the first page's label is called Label2 and the
        // later ones take running numbers.
        add(page, layout, firstNormal ? "Label2" : nullptr, tr("通常画面に戻る"), QStringLiteral("normal"));
        firstNormal = false;
        GuideLabel* exit = add(page, layout, p.exitLabel, QStringLiteral("Kumirona"), QStringLiteral("exit"));
        exit->setToolTip(tr("Kumirona を終了します"));
        Notebook1->addWidget(page);
        // The key is the object name, so what CurrentPage returns can be handed back to ShowPage.
        // The stack owns the page; the hash only points to it.
        pages_.insert(page->objectName(), page);
    }
}

// An unknown name yields a null pointer from the hash and leaves the current page showing.
void GuideScreen::ShowPage(const QString& page)
{
    if (QWidget* w = pages_.value(page)) Notebook1->setCurrentWidget(w);
}

QString GuideScreen::CurrentPage() const
{
    return Notebook1->currentWidget() ? Notebook1->currentWidget()->objectName() : QString();
}

// Picks the labels by action and not by caption, so they are still found after their text has been
// changed. Each page contributes one.
QList<GuideLabel*> GuideScreen::ExitLabels() const
{
    QList<GuideLabel*> exits;
    for (GuideLabel* label : Labels())
        if (label->Action() == QLatin1String("exit")) exits.push_back(label);
    return exits;
}

// The fixed actions are tested first, and whatever matches none of them is taken as a command
// name. A command in the table must therefore not be called "top", "normal" or "exit" nor begin
// with "page:".
void GuideScreen::LabelClicked(GuideLabel* label)
{
    const QString action = label->Action();
    // Drops the five characters of "page:", so "page:EditScan" gives "EditScan".
    if (action.startsWith(QLatin1String("page:"))) ShowPage(action.mid(5));
    else if (action == QLatin1String("top")) main_.Label30Click();
    else if (action == QLatin1String("normal")) main_.Label2Click();
    else if (action == QLatin1String("exit")) main_.close();
    else main_.RunCommand(action, label);
}
