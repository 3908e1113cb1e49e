/*
 * Keeps two fixed tables of toolbar buttons and works out from them which buttons show and where
 * each one stands. An entry's index in its table is the key to everything else: preset flags,
 * stored flags and positions are lists in table order, while the display order is a separate list
 * of those same indexes. Flags come from a preset or from the dialog memory, and ToolbarPositions
 * then walks the display order to turn them into left edges. Apart from the settings store nothing
 * here changes after it is built.
 */
#include "services/toolbar_layout.h"
#include "base/translate_noop.h"

#include <numeric>
#include <string>

#include "services/dialog_memory.h"
#include "services/settings_store.h"

namespace {

// The three numbers are the flags for the 1024, 800 and 640 presets, in that order, so
// SpeedButton12 with 1, 1, 0 is hidden only in the 640 one. Saved flags carry no button names, so
// moving an entry would hand a user's stored choice to another button, and adding or removing one
// makes LoadToolbarFlags reject the stored list. The macro only marks the text for extraction
// under the context "toolbar_layout"; the table holds the source text, and translation has to
// happen where it is shown.
constexpr ToolbarEntry kSpeed[] = {
    {"SpeedButton1", QT_TRANSLATE_NOOP("toolbar_layout", "イメージブラウザのＯＮ／ＯＦＦ"), 1, 1, 1},
    {"SpeedButton12", QT_TRANSLATE_NOOP("toolbar_layout", "新規画像作成（色付台紙）"), 1, 1, 0},
    {"SpeedButton13", QT_TRANSLATE_NOOP("toolbar_layout", "新規文字画像作成"), 1, 0, 0},
    {"OpenBtn", QT_TRANSLATE_NOOP("toolbar_layout", "画像ファイルを開く"), 1, 1, 1},
    {"SpeedButton18", QT_TRANSLATE_NOOP("toolbar_layout", "画像ファイルから読込直し"), 1, 0, 0},
    {"bClose", QT_TRANSLATE_NOOP("toolbar_layout", "画像を閉じる"), 1, 0, 0},
    {"SaveBtn", QT_TRANSLATE_NOOP("toolbar_layout", "ファイルへ上書保存"), 1, 1, 1},
    {"SpeedButton19", QT_TRANSLATE_NOOP("toolbar_layout", "名前を付けてファイル保存"), 1, 0, 0},
    {"SpeedButton47", QT_TRANSLATE_NOOP("toolbar_layout", "TWAIN 機器の選択"), 0, 0, 0},
    {"SpeedButton10", QT_TRANSLATE_NOOP("toolbar_layout", "TWAIN からの単一画像の入力"), 0, 0, 0},
    {"SpeedButton48", QT_TRANSLATE_NOOP("toolbar_layout", "TWAIN からの複数画像一括入力"), 0, 0, 0},
    {"tb31", QT_TRANSLATE_NOOP("toolbar_layout", "印刷"), 1, 1, 0},
    {"CutBtn", QT_TRANSLATE_NOOP("toolbar_layout", "切取ってクリップボードへ"), 1, 1, 1},
    {"CopyBtn", QT_TRANSLATE_NOOP("toolbar_layout", "クリップボードへコピー"), 1, 1, 1},
    {"PasteBtn", QT_TRANSLATE_NOOP("toolbar_layout", "新規画像として貼り付け"), 1, 1, 1},
    {"sbGousei", QT_TRANSLATE_NOOP("toolbar_layout", "合成貼り付け"), 1, 1, 1},
    {"SpeedButton21", QT_TRANSLATE_NOOP("toolbar_layout", "クリップボードをクリヤ"), 0, 0, 0},
    {"sUndo", QT_TRANSLATE_NOOP("toolbar_layout", "元に戻す"), 1, 1, 1},
    {"SpeedButton20", QT_TRANSLATE_NOOP("toolbar_layout", "「元に戻す」バッファをクリヤ"), 0, 0, 0},
    {"sbZoomIn", QT_TRANSLATE_NOOP("toolbar_layout", "ズームイン"), 1, 1, 1},
    {"sbZoomOut", QT_TRANSLATE_NOOP("toolbar_layout", "ズームアウト"), 1, 1, 1},
    {"SpeedButton16", QT_TRANSLATE_NOOP("toolbar_layout", "前の画像を表示"), 1, 1, 0},
    {"SpeedButton17", QT_TRANSLATE_NOOP("toolbar_layout", "次の画像を表示"), 1, 1, 0},
    {"sbFull", QT_TRANSLATE_NOOP("toolbar_layout", "全画面表示"), 1, 1, 1},
    {"bPreviewArea", QT_TRANSLATE_NOOP("toolbar_layout", "プレビュー領域指定"), 1, 1, 1},
    {"sbAuto1", QT_TRANSLATE_NOOP("toolbar_layout", "輝度・コントラスト自動補正"), 1, 1, 1},
    {"sbAuto2", QT_TRANSLATE_NOOP("toolbar_layout", "輝度・コントラスト・カラーバランス自動補正"), 1, 1, 1},
    {"tb17", QT_TRANSLATE_NOOP("toolbar_layout", "ノイズ取り名人１"), 1, 1, 0},
    {"SpeedButton27", QT_TRANSLATE_NOOP("toolbar_layout", "ノイズ取り名人２"), 1, 1, 0},
    {"sbGamma", QT_TRANSLATE_NOOP("toolbar_layout", "ガンマ補正（バリエーション）"), 1, 1, 1},
    {"SpeedButton33", QT_TRANSLATE_NOOP("toolbar_layout", "ガンマ補正（トラックバー調整）"), 0, 0, 0},
    {"sbYUV", QT_TRANSLATE_NOOP("toolbar_layout", "色調整（バリエーション）"), 1, 1, 1},
    {"SpeedButton28", QT_TRANSLATE_NOOP("toolbar_layout", "色調整（RGB)"), 0, 0, 0},
    {"SpeedButton29", QT_TRANSLATE_NOOP("toolbar_layout", "色調整（UYV)"), 0, 0, 0},
    {"SpeedButton5", QT_TRANSLATE_NOOP("toolbar_layout", "輝度調整（バリエーション）"), 1, 1, 1},
    {"SpeedButton30", QT_TRANSLATE_NOOP("toolbar_layout", "輝度調整（トラックバー調整）"), 0, 0, 0},
    {"SpeedButton6", QT_TRANSLATE_NOOP("toolbar_layout", "コントラスト調整（バリエーション）"), 1, 1, 1},
    {"SpeedButton31", QT_TRANSLATE_NOOP("toolbar_layout", "コントラスト調整（トラックバー調整）"), 0, 0, 0},
    {"SpeedButton7", QT_TRANSLATE_NOOP("toolbar_layout", "彩度調整（バリエーション）"), 1, 1, 1},
    {"SpeedButton32", QT_TRANSLATE_NOOP("toolbar_layout", "彩度調整（トラックバー調整）"), 0, 0, 0},
    {"sbHistFunc", QT_TRANSLATE_NOOP("toolbar_layout", "ヒストグラムによる明るさ調整"), 1, 1, 1},
    {"sbHist", QT_TRANSLATE_NOOP("toolbar_layout", "ヒストグラムの表示"), 0, 0, 0},
    {"SpeedButton2", QT_TRANSLATE_NOOP("toolbar_layout", "通常法による拡大縮小"), 1, 1, 1},
    {"SpeedButton3", QT_TRANSLATE_NOOP("toolbar_layout", "高画質縮小"), 1, 1, 1},
    {"SpeedButton4", QT_TRANSLATE_NOOP("toolbar_layout", "高画質拡大"), 1, 1, 1},
    {"SpeedButton25", QT_TRANSLATE_NOOP("toolbar_layout", "切取り"), 1, 0, 0},
    {"SpeedButton8", QT_TRANSLATE_NOOP("toolbar_layout", "ソフト化"), 1, 0, 0},
    {"SpeedButton9", QT_TRANSLATE_NOOP("toolbar_layout", "シャープ化"), 1, 0, 0},
    {"tb16", QT_TRANSLATE_NOOP("toolbar_layout", "ノイズ除去（メディアンフィルター）"), 1, 0, 0},
    {"SpeedButton14", QT_TRANSLATE_NOOP("toolbar_layout", "文字入れ"), 1, 1, 1},
    {"sbGuide", QT_TRANSLATE_NOOP("toolbar_layout", "ガイダンス画面へ"), 1, 1, 0},
    {"sbTool", QT_TRANSLATE_NOOP("toolbar_layout", "２行目のツールバー表示ＯＮ／ＦＦ"), 0, 0, 0},
    {"btnSai", QT_TRANSLATE_NOOP("toolbar_layout", "絵画・イラスト作成"), 1, 1, 1},
};

// The same rules as for kSpeed hold here. The last entry, SpeedButton49 at index 46, does not
// stand last on screen: SecondOrder moves it forward, so its place in the table says nothing about
// its place in the row.
constexpr ToolbarEntry kSecond[] = {
    {"tb01", QT_TRANSLATE_NOOP("toolbar_layout", "反時計周りに９０度回転"), 1, 1, 1},
    {"tb02", QT_TRANSLATE_NOOP("toolbar_layout", "時計周りに９０度回転"), 1, 1, 1},
    {"tb03", QT_TRANSLATE_NOOP("toolbar_layout", "１８０度回転"), 1, 1, 1},
    {"tb04", QT_TRANSLATE_NOOP("toolbar_layout", "左右反転"), 1, 1, 1},
    {"tb05", QT_TRANSLATE_NOOP("toolbar_layout", "上下反転"), 1, 1, 1},
    {"SpeedButton24", QT_TRANSLATE_NOOP("toolbar_layout", "任意角度の回転"), 1, 1, 1},
    {"tb06", QT_TRANSLATE_NOOP("toolbar_layout", "ガンマを下げる"), 1, 1, 1},
    {"tb07", QT_TRANSLATE_NOOP("toolbar_layout", "ガンマを上げる"), 1, 1, 1},
    {"tb08", QT_TRANSLATE_NOOP("toolbar_layout", "輝度を下げる"), 1, 1, 1},
    {"tb09", QT_TRANSLATE_NOOP("toolbar_layout", "輝度を上げる"), 1, 1, 1},
    {"tb10", QT_TRANSLATE_NOOP("toolbar_layout", "コントラストを下げる"), 1, 1, 1},
    {"tb11", QT_TRANSLATE_NOOP("toolbar_layout", "コントラストを上げる"), 1, 1, 1},
    {"tb12", QT_TRANSLATE_NOOP("toolbar_layout", "彩度を下げる"), 1, 1, 1},
    {"tb13", QT_TRANSLATE_NOOP("toolbar_layout", "彩度を上げる"), 1, 1, 1},
    {"SpeedButton34", QT_TRANSLATE_NOOP("toolbar_layout", "減色処理"), 1, 0, 0},
    {"SpeedButton35", QT_TRANSLATE_NOOP("toolbar_layout", "パレット色数を増やす"), 1, 0, 0},
    {"tb14", QT_TRANSLATE_NOOP("toolbar_layout", "フルカラーへ変換"), 1, 1, 1},
    {"tb15", QT_TRANSLATE_NOOP("toolbar_layout", "２５６色へ変換"), 1, 1, 0},
    {"SpeedButton22", QT_TRANSLATE_NOOP("toolbar_layout", "モノクロ画像へ"), 1, 0, 0},
    {"SpeedButton26", QT_TRANSLATE_NOOP("toolbar_layout", "セピア色画像へ"), 1, 0, 0},
    {"SpeedButton23", QT_TRANSLATE_NOOP("toolbar_layout", "色反転"), 0, 0, 0},
    {"tb32", QT_TRANSLATE_NOOP("toolbar_layout", "色相の変更"), 1, 1, 1},
    {"tb18", QT_TRANSLATE_NOOP("toolbar_layout", "ソフトスポット"), 1, 1, 1},
    {"tb19", QT_TRANSLATE_NOOP("toolbar_layout", "ホワイトスポット"), 1, 1, 0},
    {"SpeedButton36", QT_TRANSLATE_NOOP("toolbar_layout", "ダストスポット"), 0, 0, 0},
    {"tb20", QT_TRANSLATE_NOOP("toolbar_layout", "照明効果"), 1, 1, 1},
    {"tb21", QT_TRANSLATE_NOOP("toolbar_layout", "特定色の強調"), 1, 1, 0},
    {"SpeedButton37", QT_TRANSLATE_NOOP("toolbar_layout", "ノイズ付与"), 0, 0, 0},
    {"tb22", QT_TRANSLATE_NOOP("toolbar_layout", "半透明矩形枠"), 1, 1, 1},
    {"tb23", QT_TRANSLATE_NOOP("toolbar_layout", "半透明楕円枠"), 1, 1, 0},
    {"tb24", QT_TRANSLATE_NOOP("toolbar_layout", "フェイドアウト枠"), 1, 1, 0},
    {"tb25", QT_TRANSLATE_NOOP("toolbar_layout", "立体枠"), 1, 1, 0},
    {"SpeedButton38", QT_TRANSLATE_NOOP("toolbar_layout", "波型枠"), 1, 1, 0},
    {"SpeedButton39", QT_TRANSLATE_NOOP("toolbar_layout", "テクスチャー効果"), 0, 0, 0},
    {"tb26", QT_TRANSLATE_NOOP("toolbar_layout", "テクスチャー効果（布調）"), 1, 1, 1},
    {"tb27", QT_TRANSLATE_NOOP("toolbar_layout", "テクスチャー効果（絹目調）"), 1, 1, 1},
    {"SpeedButton40", QT_TRANSLATE_NOOP("toolbar_layout", "モザイク"), 0, 0, 0},
    {"SpeedButton41", QT_TRANSLATE_NOOP("toolbar_layout", "エンボス"), 0, 0, 0},
    {"SpeedButton42", QT_TRANSLATE_NOOP("toolbar_layout", "輪郭抽出１"), 0, 0, 0},
    {"SpeedButton43", QT_TRANSLATE_NOOP("toolbar_layout", "輪郭抽出２"), 0, 0, 0},
    {"SpeedButton44", QT_TRANSLATE_NOOP("toolbar_layout", "波紋調"), 1, 0, 0},
    {"SpeedButton45", QT_TRANSLATE_NOOP("toolbar_layout", "渦巻き"), 1, 0, 0},
    {"SpeedButton46", QT_TRANSLATE_NOOP("toolbar_layout", "透かしガラス調"), 1, 0, 0},
    {"tb28", QT_TRANSLATE_NOOP("toolbar_layout", "壁紙（中央）へ保存"), 1, 1, 1},
    {"tb29", QT_TRANSLATE_NOOP("toolbar_layout", "壁紙（タイル）へ保存"), 1, 1, 1},
    {"tb30", QT_TRANSLATE_NOOP("toolbar_layout", "壁紙を読込む"), 1, 1, 1},
    {"SpeedButton49", QT_TRANSLATE_NOOP("toolbar_layout", "外枠の作成"), 1, 0, 0},
};

// Indexes 0 to 49 stand in table order, then 52 (btnSai) comes before 50 (sbGuide) and 51
// (sbTool). Each index of kSpeed must appear exactly once: one left out would never get a
// position, and one listed twice would take up two button widths.
const std::vector<int>& SpeedOrder()
{
    // Built on the first call and kept until the program ends, because ToolbarDisplayOrder hands
    // out a span over this storage.
    static const std::vector<int> order = [] {
        std::vector<int> o(50);
        std::iota(o.begin(), o.end(), 0);
        o.insert(o.end(), {52, 50, 51});
        return o;
    }();
    return order;
}

// Index 46 (SpeedButton49) is put straight after 5 (SpeedButton24), and 6 to 45 follow in table
// order, which makes 47 indexes in all. A new entry in kSecond has to be added here too, or its
// button stays without a position even when its flag is 1.
const std::vector<int>& SecondOrder()
{
    static const std::vector<int> order = [] {
        std::vector<int> o = {0, 1, 2, 3, 4, 5, 46};
        for (int i = 6; i <= 45; ++i) o.push_back(i);
        return o;
    }();
    return order;
}

// Loading and saving both take the name from here, so they cannot drift apart; changing a name
// abandons the flags users have already stored.
const char* MemoryName(ToolbarRow row)
{
    return row == ToolbarRow::Speed ? "ToolBar1" : "ToolBar2";
}

} // namespace

std::span<const ToolbarEntry> ToolbarEntries(ToolbarRow row)
{
    // Two returns are needed because the tables differ in length: in one conditional expression
    // both would decay to pointers and the span would lose its size.
    if (row == ToolbarRow::Speed) return kSpeed;
    return kSecond;
}

std::span<const int> ToolbarDisplayOrder(ToolbarRow row)
{
    // Both functions return references to static vectors, so the span stays valid after the
    // return. If either returned by value, the span would point into a destroyed temporary.
    return row == ToolbarRow::Speed ? SpeedOrder() : SecondOrder();
}

std::vector<int> ToolbarPresetFlags(ToolbarRow row, ToolbarPreset preset)
{
    std::vector<int> flags;
    for (const ToolbarEntry& e : ToolbarEntries(row)) {
        // A preset that is neither P1024 nor P800 falls through to the 640 column.
        const bool on = preset == ToolbarPreset::P1024  ? e.preset1024
                        : preset == ToolbarPreset::P800 ? e.preset800
                                                        : e.preset640;
        flags.push_back(on ? 1 : 0);
    }
    return flags;
}

// The stored text is read as numbers separated by commas, in table order. The result always has
// one flag per entry, so callers can index it by entry without checking; a damaged list is dropped
// whole and never mixed with preset values.
std::vector<int> LoadToolbarFlags(ToolbarRow row)
{
    const std::string stored = PeekSetting(MemoryName(row), "Dialogs");
    const std::size_t count = ToolbarEntries(row).size();
    std::vector<int> flags;
    std::size_t start = 0;
    // With nothing stored the loop is skipped, and the count check below then picks the preset.
    // Using <= lets a trailing comma yield one last empty item, which goes through the parser like
    // the others.
    while (!stored.empty() && start <= stored.size()) {
        const std::size_t comma = stored.find(',', start);
        const std::string item = stored.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        int value = 0;
        if (!TryParseDecimal(item, value)) return ToolbarPresetFlags(row, ToolbarPreset::P1024);
        flags.push_back(ClampSetting(value, 0, 1));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // This also catches a list saved when the table had another number of entries, since its flags
    // could no longer be matched to buttons.
    if (flags.size() != count) return ToolbarPresetFlags(row, ToolbarPreset::P1024);
    return flags;
}

// The flags must be in table order and cover the entire row. Their number is not checked here, and
// a list of another length would make the next load fall back to the preset.
void SaveToolbarFlags(ToolbarRow row, std::span<const int> flags)
{
    CResumeDialog memory;
    for (int flag : flags) memory.AddInt(flag != 0 ? 1 : 0);
    memory.Save(MemoryName(row));
}

// For example, with only entries 0, 50 and 52 of the speed row on and a width of 25, entry 0 gets
// 0, entry 52 gets 25 and entry 50 gets 50, because 52 stands before 50. The result is indexed by
// entry, not by place on screen.
std::vector<int> ToolbarPositions(ToolbarRow row, std::span<const int> flags, int buttonWidth)
{
    std::vector<int> left(ToolbarEntries(row).size(), -1);
    int x = 0;
    for (int index : ToolbarDisplayOrder(row)) {
        // An entry beyond the end of flags counts as hidden, so a short or empty list is accepted.
        // Hidden entries do not advance x, which closes the gap they would leave.
        if (static_cast<std::size_t>(index) >= flags.size() || flags[static_cast<std::size_t>(index)] == 0) continue;
        left[static_cast<std::size_t>(index)] = x;
        x += buttonWidth;
    }
    return left;
}
