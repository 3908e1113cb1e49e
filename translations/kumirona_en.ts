<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja_JP">
<context>
    <name>Commands</name>
    <message>
        <source>波紋(&amp;W)</source>
        <translation>&amp;Ripple…</translation>
    </message>
    <message>
        <source>渦巻(&amp;C)</source>
        <translation>S&amp;wirl…</translation>
    </message>
    <message>
        <source>透かしｶﾞﾗｽ(&amp;G)</source>
        <translation>Frosted &amp;Glass…</translation>
    </message>
    <message>
        <source>任意角度の回転(&amp;E)</source>
        <translation>Rotate by Angl&amp;e…</translation>
    </message>
    <message>
        <source>絵画・イラスト調画像の作成(&amp;S)</source>
        <translation>Painting and &amp;Sketch Styles…</translation>
    </message>
</context>
<context>
    <name>DistortForm</name>
    <message>
        <source>背景色</source>
        <translation>Fill</translation>
    </message>
    <message>
        <source>背景色指定</source>
        <translation>Color…</translation>
    </message>
    <message>
        <source>ＯＫ</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>Kit</name>
    <message>
        <source>メモリが不足しているため、処理できませんでした。画像は変更されていません。</source>
        <translation>There is not enough memory to do this. The picture has not been changed.</translation>
    </message>
    <message>
        <source>増色処理中</source>
        <translation>Converting to full color</translation>
    </message>
    <message>
        <source>画像処理実行中</source>
        <translation>Processing the picture</translation>
    </message>
    <message>
        <source>文字入れ中</source>
        <translation>Adding the text</translation>
    </message>
    <message>
        <source>画像合成中</source>
        <translation>Combining the pictures</translation>
    </message>
</context>
<context>
    <name>TBubble</name>
    <message>
        <source>吹き出しの挿入</source>
        <translation>Insert Speech Bubble</translation>
    </message>
    <message>
        <source>吹き出し画像読込中．．．</source>
        <translation>Loading speech bubbles…</translation>
    </message>
    <message>
        <source>吹き出し画像が存在しないので本機能はご利用いただけません</source>
        <translation>No speech bubble pictures are installed, so this feature is not available.</translation>
    </message>
    <message>
        <source>吹き出し挿入</source>
        <translation>Insert Speech Bubble</translation>
    </message>
    <message>
        <source>吹き出しが小さくなりすぎるため挿入できません。</source>
        <translation>The speech bubble would be too small to insert.</translation>
    </message>
</context>
<context>
    <name>TDateInForm</name>
    <message>
        <source>標準</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>日付入れ</source>
        <translation>Date Stamp</translation>
    </message>
    <message>
        <source>日付</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>変更</source>
        <translation>Change…</translation>
    </message>
    <message>
        <source>コメント</source>
        <translation>Comment</translation>
    </message>
    <message>
        <source>フォント</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>文字の大きさ</source>
        <translation>Text size</translation>
    </message>
    <message>
        <source>文字色</source>
        <translation>Text color</translation>
    </message>
    <message>
        <source>帯を入れる</source>
        <translation>Add a band behind the text</translation>
    </message>
    <message>
        <source>半透明にする</source>
        <translation>Make it translucent</translation>
    </message>
    <message>
        <source>撮影日は写真の Exif から取る</source>
        <translation>Use the Exif date</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>画像処理実行中</source>
        <translation>Processing the picture</translation>
    </message>
</context>
<context>
    <name>TDateSetForm</name>
    <message>
        <source>日付設定</source>
        <translation>Set Date</translation>
    </message>
    <message>
        <source>ＯＫ</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>TGlass</name>
    <message>
        <source>透かしガラスフィルタ</source>
        <translation>Frosted Glass</translation>
    </message>
    <message>
        <source>凹凸の深さ</source>
        <translation>Depth</translation>
    </message>
    <message>
        <source>凹凸の幅</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>方向</source>
        <translation>Direction</translation>
    </message>
    <message>
        <source>縦</source>
        <translation>Vertical</translation>
    </message>
    <message>
        <source>横</source>
        <translation>Horizontal</translation>
    </message>
    <message>
        <source>格子</source>
        <translation>Grid</translation>
    </message>
</context>
<context>
    <name>TGouseiForm</name>
    <message>
        <source>画像貼付</source>
        <translation>Paste Picture</translation>
    </message>
    <message>
        <source>位置合わせウィンドウ</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>全体表示</source>
        <translation>Fit in window</translation>
    </message>
    <message>
        <source>実寸表示</source>
        <translation>Actual size</translation>
    </message>
    <message>
        <source>中央に配置</source>
        <translation>Center</translation>
    </message>
    <message>
        <source>微調整</source>
        <translation>Nudge</translation>
    </message>
    <message>
        <source>画像合成方法</source>
        <translation>Blend mode</translation>
    </message>
    <message>
        <source>通常合成</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>元画像へ貼付画像を加算</source>
        <translation>Add pasted to original</translation>
    </message>
    <message>
        <source>貼付画像から元画像を減算</source>
        <translation>Subtract original from pasted</translation>
    </message>
    <message>
        <source>貼付画像を反転</source>
        <translation>Invert pasted picture</translation>
    </message>
    <message>
        <source>元画像を反転</source>
        <translation>Invert original picture</translation>
    </message>
    <message>
        <source>高輝度優先</source>
        <translation>Lighten</translation>
    </message>
    <message>
        <source>低輝度優先</source>
        <translation>Darken</translation>
    </message>
    <message>
        <source>ＡＮＤ</source>
        <translation>AND</translation>
    </message>
    <message>
        <source>ＯＲ</source>
        <translation>OR</translation>
    </message>
    <message>
        <source>ＸＯＲ</source>
        <translation>XOR</translation>
    </message>
    <message>
        <source>透明度</source>
        <translation>Transparency</translation>
    </message>
    <message>
        <source>背景の透明化</source>
        <translation>Transparent background</translation>
    </message>
    <message>
        <source>透明化しない</source>
        <translation>None</translation>
    </message>
    <message>
        <source>左下隅点の色を透明化</source>
        <translation>Make the bottom-left pixel&apos;s color transparent</translation>
    </message>
    <message>
        <source>文字入れアンチエイリアス対応</source>
        <translation>Smooth edges for pasted text</translation>
    </message>
    <message>
        <source>プレビュー</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>画像合成中</source>
        <translation>Combining the pictures</translation>
    </message>
</context>
<context>
    <name>TLetterForm</name>
    <message>
        <source>&lt;斜&gt;&lt;太&gt;</source>
        <translation>&lt;Italic&gt;&lt;Bold&gt;</translation>
    </message>
    <message>
        <source>&lt;太&gt;</source>
        <translation>&lt;Bold&gt;</translation>
    </message>
    <message>
        <source>&lt;斜&gt;</source>
        <translation>&lt;Italic&gt;</translation>
    </message>
    <message>
        <source>文字画像の生成</source>
        <translation>Create Text Picture</translation>
    </message>
    <message>
        <source>フォント指定</source>
        <translation>Font…</translation>
    </message>
    <message>
        <source>文字色指定</source>
        <translation>Text Color…</translation>
    </message>
    <message>
        <source>背景色指定</source>
        <translation>Background Color…</translation>
    </message>
    <message>
        <source>フォント</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>文字大</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>ポイント</source>
        <translation>points</translation>
    </message>
    <message>
        <source>効果</source>
        <translation>Style</translation>
    </message>
    <message>
        <source>文字色</source>
        <translation>Text color</translation>
    </message>
    <message>
        <source>背景色</source>
        <translation>Background color</translation>
    </message>
    <message>
        <source>余白部分</source>
        <translation>Margin</translation>
    </message>
    <message>
        <source>生成文字列</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>アンチエイリアス</source>
        <translation>Smooth edges</translation>
    </message>
    <message>
        <source>ＯＫ</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>TLetterInFormNew</name>
    <message>
        <source>標準</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>文字入れ</source>
        <translation>Add Text</translation>
    </message>
    <message>
        <source>■ 文字色変更</source>
        <translation>■ Text Color…</translation>
    </message>
    <message>
        <source>太字</source>
        <translation>Bold</translation>
    </message>
    <message>
        <source>斜体</source>
        <translation>Italic</translation>
    </message>
    <message>
        <source>半透明</source>
        <translation>Translucent</translation>
    </message>
    <message>
        <source>反転</source>
        <translation>Inverted</translation>
    </message>
    <message>
        <source>色付反転</source>
        <translation>Colored inverse</translation>
    </message>
    <message>
        <source>影付</source>
        <translation>Shadow</translation>
    </message>
    <message>
        <source>文字を画像に書き込む</source>
        <translation>Write the text into the picture</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>取り消す</source>
        <translation>Discard the text</translation>
    </message>
    <message>
        <source>文字入れ中</source>
        <translation>Adding the text</translation>
    </message>
</context>
<context>
    <name>TLiteningForm</name>
    <message>
        <source>照明効果</source>
        <translation>Lighting Effects</translation>
    </message>
    <message>
        <source>フェイドアウト枠</source>
        <translation>Fade-Out Frame</translation>
    </message>
    <message>
        <source>半透明枠</source>
        <translation>Translucent Frame</translation>
    </message>
    <message>
        <source>透明度</source>
        <translation>Transparency</translation>
    </message>
    <message>
        <source>波枠</source>
        <translation>Wavy Frame</translation>
    </message>
    <message>
        <source>波長</source>
        <translation>Wavelength</translation>
    </message>
    <message>
        <source>ダストスポット</source>
        <translation>Dust Spots</translation>
    </message>
    <message>
        <source>ソフトスポット</source>
        <translation>Soft Spots</translation>
    </message>
    <message>
        <source>ホワイトスポット</source>
        <translation>White Spots</translation>
    </message>
    <message>
        <source>ノイズ付加</source>
        <translation>Add Noise</translation>
    </message>
    <message>
        <source>テクスチャー</source>
        <translation>Texture</translation>
    </message>
    <message>
        <source>立体枠</source>
        <translation>3D Frame</translation>
    </message>
    <message>
        <source>効果の強さ</source>
        <translation>Strength</translation>
    </message>
    <message>
        <source>楕円枠</source>
        <translation>Oval Frame</translation>
    </message>
    <message>
        <source>照明の種類</source>
        <translation>Light type</translation>
    </message>
    <message>
        <source>ｽﾎﾟｯﾄﾗｲﾄ</source>
        <translation>Spotlight</translation>
    </message>
    <message>
        <source>回り込み</source>
        <translation>Wraparound</translation>
    </message>
    <message>
        <source>光源中心(X)</source>
        <translation>Light center (X)</translation>
    </message>
    <message>
        <source>光源中心(Y)</source>
        <translation>Light center (Y)</translation>
    </message>
    <message>
        <source>照射範囲</source>
        <translation>Spread</translation>
    </message>
    <message>
        <source>外枠の色指定</source>
        <translation>Frame Color…</translation>
    </message>
    <message>
        <source>外枠の幅</source>
        <translation>Frame width</translation>
    </message>
    <message>
        <source>スポット径</source>
        <translation>Spot size</translation>
    </message>
    <message>
        <source>フィルターの強さ</source>
        <translation>Filter strength</translation>
    </message>
    <message>
        <source>ﾉｲｽﾞ種類</source>
        <translation>Noise type</translation>
    </message>
    <message>
        <source>ﾗﾝﾀﾞﾑﾉｲｽﾞ</source>
        <translation>Random noise</translation>
    </message>
    <message>
        <source>輝度ﾉｲｽﾞ</source>
        <translation>Luminance noise</translation>
    </message>
    <message>
        <source>ﾎﾜｲﾄﾉｲｽﾞ</source>
        <translation>White noise</translation>
    </message>
    <message>
        <source>ﾌﾞﾗｯｸﾉｲｽﾞ</source>
        <translation>Black noise</translation>
    </message>
    <message>
        <source>ノイズの強さ</source>
        <translation>Noise strength</translation>
    </message>
    <message>
        <source>斜縞</source>
        <translation>Diagonal stripes</translation>
    </message>
    <message>
        <source>縦縞</source>
        <translation>Vertical stripes</translation>
    </message>
    <message>
        <source>横縞</source>
        <translation>Horizontal stripes</translation>
    </message>
    <message>
        <source>絹目調小</source>
        <translation>Silk, fine</translation>
    </message>
    <message>
        <source>絹目調大</source>
        <translation>Silk, coarse</translation>
    </message>
    <message>
        <source>布調斜縞</source>
        <translation>Canvas weave</translation>
    </message>
    <message>
        <source>テクスチャーの強さ</source>
        <translation>Texture strength</translation>
    </message>
</context>
<context>
    <name>TOptionForm</name>
    <message>
        <source>表示言語</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>自動</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>（次回の起動から）</source>
        <translation>(from the next start)</translation>
    </message>
</context>
<context>
    <name>TPicFrame</name>
    <message>
        <source>写真枠</source>
        <translation>Photo Frame</translation>
    </message>
    <message>
        <source>枠画像読込中．．．</source>
        <translation>Loading frames…</translation>
    </message>
    <message>
        <source>枠画像が存在しないので本機能はご利用いただけません</source>
        <translation>No frame pictures are installed, so this feature is not available.</translation>
    </message>
    <message>
        <source>写真枠作成</source>
        <translation>Photo Frame</translation>
    </message>
    <message>
        <source>写真枠が小さくなりすぎるため作成できません。</source>
        <translation>The frame would be too small to make.</translation>
    </message>
</context>
<context>
    <name>TPrintForm</name>
    <message>
        <source>画像印刷設定</source>
        <translation>Print Settings</translation>
    </message>
    <message>
        <source>ここで設定する項目はありません。</source>
        <translation>There is nothing to set here.</translation>
    </message>
    <message>
        <source>画像の大きさのみ指定可能です。</source>
        <translation>Only the size of the picture can be chosen.</translation>
    </message>
    <message>
        <source>画像のみ印刷</source>
        <translation>Picture only</translation>
    </message>
    <message>
        <source>標題</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>画像と標題</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>撮影日</source>
        <translation>Date taken</translation>
    </message>
    <message>
        <source>撮影者</source>
        <translation>Photographer</translation>
    </message>
    <message>
        <source>画像ファイル名</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>備考</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>画像と標題と各種情報</source>
        <translation>Title and details</translation>
    </message>
    <message>
        <source>画像と各種情報</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>撮影日は写真の Exif から取る</source>
        <translation>Use the shooting date from the photo&apos;s Exif data</translation>
    </message>
    <message>
        <source>印刷スタイル</source>
        <translation>Print style</translation>
    </message>
    <message>
        <source>画像の大きさを指定</source>
        <translation>Set the picture size</translation>
    </message>
    <message>
        <source>印刷解像度を指定</source>
        <translation>Set the print resolution</translation>
    </message>
    <message>
        <source>ｄｐｉ</source>
        <translation>dpi</translation>
    </message>
    <message>
        <source>ＯＫ</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>印刷できませんでした</source>
        <translation>The picture could not be printed.</translation>
    </message>
    <message>
        <source>印刷できませんでした（%1）</source>
        <translation>The picture could not be printed (%1).</translation>
    </message>
    <message>
        <source>撮影日 ： %1</source>
        <translation>Date taken: %1</translation>
    </message>
    <message>
        <source>撮影者 ： %1</source>
        <translation>Photographer: %1</translation>
    </message>
    <message>
        <source>画像ファイル名 ： %1</source>
        <translation>File name: %1</translation>
    </message>
    <message>
        <source>備考 ： %1</source>
        <translation>Notes: %1</translation>
    </message>
</context>
<context>
    <name>TRotateAngle</name>
    <message>
        <source>任意角度での回転</source>
        <translation>Rotate by Angle</translation>
    </message>
    <message>
        <source>回転角度</source>
        <translation>Angle</translation>
    </message>
    <message>
        <source>基準線</source>
        <translation>Guide lines</translation>
    </message>
</context>
<context>
    <name>TSaiForm</name>
    <message>
        <source>筆使い</source>
        <translation>Brushwork</translation>
    </message>
    <message>
        <source>正確</source>
        <translation>Precise</translation>
    </message>
    <message>
        <source>ラフ</source>
        <translation>Rough</translation>
    </message>
    <message>
        <source>色使い</source>
        <translation>Colors</translation>
    </message>
    <message>
        <source>写実的</source>
        <translation>Muted</translation>
    </message>
    <message>
        <source>ＰＯＰ風</source>
        <translation>Pop art</translation>
    </message>
    <message>
        <source>黒ベタの強さ</source>
        <translation>Black fill</translation>
    </message>
    <message>
        <source>薄く</source>
        <translation>Light</translation>
    </message>
    <message>
        <source>濃く</source>
        <translation>Heavy</translation>
    </message>
    <message>
        <source>凹凸</source>
        <translation>Relief</translation>
    </message>
    <message>
        <source>浅く</source>
        <translation>Shallow</translation>
    </message>
    <message>
        <source>深く</source>
        <translation>Deep</translation>
    </message>
    <message>
        <source>輪郭抽出</source>
        <translation>Outlines</translation>
    </message>
    <message>
        <source>細かい</source>
        <translation>Fine</translation>
    </message>
    <message>
        <source>荒い</source>
        <translation>Coarse</translation>
    </message>
    <message>
        <source>手法１</source>
        <translation>#1</translation>
    </message>
    <message>
        <source>輪郭線の描画ペン</source>
        <translation>Outline pen</translation>
    </message>
    <message>
        <source>手法２</source>
        <translation>#2</translation>
    </message>
    <message>
        <source>手法３</source>
        <translation>#3</translation>
    </message>
    <message>
        <source>手法４</source>
        <translation>#4</translation>
    </message>
    <message>
        <source>手法５</source>
        <translation>#5</translation>
    </message>
    <message>
        <source>手法６</source>
        <translation>#6</translation>
    </message>
    <message>
        <source>手法７</source>
        <translation>#7</translation>
    </message>
    <message>
        <source>手法８</source>
        <translation>#8</translation>
    </message>
    <message>
        <source>線画</source>
        <translation>Line Art</translation>
    </message>
    <message>
        <source>描画ペン</source>
        <translation>Pen</translation>
    </message>
    <message>
        <source>絵画・イラスト調画像作成</source>
        <translation>Painting and Sketch Styles</translation>
    </message>
    <message>
        <source>彩↓</source>
        <translation>S↓</translation>
    </message>
    <message>
        <source>彩↑</source>
        <translation>S↑</translation>
    </message>
    <message>
        <source>前の画像を前面化</source>
        <translation>Bring the previous picture to the front</translation>
    </message>
    <message>
        <source>次の画像を前面化</source>
        <translation>Bring the next picture to the front</translation>
    </message>
    <message>
        <source>縮小表示</source>
        <translation>Zoom out</translation>
    </message>
    <message>
        <source>拡大表示</source>
        <translation>Zoom in</translation>
    </message>
    <message>
        <source>画像を閉じる</source>
        <translation>Close the picture</translation>
    </message>
    <message>
        <source>ガンマ値を下げる</source>
        <translation>Lower the gamma</translation>
    </message>
    <message>
        <source>ガンマ値を上げる</source>
        <translation>Raise the gamma</translation>
    </message>
    <message>
        <source>彩度を下げる</source>
        <translation>Lower the saturation</translation>
    </message>
    <message>
        <source>彩度を上げる</source>
        <translation>Raise the saturation</translation>
    </message>
    <message>
        <source>終  了</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>作画条件設定</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>絵画的</source>
        <translation>Painterly</translation>
    </message>
    <message>
        <source>カラーペン</source>
        <translation>Color pen</translation>
    </message>
    <message>
        <source>黒ペン</source>
        <translation>Black pen</translation>
    </message>
    <message>
        <source>作画実行</source>
        <translation>Paint</translation>
    </message>
    <message>
        <source>「作画実行」のボタンをクリックすると、現在選択され</source>
        <translation>Click &quot;Paint&quot; to paint the selected picture</translation>
    </message>
    <message>
        <source>ている画像を基に上記条件で作画し、新しい画像と</source>
        <translation>with the settings above; the result opens</translation>
    </message>
    <message>
        <source>して表示されます。</source>
        <translation>as a new picture.</translation>
    </message>
    <message>
        <source>画像処理工程</source>
        <translation>Progress</translation>
    </message>
    <message numerus="yes">
        <source>全 %n 工程中  完了</source>
        <translation>
            <numerusform>Steps done out of %n:</numerusform>
            <numerusform>Steps done out of %n:</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TSotowaku</name>
    <message>
        <source>外枠作成</source>
        <translation>Add Border</translation>
    </message>
    <message>
        <source>上下左右に同じ幅の外枠を作成する</source>
        <translation>The same width on every side</translation>
    </message>
    <message>
        <source>外枠の幅</source>
        <translation>Border width</translation>
    </message>
    <message>
        <source>上下左右の外枠の幅を別々に指定する</source>
        <translation>A width for each side</translation>
    </message>
    <message>
        <source>上</source>
        <translation>Top</translation>
    </message>
    <message>
        <source>下</source>
        <translation>Bottom</translation>
    </message>
    <message>
        <source>左</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>右</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>外枠の色を指定</source>
        <translation>Border Color…</translation>
    </message>
    <message>
        <source>現在の画像の大きさ</source>
        <translation>Current size</translation>
    </message>
    <message>
        <source>横</source>
        <translation>W</translation>
    </message>
    <message>
        <source>縦</source>
        <translation>H</translation>
    </message>
    <message>
        <source>処理後の大きさ</source>
        <translation>New size</translation>
    </message>
    <message>
        <source>ＯＫ</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>ピクセル</source>
        <translation>pixels</translation>
    </message>
</context>
<context>
    <name>TUzu</name>
    <message>
        <source>渦巻フィルタ</source>
        <translation>Swirl</translation>
    </message>
    <message>
        <source>巻き加減</source>
        <translation>Amount</translation>
    </message>
    <message>
        <source>巻き方向</source>
        <translation>Direction</translation>
    </message>
    <message>
        <source>右巻き</source>
        <translation>Clockwise</translation>
    </message>
    <message>
        <source>左巻き</source>
        <translation>Counterclockwise</translation>
    </message>
    <message>
        <source>波の中心 X</source>
        <translation>Center X</translation>
    </message>
    <message>
        <source>波の中心 Y</source>
        <translation>Center Y</translation>
    </message>
</context>
<context>
    <name>TWave</name>
    <message>
        <source>波状フィルタ</source>
        <translation>Ripple</translation>
    </message>
    <message>
        <source>波の強さ</source>
        <translation>Strength</translation>
    </message>
    <message>
        <source>周波数</source>
        <translation>Frequency</translation>
    </message>
    <message>
        <source>波の中心 X</source>
        <translation>Center X</translation>
    </message>
    <message>
        <source>波の中心 Y</source>
        <translation>Center Y</translation>
    </message>
</context>
<context>
    <name>TemplateForm</name>
    <message>
        <source>▲ 前の5件</source>
        <translation>▲ Previous 5</translation>
    </message>
    <message>
        <source>▼ 次の5件</source>
        <translation>▼ Next 5</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>サイズ</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>写真画像に合わせる</source>
        <translation>Fit to the photo</translation>
    </message>
    <message>
        <source>枠画像に合わせる</source>
        <translation>Fit to the frame</translation>
    </message>
    <message>
        <source>縦横比を固定</source>
        <translation>Keep the proportions</translation>
    </message>
    <message>
        <source>仕上がり</source>
        <translation>Finish</translation>
    </message>
    <message>
        <source>枠の形</source>
        <translation>Shape</translation>
    </message>
    <message>
        <source>ＯＫ</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>フレーム画像の読み込みに失敗しました。</source>
        <translation>The frame picture could not be loaded.</translation>
    </message>
    <message>
        <source>エラー</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>画像が大きすぎるため処理できません。</source>
        <translation>The picture is too large to process.</translation>
    </message>
    <message>
        <source>画像処理実行中</source>
        <translation>Processing the picture</translation>
    </message>
    <message>
        <source>メモリが不足しているため処理できません。</source>
        <translation>There is not enough memory to process the picture.</translation>
    </message>
</context>
<context>
    <name>ToolForm</name>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
</context>
</TS>
