/*
 * Builds the guide panel beside the main window from a static table and turns label clicks into
 * actions. Each table row becomes a page of the stacked widget, with a GuideLabel per entry and
 * navigation labels at the foot. A label carries its action as a string and emits itself when
 * clicked; all labels share the slot LabelClicked, which either switches the page or calls the
 * main window. Page names in the actions must match the names in the table, since they are the
 * keys of the page lookup.
 */
#include "app/GuideScreen.h"

#include <string_view>
#include <vector>

#include <QMouseEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "app/TMainForm.h"

namespace {

// The action is either "page:" followed by a page name, or the name of a main window command.
struct LabelRow {
    const char* name; // nullptr: numbered after the named ones
    const char* text;
    const char* action;
};

// A page's object name, heading, fixed name for its exit label, and entries in display order.
struct PageRow {
    const char* page;
    const char* title;
    const char* exitLabel;
    std::vector<LabelRow> labels;
};

// Built on the first call and kept for the rest of the program, so the returned reference stays
// valid. The first row is the page shown at the start, because a stacked widget displays the first
// page added to it.
const std::vector<PageRow>& Pages()
{
    static const std::vector<PageRow> pages = {
        {"gdMenu", "かんたんガイダンス", "Label1",
         {{"Label4", "１．画像を読込む", "page:ReadFile"},
          {"Label5", "２．デジカメ写真を綺麗にする", "page:EditDuver"},
          {"Label6", "３．スキャナ写真を綺麗にする", "page:EditScan"},
          {"Label7", "４．画像を保存する", "page:SaveFile"},
          {"Label8", "５．マニュアルで画像編集する", "page:EditManual"},
          {"Label21", "６．ちょっと凝った写真にする", "page:Artist"}}},
        {"ReadFile", "画像を読込む", "Label11",
         {{nullptr, "１．ファイルから読込む", "FileOpenItem"},
          {"Label25", "２－１．機器を選択します", "mTSelect"},
          {"Label26", "２－２．画像を取込みます", "mSScan"},
          {nullptr, "３．イメージブラウザから選ぶ", "mBrowse"},
          {nullptr, "４．クリップボードから貼り付ける", "PasteItem"},
          {nullptr, "５．色付台紙を作る", "FileNewItem"},
          {nullptr, "画像ファイルから読込直す", "mReload"}}},
        {"EditDuver", "デジカメ写真を綺麗にする", "Label40",
         {{nullptr, "明るさ,ｺﾝﾄﾗｽﾄを自動補正", "mAuto1"},
          {nullptr, "明るさ,ｺﾝﾄﾗｽﾄ,色を自動補正", "mAuto2"},
          {nullptr, "明るさ（γ）の微調整", "mGVar"},
          {nullptr, "色の微調整", "V1"},
          {nullptr, "ヒストグラムによる調整", "mHistFunc"},
          {nullptr, "手動ノイズ除去", "mSoften"},
          {nullptr, "画像の不要部分を切取ります", "mSmall"},
          {nullptr, "回転／反転", "mRotate"},
          {nullptr, "元に戻す", "Undo1"}}},
        {"EditScan", "スキャナ写真を綺麗にする", "Label80",
         {{nullptr, "明るさ,ｺﾝﾄﾗｽﾄ,色を自動補正", "mAuto2"},
          {nullptr, "自動ノイズ除去を試します", "mScanNoise"},
          {nullptr, "ソフト化／ノイズ除去", "mSoften"},
          {nullptr, "ノイズ除去（２）", "mMedian"},
          {nullptr, "不要部分を切取り", "mSmall"},
          {nullptr, "色数を減らす", "mDither"},
          {nullptr, "グレースケール", "mGray"},
          {nullptr, "元に戻す", "Undo1"}}},
        {"SaveFile", "画像を保存する", "Label88",
         {{nullptr, "元ファイルに上書保存", "FileSaveItem"},
          {nullptr, "名前を付けて保存", "FileSaveAsItem"},
          {"Label98", "ＪＰＥＧの圧縮品質を設定", "mOption"},
          {nullptr, "クリップボードへコピー", "CopyItem"},
          {nullptr, "印刷する", "mPrint"},
          {nullptr, "壁紙に設定する", "mCenter"}}},
        {"EditManual", "マニュアルで画像編集する", "Label104",
         {{nullptr, "輝度調整", "mBright"},
          {nullptr, "コントラスト調整", "mContrast"},
          {nullptr, "ガンマ補正", "G1"},
          {nullptr, "彩度調整", "mSaido"},
          {nullptr, "色相変更", "mShikisou"},
          {nullptr, "グレー化", "mGray"},
          {nullptr, "セピア化", "mSepia"},
          {nullptr, "シャープ化", "mSharp"},
          {nullptr, "回転／反転", "mRotate"},
          {nullptr, "拡大／縮小", "mBitBlt"},
          {nullptr, "プレビュー領域指定", "bPreviewArea"},
          {nullptr, "元に戻す", "Undo1"}}},
        {"Artist", "ちょっと凝った写真にする", "Label130",
         {{nullptr, "セピア調", "mSepia"},
          {nullptr, "照明効果", "mLitening"},
          {nullptr, "ソフトスポット", "P1"},
          {nullptr, "ホワイトスポット", "S2"},
          {nullptr, "フェイドアウト枠", "mFadeOut"},
          {nullptr, "半透明枠", "mTrans"},
          {nullptr, "テクスチャー", "mTex"},
          {nullptr, "波紋", "mNami"},
          {nullptr, "渦巻", "mUzu"},
          {nullptr, "透かしガラス", "mGlass"},
          {nullptr, "絵画・イラスト調", "S3"},
          {nullptr, "外枠作成", "mSotowaku"},
          {nullptr, "文字入れ", "mLetter"}}},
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
    setWordWrap(true);
}

// Qt sends the release to the widget that was pressed, even when the pointer has left it. The
// rectangle test lets the user cancel a click by moving off the label before letting go.
void GuideLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && isEnabled() && rect().contains(event->position().toPoint()))
        Q_EMIT Clicked(this);
}

// The whole panel is built here once; later calls only switch pages. The widgets are owned through
// their Qt parents.
GuideScreen::GuideScreen(TMainForm& main) : QWidget(&main), main_(main)
{
    setObjectName(QStringLiteral("GuidePanel"));
    setFixedWidth(250);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, kTeal);
    colours.setColor(QPalette::WindowText, Qt::white);
    // A paler text colour for disabled labels, readable on the teal background.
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

    // Runs on across the pages and starts above the highest fixed name, Label130, so the two kinds
    // cannot collide. The first unnamed entry, on the ReadFile page, becomes Label140. Inserting
    // an unnamed entry shifts the names of those that follow.
    int number = 140; // labels without a name of their own
    bool firstNormal = true;
    // Creates a label, connects it and appends it to the layout, so the order of calls is the
    // order on the page. A null name takes the next number; a given name leaves the counter alone.
    const auto add = [&](QWidget* page, QVBoxLayout* layout, const char* name, const QString& text, const QString& action) {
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
        auto* title = new QLabel(QString::fromUtf8(p.title), page);
        // Copied from the label after the panel's font was made bold, so the title keeps the bold
        // and changes only in size.
        QFont big = title->font();
        big.setPixelSize(17);
        title->setFont(big);
        title->setWordWrap(true);
        layout->addWidget(title);
        layout->addSpacing(6);
        for (const LabelRow& row : p.labels) {
            const QString action = QString::fromLatin1(row.action);
            GuideLabel* label = add(page, layout, row.name, QStringLiteral("▶ ") + QString::fromUtf8(row.text), action);
            // Only entries leading to another page keep the arrow. Command entries get their plain
            // text back with an indent, and are also collected in a list of their own, without the
            // navigation labels.
            if (!action.startsWith(QLatin1String("page:"))) {
                commandLabels_.push_back(label);
                label->setText(QString::fromUtf8(row.text));
                label->setIndent(12);
            }
        }
        // Takes up the spare height, which pushes the navigation labels to the bottom of the page.
        layout->addStretch();
        // The menu page is itself the top page and gets no label back to it. The string_view
        // compares the characters; comparing the pointers would not be reliable.
        if (std::string_view(p.page) != "gdMenu") add(page, layout, nullptr, QStringLiteral("トップページへ戻る"), QStringLiteral("top"));
        // Only the first page's label gets the fixed name Label2; on later pages it is numbered.
        add(page, layout, firstNormal ? "Label2" : nullptr, QStringLiteral("通常画面に戻る"), QStringLiteral("normal"));
        firstNormal = false;
        GuideLabel* exit = add(page, layout, p.exitLabel, QStringLiteral("Kumirona"), QStringLiteral("exit"));
        exit->setToolTip(QStringLiteral("Kumirona を終了します"));
        Notebook1->addWidget(page);
        pages_.insert(page->objectName(), page);
    }
}

void GuideScreen::ShowPage(const QString& page)
{
    // An unknown name yields a null pointer, and the page on show stays.
    if (QWidget* w = pages_.value(page)) Notebook1->setCurrentWidget(w);
}

// Empty when the stack holds no page.
QString GuideScreen::CurrentPage() const
{
    return Notebook1->currentWidget() ? Notebook1->currentWidget()->objectName() : QString();
}

// Found by action instead of by name, because each page gives its exit label a different name.
QList<GuideLabel*> GuideScreen::ExitLabels() const
{
    QList<GuideLabel*> exits;
    for (GuideLabel* label : Labels())
        if (label->Action() == QLatin1String("exit")) exits.push_back(label);
    return exits;
}

// The reserved words are tested before the command case, so a command called "top", "normal" or
// "exit" could not be reached from a label.
void GuideScreen::LabelClicked(GuideLabel* label)
{
    const QString action = label->Action();
    // The prefix is five characters long: "page:EditScan" leaves "EditScan".
    if (action.startsWith(QLatin1String("page:"))) ShowPage(action.mid(5));
    else if (action == QLatin1String("top")) main_.Label30Click();
    else if (action == QLatin1String("normal")) main_.Label2Click();
    else if (action == QLatin1String("exit")) main_.close();
    else main_.RunCommand(action, label);
}
