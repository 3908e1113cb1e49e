// The main window's surfaces: the menu layout, the two tool rows and the command panel, and the
// binding of the command tables to them; the shell's own command table.

#include "app/TMainForm.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QActionGroup>
#include <QGridLayout>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QFileInfo>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <span>

#include "app/GuideScreen.h"
#include "widgets/PictureButton.h"
#include "app/TMDIChild.h"
#include "app/progressive_open.h"
#include "app/app_commands.h"
#include "app/compare_view.h"
#include "services/command_state.h"
#include "services/data_folder.h"
#include "services/zoom_table.h"

namespace {

// The command panel's buttons in their places (three columns), with their short labels.
struct PanelEntry {
    // Builds the button's object name: 29 gives "Image29". That name also picks the icon file and
    // is what the command tables' panel lists refer to, so changing a number detaches the button
    // from its command.
    int number;
    // Source text only. QT_TRANSLATE_NOOP marks it under the context "TMainForm", the same one
    // tr() looks in when BuildCommandPanel makes the button.
    const char* label;
    // Entries without a hint hold "" and not nullptr, because the pointer is handed to tr()
    // without a test.
    const char* hint;
};
// The order here is the layout: BuildCommandPanel fills the grid row by row, three to a row. The
// first three entries form the top row, and the 37th, number 3, stands alone at the left of the
// thirteenth. Inserting an entry shifts those after it.
constexpr PanelEntry kPanel[] = {
    {29, QT_TRANSLATE_NOOP("TMainForm", "開く"), QT_TRANSLATE_NOOP("TMainForm", "画像を読み込みます")},
    {32, QT_TRANSLATE_NOOP("TMainForm", "保存"), QT_TRANSLATE_NOOP("TMainForm", "編集中の画像を保存します")},
    {28, QT_TRANSLATE_NOOP("TMainForm", "元に戻す"),
     QT_TRANSLATE_NOOP("TMainForm", "直前の編集をキャンセルし、元に戻します")},
    {38, QT_TRANSLATE_NOOP("TMainForm", "やり直し"), ""},
    {25, QT_TRANSLATE_NOOP("TMainForm", "拡大表示"), QT_TRANSLATE_NOOP("TMainForm", "画像を拡大表示します")},
    {33, QT_TRANSLATE_NOOP("TMainForm", "縮小表示"), QT_TRANSLATE_NOOP("TMainForm", "画像を縮小表示します")},
    {14, QT_TRANSLATE_NOOP("TMainForm", "自動補正"),
     QT_TRANSLATE_NOOP("TMainForm", "明るさとコントラストを自動調整します")},
    {13, QT_TRANSLATE_NOOP("TMainForm", "自動色補正"),
     QT_TRANSLATE_NOOP("TMainForm", "明るさ、コントラスト、色合いを自動調整します")},
    {12, QT_TRANSLATE_NOOP("TMainForm", "ノイズ除去"), QT_TRANSLATE_NOOP("TMainForm", "画像のノイズを低減します")},
    {16, QT_TRANSLATE_NOOP("TMainForm", "暗く"), QT_TRANSLATE_NOOP("TMainForm", "全体を暗くします")},
    {15, QT_TRANSLATE_NOOP("TMainForm", "明るく"), QT_TRANSLATE_NOOP("TMainForm", "全体を明るくします")},
    {34, QT_TRANSLATE_NOOP("TMainForm", "拡大縮小"), QT_TRANSLATE_NOOP("TMainForm", "画像の拡大または縮小を行います")},
    {22, QT_TRANSLATE_NOOP("TMainForm", "中間調暗く"),
     QT_TRANSLATE_NOOP("TMainForm", "中間的な明るさの部分を暗くします")},
    {21, QT_TRANSLATE_NOOP("TMainForm", "中間調明るく"),
     QT_TRANSLATE_NOOP("TMainForm", "中間的な明るさの部分を明るくします")},
    {6, QT_TRANSLATE_NOOP("TMainForm", "切り取り"), ""},
    {20, QT_TRANSLATE_NOOP("TMainForm", "コントラスト弱"), QT_TRANSLATE_NOOP("TMainForm", "コントラストを下げます")},
    {19, QT_TRANSLATE_NOOP("TMainForm", "コントラスト強"), QT_TRANSLATE_NOOP("TMainForm", "コントラストを上げます")},
    {5, QT_TRANSLATE_NOOP("TMainForm", "色バリエ"), ""},
    {18, QT_TRANSLATE_NOOP("TMainForm", "彩度弱"), QT_TRANSLATE_NOOP("TMainForm", "彩度を下げます")},
    {17, QT_TRANSLATE_NOOP("TMainForm", "彩度強"), QT_TRANSLATE_NOOP("TMainForm", "彩度を上げて鮮やかな画像にします")},
    {2, QT_TRANSLATE_NOOP("TMainForm", "グレー"), ""},
    {11, QT_TRANSLATE_NOOP("TMainForm", "ソフト"), QT_TRANSLATE_NOOP("TMainForm", "画像の輪郭をソフトにします")},
    {10, QT_TRANSLATE_NOOP("TMainForm", "シャープ"), QT_TRANSLATE_NOOP("TMainForm", "画像の輪郭をシャープにします")},
    {4, QT_TRANSLATE_NOOP("TMainForm", "セピア"), ""},
    {27, QT_TRANSLATE_NOOP("TMainForm", "左回転"), QT_TRANSLATE_NOOP("TMainForm", "反時計回りに９０度回転します")},
    {26, QT_TRANSLATE_NOOP("TMainForm", "右回転"), QT_TRANSLATE_NOOP("TMainForm", "時計回りに９０度回転します")},
    {31, QT_TRANSLATE_NOOP("TMainForm", "照明効果"), ""},
    {24, QT_TRANSLATE_NOOP("TMainForm", "上下反転"), QT_TRANSLATE_NOOP("TMainForm", "画像の上下を反転します")},
    {23, QT_TRANSLATE_NOOP("TMainForm", "左右反転"), QT_TRANSLATE_NOOP("TMainForm", "画像の左右を反転します")},
    {36, QT_TRANSLATE_NOOP("TMainForm", "フェード枠"), ""},
    {9, QT_TRANSLATE_NOOP("TMainForm", "ソフトスポット"), ""},
    {30, QT_TRANSLATE_NOOP("TMainForm", "ホワイトスポット"), ""},
    {37, QT_TRANSLATE_NOOP("TMainForm", "写真枠"), ""},
    {7, QT_TRANSLATE_NOOP("TMainForm", "文字入れ"), ""},
    {8, QT_TRANSLATE_NOOP("TMainForm", "吹き出し"), ""},
    {39, QT_TRANSLATE_NOOP("TMainForm", "日付入れ"), QT_TRANSLATE_NOOP("TMainForm", "画像に日付を入れます")},
    {3, QT_TRANSLATE_NOOP("TMainForm", "メニュー"),
     QT_TRANSLATE_NOOP("TMainForm", "メニューとツールバーを表示します（もう一度押すと閉じます）　F10")},
};

// Hints of the tool-row buttons whose commands give one; the others show their entry's text of
// the customisation window.
constexpr std::pair<const char*, const char*> kToolHints[] = {
    {"SpeedButton1", QT_TRANSLATE_NOOP("TMainForm", "イメージブラウザをＯＮ／ＯＦＦします")},
    {"SpeedButton16", QT_TRANSLATE_NOOP("TMainForm", "前の画像を前面化")},
    {"SpeedButton17", QT_TRANSLATE_NOOP("TMainForm", "次の画像を前面化")},
    {"SpeedButton15", QT_TRANSLATE_NOOP("TMainForm", "壁紙作成")},
    {"SpeedButton13", QT_TRANSLATE_NOOP("TMainForm", "新規文字画像")},
    {"SpeedButton14", QT_TRANSLATE_NOOP("TMainForm", "文字入れ")},
    {"sbGousei", QT_TRANSLATE_NOOP("TMainForm", "編集画像中に合成貼付")},
    {"sbGamma", QT_TRANSLATE_NOOP("TMainForm", "ガンマ補正")},
    {"sbYUV", QT_TRANSLATE_NOOP("TMainForm", "カラーバランス調整（ﾊﾞﾘｴｰｼｮﾝ）")},
    {"SpeedButton5", QT_TRANSLATE_NOOP("TMainForm", "輝度調整（ﾊﾞﾘｴｰｼｮﾝ）")},
    {"SpeedButton6", QT_TRANSLATE_NOOP("TMainForm", "コントラスト調整（ﾊﾞﾘｴｰｼｮﾝ）")},
    {"SpeedButton7", QT_TRANSLATE_NOOP("TMainForm", "彩度調整（ﾊﾞﾘｴｰｼｮﾝ）")},
    {"SpeedButton28", QT_TRANSLATE_NOOP("TMainForm", "カラーバランス調整（ﾊﾞﾘｴｰｼｮﾝ）")},
    {"SpeedButton29", QT_TRANSLATE_NOOP("TMainForm", "カラーバランス調整（ﾊﾞﾘｴｰｼｮﾝ）")},
    {"SpeedButton30", QT_TRANSLATE_NOOP("TMainForm", "輝度の調整")},
    {"SpeedButton31", QT_TRANSLATE_NOOP("TMainForm", "コントラストの調整")},
    {"SpeedButton32", QT_TRANSLATE_NOOP("TMainForm", "彩度調整")},
    {"SpeedButton33", QT_TRANSLATE_NOOP("TMainForm", "ガンマ値の補正")},
    {"sbHist", QT_TRANSLATE_NOOP("TMainForm", "ヒストグラム表示")},
    {"sbHistFunc", QT_TRANSLATE_NOOP("TMainForm", "ヒストグラムによる補正")},
    {"sbAuto1", QT_TRANSLATE_NOOP("TMainForm", "輝度/ｺﾝﾄﾗｽﾄ自動調整")},
    {"sbAuto2", QT_TRANSLATE_NOOP("TMainForm", "輝度/ｺﾝﾄﾗｽﾄ/ｶﾗｰ自動調整")},
    {"tb17", QT_TRANSLATE_NOOP("TMainForm", "ノイズ取り名人Ａ")},
    {"SpeedButton27", QT_TRANSLATE_NOOP("TMainForm", "ノイズ取り名人Ｂ")},
    {"tb16", QT_TRANSLATE_NOOP("TMainForm", "ノイズ除去")},
    {"SpeedButton8", QT_TRANSLATE_NOOP("TMainForm", "ソフトにする")},
    {"SpeedButton25", QT_TRANSLATE_NOOP("TMainForm", "切り取り")},
    {"tb01", QT_TRANSLATE_NOOP("TMainForm", "左へ９０度回転")},
    {"tb02", QT_TRANSLATE_NOOP("TMainForm", "右へ９０度回転")},
    {"tb03", QT_TRANSLATE_NOOP("TMainForm", "１８０度回転")},
    {"tb04", QT_TRANSLATE_NOOP("TMainForm", "左右反転")},
    {"tb05", QT_TRANSLATE_NOOP("TMainForm", "上下反転")},
    {"tb06", QT_TRANSLATE_NOOP("TMainForm", "ガンマを下げる（中間調明度を下げる）")},
    {"tb07", QT_TRANSLATE_NOOP("TMainForm", "ガンマを上げる（中間調明度を上げる）")},
    {"tb08", QT_TRANSLATE_NOOP("TMainForm", "輝度を下げる")},
    {"tb09", QT_TRANSLATE_NOOP("TMainForm", "輝度を上げる")},
    {"tb10", QT_TRANSLATE_NOOP("TMainForm", "コントラストを下げる")},
    {"tb11", QT_TRANSLATE_NOOP("TMainForm", "コントラストを上げる")},
    {"tb12", QT_TRANSLATE_NOOP("TMainForm", "彩度を下げる")},
    {"tb13", QT_TRANSLATE_NOOP("TMainForm", "彩度を上げる")},
    {"SpeedButton34", QT_TRANSLATE_NOOP("TMainForm", "減色処理")},
    {"tb15", QT_TRANSLATE_NOOP("TMainForm", "２５６色へ減色")},
    {"SpeedButton22", QT_TRANSLATE_NOOP("TMainForm", "モノクロ画像へ")},
    {"SpeedButton26", QT_TRANSLATE_NOOP("TMainForm", "セピア色化")},
    {"tb21", QT_TRANSLATE_NOOP("TMainForm", "特定色相の強調")},
    {"tb32", QT_TRANSLATE_NOOP("TMainForm", "色相変更")},
    {"tb20", QT_TRANSLATE_NOOP("TMainForm", "照明効果")},
    {"tb24", QT_TRANSLATE_NOOP("TMainForm", "フェイドアウト枠")},
    {"tb22", QT_TRANSLATE_NOOP("TMainForm", "半透明矩形枠")},
    {"tb23", QT_TRANSLATE_NOOP("TMainForm", "半透明楕円枠")},
    {"SpeedButton38", QT_TRANSLATE_NOOP("TMainForm", "波型枠")},
    {"tb25", QT_TRANSLATE_NOOP("TMainForm", "立体化枠")},
    {"SpeedButton36", QT_TRANSLATE_NOOP("TMainForm", "ダストスポットフィルター")},
    {"tb18", QT_TRANSLATE_NOOP("TMainForm", "ソフトスポットフィルター")},
    {"tb19", QT_TRANSLATE_NOOP("TMainForm", "ホワイトスポットフィルター")},
    {"SpeedButton37", QT_TRANSLATE_NOOP("TMainForm", "ノイズ付与")},
    {"SpeedButton39", QT_TRANSLATE_NOOP("TMainForm", "テクスチャー")},
    {"tb26", QT_TRANSLATE_NOOP("TMainForm", "布調のテクスチャー化")},
    {"tb27", QT_TRANSLATE_NOOP("TMainForm", "絹目調のテクスチャー化")},
    {"SpeedButton44", QT_TRANSLATE_NOOP("TMainForm", "波紋フィルタ")},
    {"SpeedButton45", QT_TRANSLATE_NOOP("TMainForm", "渦巻フィルタ")},
    {"SpeedButton46", QT_TRANSLATE_NOOP("TMainForm", "透かしガラスフィルタ")},
    {"SpeedButton24", QT_TRANSLATE_NOOP("TMainForm", "任意角度の回転")},
    {"btnSai", QT_TRANSLATE_NOOP("TMainForm", "絵画・イラスト作成")},
    {"SpeedButton49", QT_TRANSLATE_NOOP("TMainForm", "外枠を作成")},
};

// Side of the square tool buttons in pixels. ToolbarPositions receives the same value, so the
// computed positions and the real button size stay in step; the row height and the icon size
// derive from it too.
constexpr int kToolButtonSide = 24;
// Width of the "»" button, and so of the strip at a row's right end that PlaceOverflow keeps clear
// when the row does not fit.
constexpr int kMoreButtonWidth = 16;

// The menu in its order. A row with no caption is a tool's command and takes the caption from its
// table; the other items without a command (tools still to come) are shown and do nothing.
enum class Row { Sub, Item, Hidden };
// Rows are read top to bottom, and a parent is looked up among the submenus made so far. A Sub row
// must therefore stand above the rows that name it. An Item or Hidden row needs a parent that
// exists, since Item() uses the menu without a test.
struct MenuRow {
    // A Hidden row still gets an action and is bound like the others; it is merely made invisible
    // afterwards, so its name can be found in actions_.
    Row kind;
    const char* parent; // the submenu it goes in; nullptr: the menu bar
    // Object name of the action and its key in actions_. A command is attached to the row when its
    // own name is spelt exactly the same.
    const char* name;
    // Used when the command's table gives no caption. With neither, the item shows its name.
    const char* caption = nullptr;
    // In the text form QKeySequence reads, such as "Ctrl+O". A shortcut in the command's table
    // takes precedence over this one.
    const char* shortcut = nullptr;
};
// Short forms to keep the table below readable. Inside the methods of TMainForm the plain name
// Item means the member function, because class scope is searched first, so code there has to
// write Row::Item.
constexpr Row Sub = Row::Sub, Item = Row::Item, Hidden = Row::Hidden;
// Besides fixing the order, this table must hold some names BuildMenu looks up without a test:
// each name ZoomItemName gives, "mSambNail", "mArea" and "Window1". A submenu with no rows of its
// own, such as "N13", is still created, and a command can name it as its menu.
const MenuRow kMenu[] = {
    {Sub, nullptr, "File1", QT_TRANSLATE_NOOP("Commands", "ﾌｧｲﾙ(&F)")},
    {Item, "File1", "mBrowse", QT_TRANSLATE_NOOP("Commands", "ｲﾒｰｼﾞﾌﾞﾗｳｻﾞ起動/終了(&B)"), "Ctrl+B"},
    {Sub, "File1", "NewImg", QT_TRANSLATE_NOOP("Commands", "新規作成(&N)")},
    {Item, "NewImg", "FileNewItem", QT_TRANSLATE_NOOP("Commands", "色付台紙作成(&N)")},
    {Item, "NewImg", "TextImg", QT_TRANSLATE_NOOP("Commands", "文字画像作成(&T)")},
    {Hidden, "NewImg", "mNewTex", QT_TRANSLATE_NOOP("Commands", "素材感台紙作成(&M)")},
    {Item, "File1", "FileOpenItem", QT_TRANSLATE_NOOP("Commands", "画像ﾌｧｲﾙを開く(&O)"), "Ctrl+O"},
    {Item, "File1", "mReload", QT_TRANSLATE_NOOP("Commands", "画像ﾌｧｲﾙから再読込(&L)")},
    {Item, "File1", "mWallOpen", QT_TRANSLATE_NOOP("Commands", "Kumirona 保存の壁紙を開く(&W)")},
    {Item, "File1", "FileCloseItem", QT_TRANSLATE_NOOP("Commands", "閉じる(&C)"), "Ctrl+E"},
    {Item, "File1", "mCloseAll", QT_TRANSLATE_NOOP("Commands", "全画像を閉じる(&Q)")},
    {Item, "File1", "FileSaveItem", QT_TRANSLATE_NOOP("Commands", "上書き保存(&S)"), "Ctrl+S"},
    {Item, "File1", "FileSaveAsItem", QT_TRANSLATE_NOOP("Commands", "名前を付けて保存(&A)..."), "Ctrl+R"},
    {Item, "File1", "mDeleteFile", QT_TRANSLATE_NOOP("Commands", "編集画像の元ﾌｧｲﾙを削除(&D)")},
    {Sub, "File1", "mTwain", QT_TRANSLATE_NOOP("Commands", "TWAIN機器からの入力(&T)")},
    {Item, "mTwain", "mSScan", QT_TRANSLATE_NOOP("Commands", "単一画像のｽｷｬﾝ(&S)")},
    {Item, "mTwain", "mMScan", QT_TRANSLATE_NOOP("Commands", "複数画像の一括ｽｷｬﾝ(&M)")},
    {Item, "mTwain", "mTSelect", QT_TRANSLATE_NOOP("Commands", "TWAIN機器の選択(&T)")},
    {Item, "File1", "mPrint", QT_TRANSLATE_NOOP("Commands", "印刷(&P)"), "Ctrl+P"},
    {Item, "File1", "mOption", QT_TRANSLATE_NOOP("Commands", "ｵﾌﾟｼｮﾝ設定(&E)")},
    {Item, "File1", "FileExitItem", QT_TRANSLATE_NOOP("Commands", "終了(&X)")},
    {Sub, nullptr, "Edit1", QT_TRANSLATE_NOOP("Commands", "編集(&E)")},
    {Item, "Edit1", "CutItem", QT_TRANSLATE_NOOP("Commands", "切り取り(&T)"), "Ctrl+X"},
    {Item, "Edit1", "CopyItem", QT_TRANSLATE_NOOP("Commands", "ｺﾋﾟｰ(&C)"), "Ctrl+C"},
    {Item, "Edit1", "PasteItem", QT_TRANSLATE_NOOP("Commands", "新規画像として貼付(&P)"), "Ctrl+V"},
    {Item, "Edit1", "mGousei", QT_TRANSLATE_NOOP("Commands", "現在の画像中に合成貼付(&M)")},
    {Item, "Edit1", "Undo1", QT_TRANSLATE_NOOP("Commands", "元に戻す(&Z)"), "Ctrl+Z"},
    {Item, "Edit1", "mClearClipboard", QT_TRANSLATE_NOOP("Commands", "ｸﾘｯﾌﾟﾎﾞｰﾄﾞ内容を消去(&D)")},
    {Item, "Edit1", "mClearUndo", QT_TRANSLATE_NOOP("Commands", "「元に戻す」の記録を消去(&E)")},
    {Sub, nullptr, "Image1", QT_TRANSLATE_NOOP("Commands", "画像編集(&I)")},
    {Sub, "Image1", "mColor", QT_TRANSLATE_NOOP("Commands", "色の調整(&C)")},
    {Item, "mColor", "mYUV"},
    {Item, "mColor", "RBG1"},
    {Item, "mColor", "mSaido"},
    {Item, "mColor", "mShikisou"},
    {Item, "mColor", "mGray"},
    {Item, "mColor", "mSepia"},
    {Item, "mColor", "mReverse"},
    {Sub, "Image1", "mTone", QT_TRANSLATE_NOOP("Commands", "明るさの調整(&T)")},
    {Item, "mTone", "mBright"},
    {Item, "mTone", "mContrast"},
    {Item, "mTone", "G1"},
    {Sub, "Image1", "mVariation", QT_TRANSLATE_NOOP("Commands", "ﾊﾞﾘｴｰｼｮﾝ(&V)")},
    {Item, "mVariation", "V1"},
    {Item, "mVariation", "mGVar"},
    {Item, "mVariation", "S1"},
    {Item, "mVariation", "B1"},
    {Item, "mVariation", "C1"},
    {Item, "Image1", "mHistFunc"},
    {Item, "Image1", "mDither"},
    {Item, "Image1", "mIncColor"},
    {Sub, "Image1", "mResize", QT_TRANSLATE_NOOP("Commands", "拡大／縮小(&S)")},
    {Item, "mResize", "mBitBlt"},
    {Item, "mResize", "mHQSmall"},
    {Item, "mResize", "mHQLarge"},
    {Item, "Image1", "mSmall"},
    {Item, "Image1", "mCropFrame"},
    {Sub, "Image1", "mRotateMain", QT_TRANSLATE_NOOP("Commands", "回転／反転(&R)")},
    {Item, "mRotateMain", "mRotate"},
    {Item, "mRotateMain", "mRotateEx", QT_TRANSLATE_NOOP("Commands", "任意角度の回転(&E)")},
    {Sub, "Image1", "mFilter", QT_TRANSLATE_NOOP("Commands", "画質調整(&F)")},
    {Item, "mFilter", "mSoften"},
    {Item, "mFilter", "mSharp"},
    {Item, "mFilter", "mMedian"},
    {Hidden, "mFilter", "mBX", "mBX"},
    {Hidden, "mFilter", "mBY", "mBY"},
    {Hidden, "mFilter", "mSpSoften1", "mSpSoften1"},
    {Hidden, "mFilter", "mSpSoften2", "mSpSoften2"},
    {Sub, "Image1", "mAspect", QT_TRANSLATE_NOOP("Commands", "解像度補正(&D)")},
    {Item, "mAspect", "m54"},
    {Item, "mAspect", "m43"},
    {Item, "Image1", "mLetter", QT_TRANSLATE_NOOP("Commands", "文字入れ(&L)")},
    {Sub, nullptr, "mExp", QT_TRANSLATE_NOOP("Commands", "ﾌｫﾄｴｷｽﾊﾟｰﾄ(&X)")},
    {Item, "mExp", "mAuto1"},
    {Item, "mExp", "mAuto2"},
    {Item, "mExp", "BS1"},
    {Item, "mExp", "mScanNoise"},
    {Item, "mExp", "mRedEye"},
    {Item, "mExp", "S3", QT_TRANSLATE_NOOP("Commands", "絵画・イラスト調画像の作成(&S)")},
    {Item, "mExp", "mAutoCustom"},
    {Sub, nullptr, "mArtist", QT_TRANSLATE_NOOP("Commands", "ｱｰﾃｨｽﾄ(&A)")},
    {Item, "mArtist", "mKyocho"},
    {Item, "mArtist", "mTex", QT_TRANSLATE_NOOP("Commands", "ﾃｸｽﾁｬｰ効果(&T)")},
    {Sub, "mArtist", "mSpecial", QT_TRANSLATE_NOOP("Commands", "特殊処理(&A)")},
    {Item, "mSpecial", "mMozaic"},
    {Item, "mSpecial", "mEmboss"},
    {Item, "mSpecial", "mRoberts"},
    {Item, "mSpecial", "mLapratian"},
    {Sub, "mArtist", "mLenz", QT_TRANSLATE_NOOP("Commands", "ｽﾎﾟｯﾄﾌｨﾙﾀｰ(&F)")},
    {Item, "mLenz", "mSandSpot", QT_TRANSLATE_NOOP("Commands", "ﾀﾞｽﾄｽﾎﾟｯﾄ(&D)")},
    {Item, "mLenz", "P1", QT_TRANSLATE_NOOP("Commands", "ｿﾌﾄｽﾎﾟｯﾄ(&S)")},
    {Item, "mLenz", "S2", QT_TRANSLATE_NOOP("Commands", "ﾎﾜｲﾄｽﾎﾟｯﾄ(&W)")},
    {Item, "mArtist", "mLitening", QT_TRANSLATE_NOOP("Commands", "照明効果(&L)")},
    {Item, "mArtist", "mNoiz", QT_TRANSLATE_NOOP("Commands", "ﾉｲｽﾞ付与(&N)")},
    {Sub, "mArtist", "mBorder", QT_TRANSLATE_NOOP("Commands", "写真枠作成(&B)")},
    {Item, "mBorder", "mFadeOut", QT_TRANSLATE_NOOP("Commands", "ﾌｪｲﾄﾞｱｳﾄ枠(&F)")},
    {Item, "mBorder", "mTrans", QT_TRANSLATE_NOOP("Commands", "半透明枠(&T)")},
    {Item, "mBorder", "W1", QT_TRANSLATE_NOOP("Commands", "波枠(&W)")},
    {Item, "mBorder", "bButtonFrame", QT_TRANSLATE_NOOP("Commands", "立体枠(&B)")},
    {Item, "mBorder", "C2", QT_TRANSLATE_NOOP("Commands", "楕円枠(&C)")},
    {Item, "mArtist", "mSotowaku", QT_TRANSLATE_NOOP("Commands", "外枠作成(&O)")},
    {Sub, "mArtist", "mKika", QT_TRANSLATE_NOOP("Commands", "幾何学ﾌｨﾙﾀ-(&F)")},
    {Item, "mKika", "mNami", QT_TRANSLATE_NOOP("Commands", "波紋(&W)")},
    {Item, "mKika", "mUzu", QT_TRANSLATE_NOOP("Commands", "渦巻(&C)")},
    {Item, "mKika", "mGlass", QT_TRANSLATE_NOOP("Commands", "透かしｶﾞﾗｽ(&G)")},
    {Hidden, "mKika", "R1", "R1"},
    {Sub, nullptr, "Show1", QT_TRANSLATE_NOOP("Commands", "表示(&V)")},
    {Sub, "Show1", "N9", QT_TRANSLATE_NOOP("Commands", "ｽﾞｰﾑ(&Z)")},
    {Item, "N9", "N12", QT_TRANSLATE_NOOP("Commands", "ｽﾞｰﾑｲﾝ(I)")},
    {Item, "N9", "O1", QT_TRANSLATE_NOOP("Commands", "ｽﾞｰﾑｱｳﾄ(&O)")},
    {Sub, "Show1", "mZoom", QT_TRANSLATE_NOOP("Commands", "表示倍率(&B)")},
    {Item, "mZoom", "Disp200", QT_TRANSLATE_NOOP("Commands", "２００％(&1)")},
    {Item, "mZoom", "Disp150", QT_TRANSLATE_NOOP("Commands", "１５０％(&2)")},
    {Item, "mZoom", "Disp100", QT_TRANSLATE_NOOP("Commands", "１００％(&3)")},
    {Item, "mZoom", "Disp75", QT_TRANSLATE_NOOP("Commands", "７５％(&4)")},
    {Item, "mZoom", "Disp50", QT_TRANSLATE_NOOP("Commands", "５０％(&5)")},
    {Item, "mZoom", "Disp33", QT_TRANSLATE_NOOP("Commands", "３３％(&6)")},
    {Item, "mZoom", "Disp25", QT_TRANSLATE_NOOP("Commands", "２５％(&7)")},
    {Item, "Show1", "DispStrech", QT_TRANSLATE_NOOP("Commands", "全画面に表示(&A)"), "Ctrl+F"},
    {Sub, "Show1", "N13", QT_TRANSLATE_NOOP("Commands", "画像切替(&C)")},
    {Item, "Show1", "mHistgram"},
    {Sub, "Show1", "mPreviewArea", QT_TRANSLATE_NOOP("Commands", "ﾌﾟﾚﾋﾞｭｰ表示(&P)")},
    {Item, "mPreviewArea", "mSambNail", QT_TRANSLATE_NOOP("Commands", "ｻﾑﾈｲﾙを表示(&S)")},
    {Item, "mPreviewArea", "mArea", QT_TRANSLATE_NOOP("Commands", "選択領域を表示(&A)")},
    {Item, "Show1", "mCompareSplit"},
    {Sub, "Show1", "mWall", QT_TRANSLATE_NOOP("Commands", "壁紙に設定(&W)")},
    {Item, "mWall", "mCenter", QT_TRANSLATE_NOOP("Commands", "中央に表示(&C)")},
    {Item, "mWall", "mTile", QT_TRANSLATE_NOOP("Commands", "タイル表示(&T)")},
    {Sub, "Show1", "ToolBar1", QT_TRANSLATE_NOOP("Commands", "ﾂｰﾙﾊﾞｰ(&T)")},
    {Item, "ToolBar1", "N21", QT_TRANSLATE_NOOP("Commands", "2行目表示／非表示(&2)")},
    {Item, "ToolBar1", "C3", QT_TRANSLATE_NOOP("Commands", "ｶｽﾀﾏｲｽﾞ(&C)")},
    {Item, "Show1", "mCrossLine", QT_TRANSLATE_NOOP("Commands", "ｸﾛｽﾗｲﾝｶｰｿﾙ(&R)")},
    {Item, "Show1", "mBeginner", QT_TRANSLATE_NOOP("Commands", "ｶﾞｲﾀﾞﾝｽ画面へ(&G)")},
    {Sub, nullptr, "Window1", QT_TRANSLATE_NOOP("Commands", "ｳｨﾝﾄﾞｳ(&W)")},
    {Item, "Window1", "WindowCascadeItem", QT_TRANSLATE_NOOP("Commands", "重ねて表示(&C)")},
    {Item, "Window1", "WindowTileItem", QT_TRANSLATE_NOOP("Commands", "並べて表示(&T)")},
    {Item, "Window1", "WindowArrangeItem", QT_TRANSLATE_NOOP("Commands", "ｱｲｺﾝの整列(&A)")},
    {Item, "Window1", "WindowMinimizeItem", QT_TRANSLATE_NOOP("Commands", "すべてをｱｲｺﾝ化(&M)")},
    {Sub, nullptr, "Help1", QT_TRANSLATE_NOOP("Commands", "ﾍﾙﾌﾟ(&H)")},
    {Item, "Help1", "mHelp", QT_TRANSLATE_NOOP("Commands", "Kumirona のヘルプ(&H)")},
    {Item, "Help1", "HelpAboutItem", QT_TRANSLATE_NOOP("Commands", "ﾊﾞｰｼﾞｮﾝ情報(&A)")},
};

// The shell's own rows run on the shell itself, the one host there is.
CommandHandler Member(void (TMainForm::*handler)())
{
    // Wraps a method without arguments into the handler form the tables use, dropping the sender.
    // The cast is unchecked: the host passed in has to be a TMainForm, which holds for Run because
    // it passes *this.
    return [handler](CommandHost& host, QObject*) { (static_cast<TMainForm&>(host).*handler)(); };
}

// For identifiers: object names and hash keys. Keys are stored and looked up through the same
// conversion, so a name from a table matches the object name made from it.
QString Latin(const char* text)
{
    return QString::fromLatin1(text);
}

// A caption or hint of the menu layout or a command table, in the interface language.
QString CommandText(const char* text)
{
    // The context has to equal the one in the QT_TRANSLATE_NOOP marks of the menu layout. Where no
    // translation is found, Qt returns the source text itself, so the menu then shows the Japanese
    // caption.
    return QCoreApplication::translate("Commands", text);
}

// A button row that lays itself out again when the frame's width changes.
class ToolRowPanel : public QWidget {
public:
    // The callback keeps the panel free of any knowledge of the form; BuildToolPanels passes one
    // that calls PlaceOverflow for its row.
    ToolRowPanel(QWidget* parent, std::function<void()> resized) : QWidget(parent), resized_(std::move(resized)) {}

protected:
    // The callback runs after the base class and with the new geometry already in force, so
    // PlaceOverflow can read the fresh value from width().
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        // Called without a test, so the panel must be constructed with a callable target; an empty
        // std::function would throw here.
        resized_();
    }

private:
    std::function<void()> resized_;
};

} // namespace

// Each row ties one method to the places that start it: the menu item of the same name, the
// tool-row buttons in tools and the panel buttons in panel. BuildMenu collects the rows and
// BindCommands makes the connections. A row such as "Redo" has neither a caption nor a place in
// the menu layout, so it gets no menu item and is reached through its panel button.
CommandTable AppCommands()
{
    // Designated initialisers must follow the order in which the fields are declared; fields left
    // out keep their defaults, so a row states just the places it has.
    CommandTable table = {
        {.name = "FileOpenItem",
         .tools = {"OpenBtn"},
         .panel = {"Image29"},
         .handler = Member(&TMainForm::FileOpenItemClick)},
        {.name = "mReload", .tools = {"SpeedButton18"}, .handler = Member(&TMainForm::mReloadClick)},
        {.name = "FileCloseItem", .tools = {"bClose"}, .handler = Member(&TMainForm::FileCloseItemClick)},
        {.name = "mCloseAll", .handler = Member(&TMainForm::mCloseAllClick)},
        {.name = "FileSaveItem", .tools = {"SaveBtn"}, .handler = Member(&TMainForm::FileSaveItemClick)},
        // The panel's save is "save as".
        {.name = "FileSaveAsItem",
         .tools = {"SpeedButton19"},
         .panel = {"Image32"},
         .handler = Member(&TMainForm::FileSaveAsItemClick)},
        {.name = "mDeleteFile", .handler = Member(&TMainForm::mDeleteFileClick)},
        {.name = "mOption", .handler = Member(&TMainForm::mOptionClick)},
        {.name = "FileExitItem", .handler = Member(&TMainForm::FileExitItemClick)},
        {.name = "Undo1", .tools = {"sUndo"}, .panel = {"Image28"}, .handler = Member(&TMainForm::Undo1Click)},
        {.name = "Redo", .panel = {"Image38"}, .handler = Member(&TMainForm::RedoClick)},
        {.name = "mClearUndo", .tools = {"SpeedButton20"}, .handler = Member(&TMainForm::mClearUndoClick)},
        {.name = "N12", .tools = {"sbZoomIn"}, .panel = {"Image25"}, .handler = Member(&TMainForm::sbZoomInClick)},
        {.name = "O1", .tools = {"sbZoomOut"}, .panel = {"Image33"}, .handler = Member(&TMainForm::sbZoomOutClick)},
        {.name = "ZoomToFit", .handler = Member(&TMainForm::ZoomToFitClick)}, // the image window's key F
        {.name = "mSambNail", .handler = Member(&TMainForm::mSambNailClick)},
        {.name = "mArea", .handler = Member(&TMainForm::mAreaClick)},
        {.name = "bPreviewArea", .tools = {"bPreviewArea"}, .handler = Member(&TMainForm::bPreviewAreaClick)},
        {.name = "WindowCascadeItem", .handler = Member(&TMainForm::WindowCascadeItemClick)},
        {.name = "WindowTileItem", .handler = Member(&TMainForm::WindowTileItemClick)},
        {.name = "WindowArrangeItem", .handler = Member(&TMainForm::WindowArrangeItemClick)},
        {.name = "WindowMinimizeItem", .handler = Member(&TMainForm::WindowMinimizeItemClick)},
        {.name = "SpeedButton16", .tools = {"SpeedButton16"}, .handler = Member(&TMainForm::SpeedButton16Click)},
        {.name = "SpeedButton17", .tools = {"SpeedButton17"}, .handler = Member(&TMainForm::SpeedButton17Click)},
        {.name = "HelpAboutItem", .handler = Member(&TMainForm::HelpAboutItemClick)},
        {.name = "mHelp", .shortcut = "F1", .handler = Member(&TMainForm::mHelpClick)},
        {.name = "Image3", .panel = {"Image3"}, .handler = Member(&TMainForm::Image3Click)},
        {.name = "mBeginner", .tools = {"sbGuide"}, .handler = Member(&TMainForm::mBeginnerClick)},
        {.name = "N21", .tools = {"sbTool"}, .handler = Member(&TMainForm::sbToolClick)},
        {.name = "C3", .handler = Member(&TMainForm::C3Click)},
    };
    // The zoom steps share one method that needs the step as an argument, which Member() cannot
    // supply. The lambda captures step by value, so each row keeps its own number after the loop
    // has moved on.
    for (int step = 0; step < kZoomSteps; ++step)
        table.push_back({.name = ZoomItemName(step), .handler = [step](CommandHost& host, QObject*) {
                             static_cast<TMainForm&>(host).DispClick(step);
                         }});
    return table;
}

// Makes a button, names it and records it in toolButtons_, but does not place it: LayoutRow sets
// position and visibility later. The row owns the button. Names have to be unique, since a second
// button with the same name would replace the first in the hash.
QToolButton* TMainForm::MakeToolButton(QWidget* row, const QString& name, const QString& hint)
{
    auto* button = new QToolButton(row);
    button->setObjectName(name);
    // No separator is added after DataFolder(), so its result has to end in one. The button
    // "OpenBtn" looks for icons/OpenBtn.svg below that folder.
    const QString icon =
        QString::fromStdString(DataFolder()) + QStringLiteral("icons/") + name + QStringLiteral(".svg");
    // Without an icon file the button shows the first character of its hint, so "切り取り" becomes "切"
    // and the button can still be recognised.
    if (QFileInfo::exists(icon)) button->setIcon(QIcon(icon));
    else button->setText(hint.left(1));
    // 24 - 4 = 20 pixels, which leaves a margin of 2 on each side of the icon.
    button->setIconSize(QSize(kToolButtonSide - 4, kToolButtonSide - 4));
    button->setFixedSize(kToolButtonSide, kToolButtonSide);
    button->setAutoRaise(true);
    button->setToolTip(hint);
    button->setStatusTip(hint);
    // From here on LayoutRow, BindCommands and Run find the button by its name.
    toolButtons_.insert(name, button);
    return button;
}

// Has to run before BuildMenu, whose BindCommands looks for the tool buttons and puts those it
// cannot find on ToolPanel. Run the other way round, the listed buttons would count as missing and
// ToolPanel would not exist yet.
void TMainForm::BuildToolPanels()
{
    // Keyed by button name. A button without an entry falls back to its text in the toolbar list,
    // which is translated under another context, "toolbar_layout".
    QHash<QString, QString> hints;
    for (const auto& [name, hint] : kToolHints)
        hints.insert(Latin(name), QCoreApplication::translate("TMainForm", hint));
    // Takes more by reference so that it fills speedMore_ or toolMore_ directly. The panel member
    // is assigned after the lambda returns, so a resize that arrives meanwhile finds it unset and
    // PlaceOverflow leaves early.
    const auto makeRow = [this, &hints](const char* name, ToolbarRow row, QToolButton*& more) {
        auto* panel = new ToolRowPanel(this, [this, row] { PlaceOverflow(row); });
        panel->setObjectName(Latin(name));
        // 24 + 4 = 28 pixels: LayoutRow puts the buttons at y = 2, which leaves 2 above and 2
        // below.
        panel->setFixedHeight(kToolButtonSide + 4);
        for (const ToolbarEntry& e : ToolbarEntries(row)) {
            const QString button = Latin(e.button);
            MakeToolButton(panel, button, hints.value(button, QCoreApplication::translate("toolbar_layout", e.text)));
        }
        // A direct child of the panel like the ordinary buttons, which is why PlaceOverflow has to
        // leave it out when it goes through them.
        more = new QToolButton(panel);
        more->setObjectName(Latin(name) + QStringLiteral("More"));
        more->setText(QStringLiteral("»"));
        more->setToolTip(tr("入りきらないボタン"));
        more->setFixedSize(kMoreButtonWidth, kToolButtonSide);
        more->setAutoRaise(true);
        // The menu opens on the press itself, so the button needs no click handler. PlaceOverflow
        // fills the menu, and the button owns it.
        more->setPopupMode(QToolButton::InstantPopup);
        more->setMenu(new QMenu(more));
        more->hide();
        return panel;
    };
    SpeedPanel = makeRow("SpeedPanel", ToolbarRow::Speed, speedMore_);
    ToolPanel = makeRow("ToolPanel", ToolbarRow::Second, toolMore_);
    // This button has no flag of its own, so it goes to speedExtra_ and LayoutRow puts it after
    // the governed ones. It must be in the list before the flags are applied below, because that
    // lays the row out.
    speedExtra_.push_back(
        MakeToolButton(SpeedPanel, QStringLiteral("SpeedButton15"), hints.value(QStringLiteral("SpeedButton15"))));
    GuidePanel = new GuideScreen(*this);
    // Applying the stored flags gives the buttons their first positions, so both rows need their
    // buttons and their "»" button by now.
    ApplyToolbarFlags(ToolbarRow::Speed, LoadToolbarFlags(ToolbarRow::Speed));
    ApplyToolbarFlags(ToolbarRow::Second, LoadToolbarFlags(ToolbarRow::Second));
    // The rows and the guide screen start out of sight. Disabling a panel disables its buttons as
    // well, so showing SpeedPanel or GuidePanel later also takes setEnabled(true); ToolPanel just
    // needs showing.
    SpeedPanel->hide();
    SpeedPanel->setEnabled(false);
    ToolPanel->hide();
    GuidePanel->hide();
    GuidePanel->setEnabled(false);
}

// Keeps a copy of the flags because LayoutRow works from the stored ones; BindCommands can then
// lay the row out again without knowing them. Nothing is written to the settings here.
void TMainForm::ApplyToolbarFlags(ToolbarRow row, const std::vector<int>& flags)
{
    (row == ToolbarRow::Speed ? speedFlags_ : toolFlags_) = flags;
    LayoutRow(row);
}

// Places a row's buttons from left to right by the stored flags, then the extra ones, and finally
// settles which of them no longer fit. It can be repeated at will, since positions and visibility
// are set afresh on each pass.
void TMainForm::LayoutRow(ToolbarRow row)
{
    const std::vector<int>& flags = row == ToolbarRow::Speed ? speedFlags_ : toolFlags_;
    // One position for each entry, in the order of the entries; a negative one means the button is
    // switched off. The loop below indexes both lists with the same i.
    const std::vector<int> left = ToolbarPositions(row, flags, kToolButtonSide);
    const std::span<const ToolbarEntry> entries = ToolbarEntries(row);
    // Right edge of the buttons placed so far. It stays 0 if the flags show none, and the first
    // extra button then stands at x = 6.
    int end = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        QAbstractButton* button = toolButtons_.value(Latin(entries[i].button));
        // An entry may have no button behind it; its place is then left empty.
        if (!button) continue;
        // Sets the button's own hidden state even while the whole row is out of sight, and
        // PlaceOverflow relies on that state.
        button->setVisible(left[i] >= 0);
        if (left[i] >= 0) {
            button->move(left[i], 2);
            end = std::max(end, left[i] + kToolButtonSide);
        }
    }
    // Buttons the lists do not govern stand after the governed ones.
    for (QAbstractButton* button : row == ToolbarRow::Speed ? speedExtra_ : toolExtra_) {
        // With the last governed button at 100, end is 124: the first extra button goes to 130 and
        // end moves on to 154, so the next one goes to 160.
        button->move(end + 6, 2);
        button->setVisible(true);
        end += 6 + kToolButtonSide;
    }
    PlaceOverflow(row);
}

// Called after a layout and whenever the panel's size changes. The buttons that do not fit stay
// where they are; the "»" menu gets an item for each of them that passes the click on.
void TMainForm::PlaceOverflow(ToolbarRow row)
{
    QWidget* panel = row == ToolbarRow::Speed ? SpeedPanel : ToolPanel;
    QToolButton* more = row == ToolbarRow::Speed ? speedMore_ : toolMore_;
    if (!panel || !more) return; // still being built
    const int width = panel->width();
    QList<QAbstractButton*> cut;
    // Direct children alone, in the order they were made, which need not be their order on screen;
    // hence the sorting further down.
    for (QAbstractButton* button : panel->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly)) {
        // Asks isHidden() and not isVisible(), because the latter is false for every button while
        // the panel itself is hidden. With a width of 400 the strip starts at 384: a button at x =
        // 360 has right() = 383 and stays, one at 361 is cut.
        if (button != more && !button->isHidden() && button->geometry().right() >= width - kMoreButtonWidth)
            cut.push_back(button);
    }
    bool past = false; // the row really is longer than the panel
    // Buttons that merely reach into the strip are no reason for a menu, as the strip is free when
    // "»" is hidden. With a width of 400 a last button ending at pixel 399 still fits; at 400 the
    // row is too long, and then those in the strip go to the menu as well.
    for (QAbstractButton* button : cut) past = past || button->geometry().right() >= width;
    if (!past) {
        more->hide();
        return;
    }
    // Left to right, so the menu continues the row in the order the user sees.
    std::sort(cut.begin(), cut.end(), [](QAbstractButton* a, QAbstractButton* b) { return a->x() < b->x(); });
    QMenu* menu = more->menu();
    // The old items belong to this menu, so clear() deletes them, and their connections to
    // aboutToShow go with them. Repeated resizing therefore does not pile up connections.
    menu->clear();
    for (QAbstractButton* button : cut) {
        // The buttons mostly show an icon without words, so the tip serves as the item's text.
        QAction* item = menu->addAction(button->icon(), button->toolTip());
        item->setObjectName(button->objectName());
        // The button's enabling follows the picture; the item reads it when the menu opens.
        connect(menu, &QMenu::aboutToShow, item, [item, button] { item->setEnabled(button->isEnabled()); });
        // Goes through the button instead of the command: the command still sees the button as its
        // sender, and a disabled button ignores the click.
        connect(item, &QAction::triggered, button, [button] { button->click(); });
    }
    more->move(width - kMoreButtonWidth, 2);
    more->show();
    // The "»" button lies over the cut ones. Extra buttons are made after it and would otherwise
    // be stacked on top of it.
    more->raise();
}

// Builds the panel from kPanel and sends the signals of its buttons to two common slots. No
// command is needed at this point: the slots look it up by the button's name when it is pressed.
void TMainForm::BuildCommandPanel()
{
    Panel4 = new QWidget(this);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setFixedWidth(204);
    // Without this the widget would not paint its Window colour. Child widgets inherit the palette
    // set next, so the scrolling part has the same tint.
    Panel4->setAutoFillBackground(true);
    QPalette colours = Panel4->palette();
    colours.setColor(QPalette::Window, QColor(249, 251, 255));
    Panel4->setPalette(colours);
    auto* column = new QVBoxLayout(Panel4);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Thirteen rows of buttons are higher than the panel of a 668-pixel frame once the menu, the
    // tool rows and the status bar take their share: the buttons scroll instead of overlapping.
    auto* scroll = new QScrollArea(Panel4);
    scroll->setObjectName(QStringLiteral("PanelScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Content that is too wide would be cut off and could not be scrolled to, so the three columns
    // have to fit into the fixed 204 pixels together with the vertical bar.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Lets the button area follow the viewport's width, which keeps the columns centred, while its
    // minimum height still holds and brings up the vertical bar when the panel is too low.
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    auto* buttons = new QWidget(scroll);
    buttons->setObjectName(QStringLiteral("PanelButtons"));
    buttons->setAutoFillBackground(false);
    auto* grid = new QGridLayout(buttons);
    // Three columns fit beside a vertical scroll bar.
    grid->setContentsMargins(2, 6, 2, 6);
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(0);
    // Keeps the rows together at the top; otherwise a tall panel would spread its spare height
    // between them.
    grid->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    const QString icons = QString::fromStdString(DataFolder()) + QStringLiteral("icons/");
    // Counts the places: index 4, number 25, gives row 4 / 3 = 1 and column 4 % 3 = 1, the middle
    // of the second row.
    int index = 0;
    for (const PanelEntry& e : kPanel) {
        // This one string is the object name, the icon's file name and the key in panelButtons_;
        // the command tables use the same spelling.
        const QString name = QStringLiteral("Image%1").arg(e.number);
        auto* button = new PictureButton(name, tr(e.label), tr(e.hint), icons + name + QStringLiteral(".svg"), buttons);
        grid->addWidget(button, index / 3, index % 3, Qt::AlignHCenter);
        ++index;
        panelButtons_.insert(name, button);
        // Connected for each button, whether a command names it or not; PanelClick does nothing
        // when its lookup finds none.
        connect(button, &PictureButton::Clicked, this, &TMainForm::PanelClick);
        connect(button, &PictureButton::RightPressed, this, &TMainForm::PanelRightPress);
    }
    // The scroll area takes ownership of the button widget. Its layout is complete by now, so the
    // size the area reads is the final one.
    scroll->setWidget(buttons);
    column->addWidget(scroll, 1);
}

// The form owns the action and actions_ finds it by name. A second item of the same name would
// take the first one's place there, and BindCommands would then connect the later one alone.
QAction* TMainForm::Item(QMenu* menu, const char* name, const QString& caption, const char* shortcut)
{
    auto* action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    // Both the menu layout and the tables use nullptr for "no shortcut".
    if (shortcut) {
        action->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
        // The menu bar is detached; the shortcuts still work on the frame.
        addAction(action);
    }
    menu->addAction(action);
    actions_.insert(action->objectName(), action);
    return action;
}

// Without a parent the menu goes on the menu bar, so MainMenu1 must exist before the first call.
// The menu's own action goes into actions_ next to the ordinary items, and submenus_ records which
// of those names stand for a submenu.
QMenu* TMainForm::SubMenu(QMenu* parent, const char* name, const QString& caption)
{
    QMenu* menu = parent ? parent->addMenu(caption) : MainMenu1->addMenu(caption);
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    actions_.insert(menu->objectName(), menu->menuAction());
    submenus_.insert(menu->objectName());
    return menu;
}

// The order matters throughout: the commands are gathered and indexed first, then the layout's
// items are made, then the tools' remaining items, then the groups that look items up, and the
// binding comes last because it finds the items in actions_.
void TMainForm::BuildMenu()
{
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    // The frame keeps its menu bar; the start layout and the guidance screen only hide it.
    setMenuBar(MainMenu1);
    MainMenu1->hide();
    // Copies the rows of the separate tables into one list that belongs to the form, so what is
    // bound below does not depend on the tables it came from.
    for (const CommandTable& table : CommandTables())
        for (const Command& command : table) commands_.push_back(command);
    QHash<QString, const Command*>& byName = byName_;
    // Holds pointers into commands_, as do the panel hashes and the connections made in
    // BindCommands. The list must be complete before this loop and its elements must not move
    // afterwards. If a name occurs twice, the later command wins here.
    for (const Command& command : commands_) byName.insert(Latin(command.name), &command);

    QHash<QString, QMenu*> menus;
    for (const MenuRow& row : kMenu) {
        // A misspelt parent also gives nullptr: a submenu would then land on the menu bar, and an
        // item would have no menu to go into.
        QMenu* parent = row.parent ? menus.value(Latin(row.parent)) : nullptr;
        // Submenus take their caption from the layout alone; the command tables are not asked.
        if (row.kind == Row::Sub) {
            menus.insert(Latin(row.name), SubMenu(parent, row.name, CommandText(row.caption)));
            continue;
        }
        const Command* command = byName.value(Latin(row.name));
        // The table's caption comes before the layout's. "mYUV" has none in the layout, so it
        // shows its command's caption, or the bare name if there is no command.
        const char* caption = command && command->caption ? command->caption : row.caption;
        const char* shortcut = command && command->shortcut ? command->shortcut : row.shortcut;
        QAction* action = Item(parent, row.name, CommandText(caption ? caption : row.name), shortcut);
        // Done after Item() has registered the action, so it can still be looked up and bound.
        if (row.kind == Row::Hidden) action->setVisible(false);
    }
    // A tool's item the layout does not list goes at the end of the submenu it names.
    for (const Command& command : commands_) {
        // Without a caption a command gets no menu item of its own. The second test passes over
        // those the layout has placed, and also a repeated name, since Item() has registered the
        // first by then.
        if (!command.caption || actions_.contains(Latin(command.name))) continue;
        // A command that names no submenu, or one the layout does not have, is left out of the
        // menu; its buttons are bound all the same.
        if (QMenu* menu = menus.value(Latin(command.menu ? command.menu : "")))
            Item(menu, command.name, CommandText(command.caption), command.shortcut);
    }

    // An action group is exclusive by default: checking one zoom step clears the others.
    zoomGroup_ = new QActionGroup(this);
    for (int step = 0; step < kZoomSteps; ++step) {
        // Used without a test, so the menu layout needs an item for each name ZoomItemName gives;
        // adding a zoom step means adding its row there too.
        QAction* a = actions_.value(Latin(ZoomItemName(step)));
        a->setCheckable(true);
        zoomGroup_->addAction(a);
    }
    // The same for the preview: either the thumbnail or the selected area is marked, not both.
    previewGroup_ = new QActionGroup(this);
    for (const char* name : {"mSambNail", "mArea"}) {
        QAction* a = actions_.value(Latin(name));
        a->setCheckable(true);
        previewGroup_->addAction(a);
    }
    // The mark at the start. setChecked() does not emit triggered, the signal commands are
    // connected to, so nothing runs.
    actions_.value(QStringLiteral("mSambNail"))->setChecked(true);
    // The pictures last opened or saved, looked up each time the menu opens (a file may have gone).
    if (QMenu* file = menus.value(QStringLiteral("File1"))) {
        // Built by hand and not through SubMenu, so it appears in neither actions_ nor submenus_.
        recentMenu_ = new QMenu(tr("最近使ったファイル"), file);
        recentMenu_->setObjectName(QStringLiteral("mRecentFiles"));
        recentMenu_->menuAction()->setObjectName(QStringLiteral("mRecentFiles"));
        // Puts the submenu directly above the "mDeleteFile" item, which the layout must have
        // created by now.
        file->insertMenu(actions_.value(QStringLiteral("mDeleteFile")), recentMenu_);
        connect(recentMenu_, &QMenu::aboutToShow, this, &TMainForm::RebuildRecentMenu);
    }
    // Needs the "Window1" row of the layout: connect() below requires a real menu.
    windowMenu_ = menus.value(QStringLiteral("Window1"));
    connect(windowMenu_, &QMenu::aboutToShow, this, &TMainForm::RebuildWindowList);
    // Both calls come after the items exist. BindCommands can also add buttons to the second tool
    // row, so the compare controls are bound once the set of buttons is complete.
    BindCommands();
    BindCompareControls(*this);
}

// Connects each command to its menu item and tool buttons, and records it under the names of its
// panel buttons. It must run once: a second pass would connect the same signals again and a single
// click would run the command twice.
void TMainForm::BindCommands()
{
    for (const Command& command : commands_) {
        // The lambdas outlive the loop, so they capture this pointer by value. It stays good as
        // long as commands_ keeps its elements in place.
        const Command* c = &command;
        // Without a handler nothing is bound, not even the panel names, so the commands Run
        // receives from here have one to call.
        if (!c->handler) continue;
        if (QAction* a = actions_.value(Latin(c->name))) {
            if (c->hint) {
                a->setStatusTip(CommandText(c->hint));
                a->setToolTip(CommandText(c->hint));
            }
            connect(a, &QAction::triggered, this, [this, c, a] { Run(c, a); });
            // Collects the names of the items and buttons that have a command behind them.
            bound_.insert(a->objectName());
        }
        for (const char* name : c->tools) {
            QAbstractButton* b = toolButtons_.value(Latin(name));
            if (!b) { // a button the rows do not have yet: at the end of the second row
                b = MakeToolButton(ToolPanel, Latin(name), Latin(c->caption ? c->caption : name));
                // Remembered here and placed by the layout at the end of this method. Until then
                // the button has no proper position.
                toolExtra_.push_back(b);
            }
            // The command's hint replaces the tip the button was made with. Run takes account of
            // this and does not use such a tip as the command's caption.
            if (c->hint) {
                b->setToolTip(CommandText(c->hint));
                b->setStatusTip(CommandText(c->hint));
            }
            // If two commands list the same button, both are connected and both run on a click.
            // The panel names below behave differently: there the later command replaces the
            // earlier one.
            connect(b, &QAbstractButton::clicked, this, [this, c, b] { Run(c, b); });
            bound_.insert(b->objectName());
        }
        // No connection is made here: PanelClick and PanelRightPress look the command up when a
        // button is pressed, so the panel itself need not exist yet.
        for (const char* name : c->panel) panelCommands_.insert(Latin(name), c);
        for (const char* name : c->panelRight) panelRightCommands_.insert(Latin(name), c);
    }
    // The buttons just made for rows the lists do not name take their places after the others.
    if (!toolExtra_.empty()) LayoutRow(ToolbarRow::Second);
}

// Runs each time the menu is about to open, so windows opened, closed or renamed since are shown
// correctly. It takes out the entries it added itself, kept in windowList_, and leaves the menu's
// fixed commands alone.
void TMainForm::RebuildWindowList()
{
    // The window menu lists the open image windows after its four commands; the active one checked.
    for (QAction* a : windowList_) {
        windowMenu_->removeAction(a);
        // removeAction() only detaches the action, so it must be deleted as well. Deleting it
        // later avoids destroying it while one of its signals is still being handled.
        a->deleteLater();
    }
    windowList_.clear();
    const QList<TMDIChild*> children = Children();
    // With no picture open the separator is left out too.
    if (children.isEmpty()) return;
    windowList_.push_back(windowMenu_->addSeparator());
    int number = 1;
    for (TMDIChild* child : children) {
        // The first window reads "&1" and its caption, which makes the digit its access key. The
        // caption is filled in last, so a "%1" within it is not replaced.
        QAction* a = windowMenu_->addAction(QStringLiteral("&%1 %2").arg(number++).arg(child->Caption()));
        a->setCheckable(true);
        a->setChecked(child == ActiveChild());
        connect(a, &QAction::triggered, this, [this, child] {
            // The window may have closed since the list was built. Only the pointer's value is
            // compared against the open windows before it is used.
            if (Children().contains(child)) MDIClient->setActiveSubWindow(child);
        });
        windowList_.push_back(a);
    }
}

// The common way to a command for menu items, tool buttons and panel buttons: it finds a caption,
// waits for pictures where needed and calls the handler. The sender may be nullptr, as in
// PanelRightPress, and is passed on unchanged.
void TMainForm::Run(const Command* command, QObject* sender)
{
    // The menu item's text, else the row's own caption, else its button's tip (not a hint on
    // why it may be greyed).
    QString caption;
    // The first text that is not empty wins. "SpeedButton16" has no menu item and no caption, so
    // it goes on to the tip of its button.
    if (QAction* a = actions_.value(Latin(command->name))) caption = a->text();
    if (caption.isEmpty() && command->caption) caption = CommandText(command->caption);
    if (caption.isEmpty() && !command->tools.empty() && !command->hint)
        if (QAbstractButton* b = toolButtons_.value(Latin(command->tools.front()))) caption = b->toolTip();
    // A picture still decoding in the background is waited for: every command that reads one
    // sees it whole. Zooming, the windows and opening others go on meanwhile.
    if (WaitsForPictures(command->name) && !FinishPendingOpens()) return;
    // Needs a name: an unnamed temporary would end at this semicolon, whereas this object lasts
    // until the handler has returned. It is made after the wait, so a command given up there is
    // not announced as running.
    RunningCommandScope naming(PlainCommandCaption(caption));
    command->handler(*this, sender);
}

// Serves the whole panel and tells the buttons apart by object name.
void TMainForm::PanelClick(QObject* sender)
{
    const QString name = sender->objectName();
    // With no picture open, just opening a file ("Image29") and "Image3" go on; the other buttons
    // would have nothing to work on.
    if (!ActiveChild() && name != QLatin1String("Image29") && name != QLatin1String("Image3")) return;
    // Lives until the method returns, so it covers the whole command, including any dialog the
    // handler runs. Clicks turned away above do not create it.
    PanelDisabledScope busy(this);
    // A button whose name no command lists has no entry here, and the click ends without effect.
    if (const Command* command = panelCommands_.value(name)) Run(command, sender);
}

// The right button has its own hash, filled from panelRight, so a button can have a left command,
// a right one, both or neither. Unlike PanelClick it makes no exception for a missing picture.
void TMainForm::PanelRightPress(QObject* sender)
{
    TMDIChild* child = ActiveChild();
    const Command* command = panelRightCommands_.value(sender->objectName());
    if (!child || !command) return;
    PanelDisabledScope busy(this);
    // The full tool window, not the quick step: no panel button is passed as the sender.
    Run(command, nullptr);
    // Asked for again and not taken from child: the command may have closed that window or brought
    // another to the front, and the old pointer might no longer be valid.
    if (TMDIChild* active = ActiveChild()) {
        active->RefreshImageInfo();
        FitImageWindow(active);
    }
}
