#include "services/toolbar_layout.h"

#include <numeric>
#include <string>

#include "services/dialog_memory.h"
#include "services/settings_store.h"

namespace {

constexpr ToolbarEntry kSpeed[] = {
    {"SpeedButton1", "イメージブラウザのＯＮ／ＯＦＦ", 1, 1, 1},
    {"SpeedButton12", "新規画像作成（色付台紙）", 1, 1, 0},
    {"SpeedButton13", "新規文字画像作成", 1, 0, 0},
    {"OpenBtn", "画像ファイルを開く", 1, 1, 1},
    {"SpeedButton18", "画像ファイルから読込直し", 1, 0, 0},
    {"bClose", "画像を閉じる", 1, 0, 0},
    {"SaveBtn", "ファイルへ上書保存", 1, 1, 1},
    {"SpeedButton19", "名前を付けてファイル保存", 1, 0, 0},
    {"SpeedButton47", "TWAIN 機器の選択", 0, 0, 0},
    {"SpeedButton10", "TWAIN からの単一画像の入力", 0, 0, 0},
    {"SpeedButton48", "TWAIN からの複数画像一括入力", 0, 0, 0},
    {"tb31", "印刷", 1, 1, 0},
    {"CutBtn", "切取ってクリップボードへ", 1, 1, 1},
    {"CopyBtn", "クリップボードへコピー", 1, 1, 1},
    {"PasteBtn", "新規画像として貼り付け", 1, 1, 1},
    {"sbGousei", "合成貼り付け", 1, 1, 1},
    {"SpeedButton21", "クリップボードをクリヤ", 0, 0, 0},
    {"sUndo", "元に戻す", 1, 1, 1},
    {"SpeedButton20", "「元に戻す」バッファをクリヤ", 0, 0, 0},
    {"sbZoomIn", "ズームイン", 1, 1, 1},
    {"sbZoomOut", "ズームアウト", 1, 1, 1},
    {"SpeedButton16", "前の画像を表示", 1, 1, 0},
    {"SpeedButton17", "次の画像を表示", 1, 1, 0},
    {"sbFull", "全画面表示", 1, 1, 1},
    {"bPreviewArea", "プレビュー領域指定", 1, 1, 1},
    {"sbAuto1", "輝度・コントラスト自動補正", 1, 1, 1},
    {"sbAuto2", "輝度・コントラスト・カラーバランス自動補正", 1, 1, 1},
    {"tb17", "ノイズ取り名人１", 1, 1, 0},
    {"SpeedButton27", "ノイズ取り名人２", 1, 1, 0},
    {"sbGamma", "ガンマ補正（バリエーション）", 1, 1, 1},
    {"SpeedButton33", "ガンマ補正（トラックバー調整）", 0, 0, 0},
    {"sbYUV", "色調整（バリエーション）", 1, 1, 1},
    {"SpeedButton28", "色調整（RGB)", 0, 0, 0},
    {"SpeedButton29", "色調整（UYV)", 0, 0, 0},
    {"SpeedButton5", "輝度調整（バリエーション）", 1, 1, 1},
    {"SpeedButton30", "輝度調整（トラックバー調整）", 0, 0, 0},
    {"SpeedButton6", "コントラスト調整（バリエーション）", 1, 1, 1},
    {"SpeedButton31", "コントラスト調整（トラックバー調整）", 0, 0, 0},
    {"SpeedButton7", "彩度調整（バリエーション）", 1, 1, 1},
    {"SpeedButton32", "彩度調整（トラックバー調整）", 0, 0, 0},
    {"sbHistFunc", "ヒストグラムによる明るさ調整", 1, 1, 1},
    {"sbHist", "ヒストグラムの表示", 0, 0, 0},
    {"SpeedButton2", "通常法による拡大縮小", 1, 1, 1},
    {"SpeedButton3", "高画質縮小", 1, 1, 1},
    {"SpeedButton4", "高画質拡大", 1, 1, 1},
    {"SpeedButton25", "切取り", 1, 0, 0},
    {"SpeedButton8", "ソフト化", 1, 0, 0},
    {"SpeedButton9", "シャープ化", 1, 0, 0},
    {"tb16", "ノイズ除去（メディアンフィルター）", 1, 0, 0},
    {"SpeedButton14", "文字入れ", 1, 1, 1},
    {"sbGuide", "ガイダンス画面へ", 1, 1, 0},
    {"sbTool", "２行目のツールバー表示ＯＮ／ＦＦ", 0, 0, 0},
    {"btnSai", "絵画・イラスト作成", 1, 1, 1},
};

constexpr ToolbarEntry kSecond[] = {
    {"tb01", "反時計周りに９０度回転", 1, 1, 1},
    {"tb02", "時計周りに９０度回転", 1, 1, 1},
    {"tb03", "１８０度回転", 1, 1, 1},
    {"tb04", "左右反転", 1, 1, 1},
    {"tb05", "上下反転", 1, 1, 1},
    {"SpeedButton24", "任意角度の回転", 1, 1, 1},
    {"tb06", "ガンマを下げる", 1, 1, 1},
    {"tb07", "ガンマを上げる", 1, 1, 1},
    {"tb08", "輝度を下げる", 1, 1, 1},
    {"tb09", "輝度を上げる", 1, 1, 1},
    {"tb10", "コントラストを下げる", 1, 1, 1},
    {"tb11", "コントラストを上げる", 1, 1, 1},
    {"tb12", "彩度を下げる", 1, 1, 1},
    {"tb13", "彩度を上げる", 1, 1, 1},
    {"SpeedButton34", "減色処理", 1, 0, 0},
    {"SpeedButton35", "パレット色数を増やす", 1, 0, 0},
    {"tb14", "フルカラーへ変換", 1, 1, 1},
    {"tb15", "２５６色へ変換", 1, 1, 0},
    {"SpeedButton22", "モノクロ画像へ", 1, 0, 0},
    {"SpeedButton26", "セピア色画像へ", 1, 0, 0},
    {"SpeedButton23", "色反転", 0, 0, 0},
    {"tb32", "色相の変更", 1, 1, 1},
    {"tb18", "ソフトスポット", 1, 1, 1},
    {"tb19", "ホワイトスポット", 1, 1, 0},
    {"SpeedButton36", "ダストスポット", 0, 0, 0},
    {"tb20", "照明効果", 1, 1, 1},
    {"tb21", "特定色の強調", 1, 1, 0},
    {"SpeedButton37", "ノイズ付与", 0, 0, 0},
    {"tb22", "半透明矩形枠", 1, 1, 1},
    {"tb23", "半透明楕円枠", 1, 1, 0},
    {"tb24", "フェイドアウト枠", 1, 1, 0},
    {"tb25", "立体枠", 1, 1, 0},
    {"SpeedButton38", "波型枠", 1, 1, 0},
    {"SpeedButton39", "テクスチャー効果", 0, 0, 0},
    {"tb26", "テクスチャー効果（布調）", 1, 1, 1},
    {"tb27", "テクスチャー効果（絹目調）", 1, 1, 1},
    {"SpeedButton40", "モザイク", 0, 0, 0},
    {"SpeedButton41", "エンボス", 0, 0, 0},
    {"SpeedButton42", "輪郭抽出１", 0, 0, 0},
    {"SpeedButton43", "輪郭抽出２", 0, 0, 0},
    {"SpeedButton44", "波紋調", 1, 0, 0},
    {"SpeedButton45", "渦巻き", 1, 0, 0},
    {"SpeedButton46", "透かしガラス調", 1, 0, 0},
    {"tb28", "壁紙（中央）へ保存", 1, 1, 1},
    {"tb29", "壁紙（タイル）へ保存", 1, 1, 1},
    {"tb30", "壁紙を読込む", 1, 1, 1},
    {"SpeedButton49", "外枠の作成", 1, 0, 0},
};

const std::vector<int>& SpeedOrder()
{
    static const std::vector<int> order = [] {
        std::vector<int> o(50);
        std::iota(o.begin(), o.end(), 0);
        o.insert(o.end(), {52, 50, 51});
        return o;
    }();
    return order;
}

const std::vector<int>& SecondOrder()
{
    static const std::vector<int> order = [] {
        std::vector<int> o = {0, 1, 2, 3, 4, 5, 46};
        for (int i = 6; i <= 45; ++i) o.push_back(i);
        return o;
    }();
    return order;
}

const char* MemoryName(ToolbarRow row)
{
    return row == ToolbarRow::Speed ? "ToolBar1" : "ToolBar2";
}

} // namespace

std::span<const ToolbarEntry> ToolbarEntries(ToolbarRow row)
{
    if (row == ToolbarRow::Speed) return kSpeed;
    return kSecond;
}

std::span<const int> ToolbarDisplayOrder(ToolbarRow row)
{
    return row == ToolbarRow::Speed ? SpeedOrder() : SecondOrder();
}

std::vector<int> ToolbarPresetFlags(ToolbarRow row, ToolbarPreset preset)
{
    std::vector<int> flags;
    for (const ToolbarEntry& e : ToolbarEntries(row)) {
        const bool on = preset == ToolbarPreset::P1024 ? e.preset1024 : preset == ToolbarPreset::P800 ? e.preset800 : e.preset640;
        flags.push_back(on ? 1 : 0);
    }
    return flags;
}

std::vector<int> LoadToolbarFlags(ToolbarRow row)
{
    const std::string stored = PeekSetting(MemoryName(row), "Dialogs");
    const std::size_t count = ToolbarEntries(row).size();
    std::vector<int> flags;
    std::size_t start = 0;
    while (!stored.empty() && start <= stored.size()) {
        const std::size_t comma = stored.find(',', start);
        const std::string item = stored.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        int value = 0;
        if (!TryParseDecimal(item, value)) return ToolbarPresetFlags(row, ToolbarPreset::P1024);
        flags.push_back(ClampSetting(value, 0, 1));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (flags.size() != count) return ToolbarPresetFlags(row, ToolbarPreset::P1024);
    return flags;
}

void SaveToolbarFlags(ToolbarRow row, std::span<const int> flags)
{
    CResumeDialog memory;
    for (int flag : flags) memory.AddInt(flag != 0 ? 1 : 0);
    memory.Save(MemoryName(row));
}

std::vector<int> ToolbarPositions(ToolbarRow row, std::span<const int> flags, int buttonWidth)
{
    std::vector<int> left(ToolbarEntries(row).size(), -1);
    int x = 0;
    for (int index : ToolbarDisplayOrder(row)) {
        if (static_cast<std::size_t>(index) >= flags.size() || flags[static_cast<std::size_t>(index)] == 0) continue;
        left[static_cast<std::size_t>(index)] = x;
        x += buttonWidth;
    }
    return left;
}
