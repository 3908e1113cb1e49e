<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>Commands</name>
    <message>
        <source>元画像と分割して比較(&amp;K)</source>
        <translation>Compare Side by Si&amp;de</translation>
    </message>
    <message>
        <source>左に開いたとき（保存したとき）の画像、右に今の画像を並べて表示します</source>
        <translation>Show the picture as opened (or last saved) on the left and as it is now on the right</translation>
    </message>
    <message>
        <source>比較</source>
        <translation>Compare</translation>
    </message>
    <message>
        <source>押している間、開いたとき（保存したとき）の画像を表示します</source>
        <translation>Hold down to see the picture as opened (or last saved)</translation>
    </message>
    <message>
        <source>履歴(&amp;Y)</source>
        <translation>Histor&amp;y</translation>
    </message>
    <message>
        <source>写真の情報(&amp;I)</source>
        <translation>Photo &amp;Info</translation>
    </message>
    <message>
        <source>ファイル名、撮影情報、位置などを表示します（もう一度押すと閉じます）&#x3000;I</source>
        <translation>Show the file name, shooting details, location and more (press again to close)   I</translation>
    </message>
    <message>
        <source>Kumirona 保存の壁紙を開く(&amp;W)</source>
        <translation>Open Kumirona &amp;Wallpaper</translation>
    </message>
    <message>
        <source>Kumirona のヘルプ(&amp;H)</source>
        <translation>Kumirona &amp;Help</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙ(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>ｲﾒｰｼﾞﾌﾞﾗｳｻﾞ起動/終了(&amp;B)</source>
        <translation>Image &amp;Browser On/Off</translation>
    </message>
    <message>
        <source>新規作成(&amp;N)</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>色付台紙作成(&amp;N)</source>
        <translation>&amp;New Blank Picture…</translation>
    </message>
    <message>
        <source>文字画像作成(&amp;T)</source>
        <translation>&amp;Text Picture…</translation>
    </message>
    <message>
        <source>素材感台紙作成(&amp;M)</source>
        <translation>Te&amp;xtured Picture…</translation>
    </message>
    <message>
        <source>画像ﾌｧｲﾙを開く(&amp;O)</source>
        <translation>&amp;Open…</translation>
    </message>
    <message>
        <source>画像ﾌｧｲﾙから再読込(&amp;L)</source>
        <translation>Re&amp;load from File</translation>
    </message>
    <message>
        <source>閉じる(&amp;C)</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>全画像を閉じる(&amp;Q)</source>
        <translation>Close A&amp;ll</translation>
    </message>
    <message>
        <source>上書き保存(&amp;S)</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>名前を付けて保存(&amp;A)...</source>
        <translation>Save &amp;As…</translation>
    </message>
    <message>
        <source>編集画像の元ﾌｧｲﾙを削除(&amp;D)</source>
        <translation>&amp;Delete Original File</translation>
    </message>
    <message>
        <source>TWAIN機器からの入力(&amp;T)</source>
        <translation>Impor&amp;t from Scanner</translation>
    </message>
    <message>
        <source>単一画像のｽｷｬﾝ(&amp;S)</source>
        <translation>&amp;Scan One Picture…</translation>
    </message>
    <message>
        <source>複数画像の一括ｽｷｬﾝ(&amp;M)</source>
        <translation>Scan &amp;Multiple Pictures…</translation>
    </message>
    <message>
        <source>TWAIN機器の選択(&amp;T)</source>
        <translation>Select Sca&amp;nner…</translation>
    </message>
    <message>
        <source>印刷(&amp;P)</source>
        <translation>&amp;Print…</translation>
    </message>
    <message>
        <source>ｵﾌﾟｼｮﾝ設定(&amp;E)</source>
        <translation>Pr&amp;eferences…</translation>
    </message>
    <message>
        <source>終了(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>編集(&amp;E)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>切り取り(&amp;T)</source>
        <translation>Cu&amp;t</translation>
    </message>
    <message>
        <source>ｺﾋﾟｰ(&amp;C)</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>新規画像として貼付(&amp;P)</source>
        <translation>&amp;Paste as New Picture</translation>
    </message>
    <message>
        <source>現在の画像中に合成貼付(&amp;M)</source>
        <translation>Paste &amp;Into Picture…</translation>
    </message>
    <message>
        <source>元に戻す(&amp;Z)</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>ｸﾘｯﾌﾟﾎﾞｰﾄﾞ内容を消去(&amp;D)</source>
        <translation>Clear Clipboar&amp;d</translation>
    </message>
    <message>
        <source>「元に戻す」の記録を消去(&amp;E)</source>
        <translation>Clear Undo Hi&amp;story</translation>
    </message>
    <message>
        <source>画像編集(&amp;I)</source>
        <translation>&amp;Image</translation>
    </message>
    <message>
        <source>色の調整(&amp;C)</source>
        <translation>&amp;Color</translation>
    </message>
    <message>
        <source>明るさの調整(&amp;T)</source>
        <translation>&amp;Tone</translation>
    </message>
    <message>
        <source>ﾊﾞﾘｴｰｼｮﾝ(&amp;V)</source>
        <translation>&amp;Variations</translation>
    </message>
    <message>
        <source>拡大／縮小(&amp;S)</source>
        <translation>Re&amp;size</translation>
    </message>
    <message>
        <source>回転／反転(&amp;R)</source>
        <translation>&amp;Rotate/Flip</translation>
    </message>
    <message>
        <source>任意角度の回転(&amp;E)</source>
        <translation>Rotate by Angl&amp;e…</translation>
    </message>
    <message>
        <source>画質調整(&amp;F)</source>
        <translation>&amp;Filters</translation>
    </message>
    <message>
        <source>解像度補正(&amp;D)</source>
        <translation>Aspect Correctio&amp;n</translation>
    </message>
    <message>
        <source>文字入れ(&amp;L)</source>
        <translation>Add Te&amp;xt…</translation>
    </message>
    <message>
        <source>ﾌｫﾄｴｷｽﾊﾟｰﾄ(&amp;X)</source>
        <translation>Photo E&amp;xpert</translation>
    </message>
    <message>
        <source>絵画・イラスト調画像の作成(&amp;S)</source>
        <translation>Painting and &amp;Sketch Styles…</translation>
    </message>
    <message>
        <source>ｱｰﾃｨｽﾄ(&amp;A)</source>
        <translation>&amp;Artist</translation>
    </message>
    <message>
        <source>ﾃｸｽﾁｬｰ効果(&amp;T)</source>
        <translation>&amp;Texture…</translation>
    </message>
    <message>
        <source>特殊処理(&amp;A)</source>
        <translation>Speci&amp;al Effects</translation>
    </message>
    <message>
        <source>ｽﾎﾟｯﾄﾌｨﾙﾀｰ(&amp;F)</source>
        <translation>Spot &amp;Filters</translation>
    </message>
    <message>
        <source>ﾀﾞｽﾄｽﾎﾟｯﾄ(&amp;D)</source>
        <translation>&amp;Dust Spot…</translation>
    </message>
    <message>
        <source>ｿﾌﾄｽﾎﾟｯﾄ(&amp;S)</source>
        <translation>&amp;Soft Spot…</translation>
    </message>
    <message>
        <source>ﾎﾜｲﾄｽﾎﾟｯﾄ(&amp;W)</source>
        <translation>&amp;White Spot…</translation>
    </message>
    <message>
        <source>照明効果(&amp;L)</source>
        <translation>&amp;Lighting Effects…</translation>
    </message>
    <message>
        <source>ﾉｲｽﾞ付与(&amp;N)</source>
        <translation>Add &amp;Noise…</translation>
    </message>
    <message>
        <source>写真枠作成(&amp;B)</source>
        <translation>Photo &amp;Borders</translation>
    </message>
    <message>
        <source>ﾌｪｲﾄﾞｱｳﾄ枠(&amp;F)</source>
        <translation>&amp;Fade-Out Border…</translation>
    </message>
    <message>
        <source>半透明枠(&amp;T)</source>
        <translation>&amp;Translucent Border…</translation>
    </message>
    <message>
        <source>波枠(&amp;W)</source>
        <translation>&amp;Wavy Border…</translation>
    </message>
    <message>
        <source>立体枠(&amp;B)</source>
        <translation>&amp;Beveled Border…</translation>
    </message>
    <message>
        <source>楕円枠(&amp;C)</source>
        <translation>Ellipti&amp;cal Border…</translation>
    </message>
    <message>
        <source>外枠作成(&amp;O)</source>
        <translation>&amp;Outer Frame…</translation>
    </message>
    <message>
        <source>幾何学ﾌｨﾙﾀ-(&amp;F)</source>
        <translation>&amp;Distort</translation>
    </message>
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
        <source>表示(&amp;V)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>ｽﾞｰﾑ(&amp;Z)</source>
        <translation>&amp;Zoom</translation>
    </message>
    <message>
        <source>ｽﾞｰﾑｲﾝ(I)</source>
        <translation>Zoom &amp;In</translation>
    </message>
    <message>
        <source>ｽﾞｰﾑｱｳﾄ(&amp;O)</source>
        <translation>Zoom &amp;Out</translation>
    </message>
    <message>
        <source>表示倍率(&amp;B)</source>
        <translation>&amp;Magnification</translation>
    </message>
    <message>
        <source>２００％(&amp;1)</source>
        <translation>200% (&amp;1)</translation>
    </message>
    <message>
        <source>１５０％(&amp;2)</source>
        <translation>150% (&amp;2)</translation>
    </message>
    <message>
        <source>１００％(&amp;3)</source>
        <translation>100% (&amp;3)</translation>
    </message>
    <message>
        <source>７５％(&amp;4)</source>
        <translation>75% (&amp;4)</translation>
    </message>
    <message>
        <source>５０％(&amp;5)</source>
        <translation>50% (&amp;5)</translation>
    </message>
    <message>
        <source>３３％(&amp;6)</source>
        <translation>33% (&amp;6)</translation>
    </message>
    <message>
        <source>２５％(&amp;7)</source>
        <translation>25% (&amp;7)</translation>
    </message>
    <message>
        <source>全画面に表示(&amp;A)</source>
        <translation>&amp;Full Screen</translation>
    </message>
    <message>
        <source>画像切替(&amp;C)</source>
        <translation>Switch Pi&amp;cture</translation>
    </message>
    <message>
        <source>ﾌﾟﾚﾋﾞｭｰ表示(&amp;P)</source>
        <translation>&amp;Preview</translation>
    </message>
    <message>
        <source>ｻﾑﾈｲﾙを表示(&amp;S)</source>
        <translation>&amp;Thumbnail</translation>
    </message>
    <message>
        <source>選択領域を表示(&amp;A)</source>
        <translation>Selected &amp;Area</translation>
    </message>
    <message>
        <source>壁紙に設定(&amp;W)</source>
        <translation>Set as &amp;Wallpaper</translation>
    </message>
    <message>
        <source>中央に表示(&amp;C)</source>
        <translation>&amp;Centered</translation>
    </message>
    <message>
        <source>タイル表示(&amp;T)</source>
        <translation>&amp;Tiled</translation>
    </message>
    <message>
        <source>ﾂｰﾙﾊﾞｰ(&amp;T)</source>
        <translation>&amp;Toolbar</translation>
    </message>
    <message>
        <source>2行目表示／非表示(&amp;2)</source>
        <translation>&amp;Second Row On/Off</translation>
    </message>
    <message>
        <source>ｶｽﾀﾏｲｽﾞ(&amp;C)</source>
        <translation>&amp;Customize…</translation>
    </message>
    <message>
        <source>ｸﾛｽﾗｲﾝｶｰｿﾙ(&amp;R)</source>
        <translation>C&amp;rosshair Cursor</translation>
    </message>
    <message>
        <source>ｶﾞｲﾀﾞﾝｽ画面へ(&amp;G)</source>
        <translation>&amp;Guidance Screen</translation>
    </message>
    <message>
        <source>ｳｨﾝﾄﾞｳ(&amp;W)</source>
        <translation>&amp;Window</translation>
    </message>
    <message>
        <source>重ねて表示(&amp;C)</source>
        <translation>&amp;Cascade</translation>
    </message>
    <message>
        <source>並べて表示(&amp;T)</source>
        <translation>&amp;Tile</translation>
    </message>
    <message>
        <source>ｱｲｺﾝの整列(&amp;A)</source>
        <translation>&amp;Arrange Icons</translation>
    </message>
    <message>
        <source>すべてをｱｲｺﾝ化(&amp;M)</source>
        <translation>&amp;Minimize All</translation>
    </message>
    <message>
        <source>ﾍﾙﾌﾟ(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>ﾊﾞｰｼﾞｮﾝ情報(&amp;A)</source>
        <translation>&amp;About Kumirona…</translation>
    </message>
</context>
<context>
    <name>CropOverlay</name>
    <message>
        <source>切り取り枠</source>
        <translation>Crop Frame</translation>
    </message>
    <message>
        <source>縦横比</source>
        <translation>Aspect ratio</translation>
    </message>
    <message>
        <source>三分割線</source>
        <translation>Rule of thirds</translation>
    </message>
    <message>
        <source>切り取り</source>
        <translation>Crop</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>矢印キー：移動（Shift：10ピクセル、Ctrl：大きさ）</source>
        <translation>Arrow keys: move (Shift: 10 pixels, Ctrl: resize)</translation>
    </message>
    <message>
        <source>%1 × %2 ピクセル</source>
        <translation>%1 × %2 pixels</translation>
    </message>
    <message>
        <source>画像の上をドラッグして枠を作ります</source>
        <translation>Drag over the picture to draw the frame</translation>
    </message>
</context>
<context>
    <name>GuideScreen</name>
    <message>
        <source>かんたんガイダンス</source>
        <translation>Quick Guide</translation>
    </message>
    <message>
        <source>１．画像を読込む</source>
        <translation>1. Open a picture</translation>
    </message>
    <message>
        <source>２．デジカメ写真を綺麗にする</source>
        <translation>2. Touch up a camera photo</translation>
    </message>
    <message>
        <source>３．スキャナ写真を綺麗にする</source>
        <translation>3. Touch up a scanned photo</translation>
    </message>
    <message>
        <source>４．画像を保存する</source>
        <translation>4. Save the picture</translation>
    </message>
    <message>
        <source>５．マニュアルで画像編集する</source>
        <translation>5. Edit by hand</translation>
    </message>
    <message>
        <source>６．ちょっと凝った写真にする</source>
        <translation>6. Add a creative touch</translation>
    </message>
    <message>
        <source>画像を読込む</source>
        <translation>Open a Picture</translation>
    </message>
    <message>
        <source>１．ファイルから読込む</source>
        <translation>1. Open from a file</translation>
    </message>
    <message>
        <source>２－１．機器を選択します</source>
        <translation>2-1. Choose the scanner</translation>
    </message>
    <message>
        <source>２－２．画像を取込みます</source>
        <translation>2-2. Scan the picture</translation>
    </message>
    <message>
        <source>３．イメージブラウザから選ぶ</source>
        <translation>3. Choose in the image browser</translation>
    </message>
    <message>
        <source>４．クリップボードから貼り付ける</source>
        <translation>4. Paste from the clipboard</translation>
    </message>
    <message>
        <source>５．色付台紙を作る</source>
        <translation>5. Make a blank picture</translation>
    </message>
    <message>
        <source>画像ファイルから読込直す</source>
        <translation>Reload from the file</translation>
    </message>
    <message>
        <source>デジカメ写真を綺麗にする</source>
        <translation>Touch Up a Camera Photo</translation>
    </message>
    <message>
        <source>明るさ,ｺﾝﾄﾗｽﾄを自動補正</source>
        <translation>Auto brightness and contrast</translation>
    </message>
    <message>
        <source>明るさ,ｺﾝﾄﾗｽﾄ,色を自動補正</source>
        <translation>Auto brightness, contrast and color</translation>
    </message>
    <message>
        <source>明るさ（γ）の微調整</source>
        <translation>Fine-tune brightness (gamma)</translation>
    </message>
    <message>
        <source>色の微調整</source>
        <translation>Fine-tune color</translation>
    </message>
    <message>
        <source>ヒストグラムによる調整</source>
        <translation>Adjust with the histogram</translation>
    </message>
    <message>
        <source>手動ノイズ除去</source>
        <translation>Reduce noise by hand</translation>
    </message>
    <message>
        <source>画像の不要部分を切取ります</source>
        <translation>Crop away what you do not need</translation>
    </message>
    <message>
        <source>回転／反転</source>
        <translation>Rotate or flip</translation>
    </message>
    <message>
        <source>元に戻す</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>スキャナ写真を綺麗にする</source>
        <translation>Touch Up a Scanned Photo</translation>
    </message>
    <message>
        <source>自動ノイズ除去を試します</source>
        <translation>Try automatic noise removal</translation>
    </message>
    <message>
        <source>ソフト化／ノイズ除去</source>
        <translation>Soften / reduce noise</translation>
    </message>
    <message>
        <source>ノイズ除去（２）</source>
        <translation>Reduce noise (2)</translation>
    </message>
    <message>
        <source>不要部分を切取り</source>
        <translation>Crop</translation>
    </message>
    <message>
        <source>色数を減らす</source>
        <translation>Reduce colors</translation>
    </message>
    <message>
        <source>グレースケール</source>
        <translation>Grayscale</translation>
    </message>
    <message>
        <source>画像を保存する</source>
        <translation>Save the Picture</translation>
    </message>
    <message>
        <source>元ファイルに上書保存</source>
        <translation>Save over the original file</translation>
    </message>
    <message>
        <source>名前を付けて保存</source>
        <translation>Save under a new name</translation>
    </message>
    <message>
        <source>ＪＰＥＧの圧縮品質を設定</source>
        <translation>Set the JPEG quality</translation>
    </message>
    <message>
        <source>クリップボードへコピー</source>
        <translation>Copy to the clipboard</translation>
    </message>
    <message>
        <source>印刷する</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>壁紙に設定する</source>
        <translation>Set as wallpaper</translation>
    </message>
    <message>
        <source>マニュアルで画像編集する</source>
        <translation>Edit by Hand</translation>
    </message>
    <message>
        <source>輝度調整</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>コントラスト調整</source>
        <translation>Contrast</translation>
    </message>
    <message>
        <source>ガンマ補正</source>
        <translation>Gamma</translation>
    </message>
    <message>
        <source>彩度調整</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>色相変更</source>
        <translation>Hue</translation>
    </message>
    <message>
        <source>グレー化</source>
        <translation>Grayscale</translation>
    </message>
    <message>
        <source>セピア化</source>
        <translation>Sepia</translation>
    </message>
    <message>
        <source>シャープ化</source>
        <translation>Sharpen</translation>
    </message>
    <message>
        <source>拡大／縮小</source>
        <translation>Resize</translation>
    </message>
    <message>
        <source>プレビュー領域指定</source>
        <translation>Choose the preview area</translation>
    </message>
    <message>
        <source>ちょっと凝った写真にする</source>
        <translation>Add a Creative Touch</translation>
    </message>
    <message>
        <source>セピア調</source>
        <translation>Sepia tone</translation>
    </message>
    <message>
        <source>照明効果</source>
        <translation>Lighting effects</translation>
    </message>
    <message>
        <source>ソフトスポット</source>
        <translation>Soft spot</translation>
    </message>
    <message>
        <source>ホワイトスポット</source>
        <translation>White spot</translation>
    </message>
    <message>
        <source>フェイドアウト枠</source>
        <translation>Fade-out border</translation>
    </message>
    <message>
        <source>半透明枠</source>
        <translation>Translucent border</translation>
    </message>
    <message>
        <source>テクスチャー</source>
        <translation>Texture</translation>
    </message>
    <message>
        <source>波紋</source>
        <translation>Ripple</translation>
    </message>
    <message>
        <source>渦巻</source>
        <translation>Swirl</translation>
    </message>
    <message>
        <source>透かしガラス</source>
        <translation>Frosted glass</translation>
    </message>
    <message>
        <source>絵画・イラスト調</source>
        <translation>Painting and sketch styles</translation>
    </message>
    <message>
        <source>外枠作成</source>
        <translation>Outer frame</translation>
    </message>
    <message>
        <source>文字入れ</source>
        <translation>Add text</translation>
    </message>
    <message>
        <source>トップページへ戻る</source>
        <translation>Back to the start page</translation>
    </message>
    <message>
        <source>通常画面に戻る</source>
        <translation>Back to the normal screen</translation>
    </message>
    <message>
        <source>Kumirona を終了します</source>
        <translation>Exit Kumirona</translation>
    </message>
</context>
<context>
    <name>HistoryPanel</name>
    <message>
        <source>履歴</source>
        <translation>History</translation>
    </message>
    <message>
        <source>クリックした手順まで元に戻す／やり直す</source>
        <translation>Undo or redo up to the step you click</translation>
    </message>
    <message>
        <source>開いた画像</source>
        <translation>Opened picture</translation>
    </message>
    <message>
        <source>新規画像</source>
        <translation>New picture</translation>
    </message>
    <message>
        <source>%1（保存済み）</source>
        <translation>%1 (saved)</translation>
    </message>
</context>
<context>
    <name>Kit</name>
    <message>
        <source>画像切取中</source>
        <translation>Cropping the picture</translation>
    </message>
    <message>
        <source>減色中</source>
        <translation>Reducing colors</translation>
    </message>
    <message>
        <source>画像変換中</source>
        <translation>Converting the picture</translation>
    </message>
    <message>
        <source>画像保存中</source>
        <translation>Saving the picture</translation>
    </message>
    <message>
        <source>画像読込中</source>
        <translation>Opening the picture</translation>
    </message>
</context>
<context>
    <name>PhotoInfoDock</name>
    <message>
        <source>写真の情報</source>
        <translation>Photo Info</translation>
    </message>
</context>
<context>
    <name>SaveQualityForm</name>
    <message>
        <source>保存の画質（WebP）</source>
        <translation>Save Quality (WebP)</translation>
    </message>
    <message>
        <source>保存の画質（JPEG）</source>
        <translation>Save Quality (JPEG)</translation>
    </message>
    <message>
        <source>100（可逆）</source>
        <translation>100 (lossless)</translation>
    </message>
    <message>
        <source>目標サイズ</source>
        <translation>Target size</translation>
    </message>
    <message>
        <source>目標サイズ以下で最も高い画質を探して保存します</source>
        <translation>Saves at the highest quality that stays within the target size</translation>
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
        <source>画質</source>
        <translation>Quality</translation>
    </message>
    <message>
        <source>推定ファイルサイズ：計算中…</source>
        <translation>Estimated file size: calculating…</translation>
    </message>
    <message>
        <source>推定ファイルサイズ：計算できません</source>
        <translation>Estimated file size: cannot be calculated</translation>
    </message>
    <message>
        <source>推定ファイルサイズ：%1 KB</source>
        <translation>Estimated file size: %1 KB</translation>
    </message>
    <message>
        <source>推定ファイルサイズ：約 %1 KB（画像の一部から推定）</source>
        <translation>Estimated file size: about %1 KB (estimated from part of the picture)</translation>
    </message>
    <message>
        <source>目標サイズに合う画質を探しています…</source>
        <translation>Looking for the quality that fits the target size…</translation>
    </message>
    <message>
        <source>最も低い画質（%1）でも %2 KB になり、目標サイズの %3 KB を超えます。
このまま保存しますか？</source>
        <translation>Even the lowest quality (%1) gives %2 KB, more than the target size of %3 KB.
Save anyway?</translation>
    </message>
</context>
<context>
    <name>TAboutBox</name>
    <message>
        <source>ﾊﾞｰｼﾞｮﾝ情報</source>
        <translation>About Kumirona</translation>
    </message>
    <message>
        <source>写真レタッチソフト</source>
        <translation>Photo retouching software</translation>
    </message>
</context>
<context>
    <name>TKabegamiForm</name>
    <message>
        <source>壁紙（中  央）へ登録</source>
        <translation>Set as Wallpaper (Centered)</translation>
    </message>
    <message>
        <source>壁紙（タイル）へ登録</source>
        <translation>Set as Wallpaper (Tiled)</translation>
    </message>
    <message>
        <source>起動中画面  へ登録</source>
        <translation>Use as Starting Screen</translation>
    </message>
    <message>
        <source>終了中画面  へ登録</source>
        <translation>Use as Closing Screen</translation>
    </message>
    <message>
        <source>終 了 画 面  へ登録</source>
        <translation>Use as Exit Screen</translation>
    </message>
    <message>
        <source>起動中画面</source>
        <translation>starting screen</translation>
    </message>
    <message>
        <source>終了中画面</source>
        <translation>closing screen</translation>
    </message>
    <message>
        <source>終了画面</source>
        <translation>exit screen</translation>
    </message>
    <message>
        <source>簡単壁紙作成パネル</source>
        <translation>Quick Wallpaper Panel</translation>
    </message>
    <message>
        <source>全選択</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>任意選択</source>
        <translation>Select Area</translation>
    </message>
    <message>
        <source>幅</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>高</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>壁紙作成中．．．しばらくお待ちください</source>
        <translation>Making the wallpaper… please wait</translation>
    </message>
    <message>
        <source>切取りに失敗しました</source>
        <translation>The picture could not be cropped.</translation>
    </message>
    <message>
        <source>ファイルを保存できません</source>
        <translation>The file could not be saved.</translation>
    </message>
    <message>
        <source>%1を %2 に保存しました</source>
        <translation>Saved the %1 to %2.</translation>
    </message>
</context>
<context>
    <name>TMDIChild</name>
    <message>
        <source>メモリーを節約するため、古い元に戻す手順を削除しました。</source>
        <translation>To save memory, the oldest undo steps were removed.</translation>
    </message>
    <message>
        <source>編集</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>画像は変更されています。保存しますか？</source>
        <translation>The picture has been changed. Do you want to save it?</translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message>
        <source> 画像情報：横[%1]ピクセル, 縦[%2]ピクセル, フルカラー</source>
        <translation> Picture: %1 × %2 pixels, full color</translation>
    </message>
    <message>
        <source> 画像情報：横[%1]ピクセル, 縦[%2]ピクセル, [%3]色</source>
        <translation> Picture: %1 × %2 pixels, %3 colors</translation>
    </message>
    <message>
        <source>画像ファイル (*.jpg *.jpeg *.jpe *.bmp *.tif *.tiff *.png *.gif *.webp *.heic *.heif *.avif *.jxl *.JPG *.JPEG *.JPE *.BMP *.TIF *.TIFF *.PNG *.GIF *.WEBP *.HEIC *.HEIF *.AVIF *.JXL *.dng *.cr2 *.cr3 *.nef *.arw *.raf *.orf *.rw2 *.pef *.DNG *.CR2 *.CR3 *.NEF *.ARW *.RAF *.ORF *.RW2 *.PEF);;全てのファイル (*)</source>
        <translation>Picture files (*.jpg *.jpeg *.jpe *.bmp *.tif *.tiff *.png *.gif *.webp *.heic *.heif *.avif *.jxl *.JPG *.JPEG *.JPE *.BMP *.TIF *.TIFF *.PNG *.GIF *.WEBP *.HEIC *.HEIF *.AVIF *.JXL *.dng *.cr2 *.cr3 *.nef *.arw *.raf *.orf *.rw2 *.pef *.DNG *.CR2 *.CR3 *.NEF *.ARW *.RAF *.ORF *.RW2 *.PEF);;All files (*)</translation>
    </message>
    <message>
        <source>JPEG ﾌｧｲﾙ (*.jpg *.jpeg *.jpe);;ﾋﾞｯﾄﾏｯﾌﾟﾌｧｲﾙ (*.bmp);;TIFF ﾌｧｲﾙ (*.tif *.tiff);;PNG ﾌｧｲﾙ (*.png);;WebP ﾌｧｲﾙ (*.webp);;JPEG XL ﾌｧｲﾙ (*.jxl)</source>
        <translation>JPEG files (*.jpg *.jpeg *.jpe);;Bitmap files (*.bmp);;TIFF files (*.tif *.tiff);;PNG files (*.png);;WebP files (*.webp);;JPEG XL files (*.jxl)</translation>
    </message>
    <message>
        <source>サイズが０のファイルは読み込みできません。</source>
        <translation>An empty file (0 bytes) cannot be opened.</translation>
    </message>
    <message>
        <source>ファイルが壊れているか、途中までしかありません。読み込めた部分を表示します。</source>
        <translation>The file is damaged or incomplete. The part that could be read is shown.</translation>
    </message>
    <message>
        <source>この画像はまだ保存されていません</source>
        <translation>This picture has not been saved yet.</translation>
    </message>
    <message>
        <source>ファイルを保存できません</source>
        <translation>The file could not be saved.</translation>
    </message>
    <message>
        <source>画像ファイルを読込んでいます</source>
        <translation>Opening the picture file</translation>
    </message>
    <message>
        <source>指定されたファイルは存在しません。</source>
        <translation>The file does not exist.</translation>
    </message>
    <message>
        <source>確認</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>読込めないデータ形式です</source>
        <translation>This file format cannot be read.</translation>
    </message>
    <message>
        <source>画像ﾌｧｲﾙを開く</source>
        <translation>Open Picture</translation>
    </message>
    <message>
        <source>編集中の画像は破棄されます。
よろしいですか？</source>
        <translation>Your changes to the picture will be discarded.
Do you want to continue?</translation>
    </message>
    <message>
        <source>上書保存されます。よろしいですか？</source>
        <translation>The file will be overwritten. Do you want to continue?</translation>
    </message>
    <message>
        <source>JPEG保存にはフルカラー画像が必要です</source>
        <translation>Saving as JPEG needs a full-color picture.</translation>
    </message>
    <message>
        <source>JPEG保存には256色ｸﾞﾚｰ画像が必要です</source>
        <translation>Saving as JPEG needs a 256-level grayscale picture.</translation>
    </message>
    <message>
        <source>名前を付けて保存</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>同じ名前の画像が存在します。上書保存されますがよろしいですか？</source>
        <translation>A file with this name already exists. Do you want to replace it?</translation>
    </message>
    <message>
        <source>ファイル名拡張子が未対応のため保存できません</source>
        <translation>The picture cannot be saved: this file name extension is not supported.</translation>
    </message>
    <message>
        <source>編集中画像の読込み元ファイルが削除されます。
よろしいですか？</source>
        <translation>The file this picture was opened from will be deleted.
Do you want to continue?</translation>
    </message>
    <message>
        <source>画像ファイルを削除できませんでした</source>
        <translation>The picture file could not be deleted.</translation>
    </message>
    <message>
        <source>画像ファイルを削除しました</source>
        <translation>The picture file was deleted.</translation>
    </message>
    <message>
        <source>履歴を消去</source>
        <translation>Clear List</translation>
    </message>
    <message>
        <source>開く</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>画像を読み込みます</source>
        <translation>Open a picture</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>編集中の画像を保存します</source>
        <translation>Save the picture you are editing</translation>
    </message>
    <message>
        <source>元に戻す</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>直前の編集をキャンセルし、元に戻します</source>
        <translation>Cancel the last edit and go back</translation>
    </message>
    <message>
        <source>やり直し</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>拡大表示</source>
        <translation>Zoom In</translation>
    </message>
    <message>
        <source>画像を拡大表示します</source>
        <translation>Show the picture larger</translation>
    </message>
    <message>
        <source>縮小表示</source>
        <translation>Zoom Out</translation>
    </message>
    <message>
        <source>画像を縮小表示します</source>
        <translation>Show the picture smaller</translation>
    </message>
    <message>
        <source>自動補正</source>
        <translation>Auto Fix</translation>
    </message>
    <message>
        <source>明るさとコントラストを自動調整します</source>
        <translation>Adjust brightness and contrast automatically</translation>
    </message>
    <message>
        <source>自動色補正</source>
        <translation>Auto Color</translation>
    </message>
    <message>
        <source>明るさ、コントラスト、色合いを自動調整します</source>
        <translation>Adjust brightness, contrast and color automatically</translation>
    </message>
    <message>
        <source>ノイズ除去</source>
        <translation>Denoise</translation>
    </message>
    <message>
        <source>画像のノイズを低減します</source>
        <translation>Reduce noise in the picture</translation>
    </message>
    <message>
        <source>暗く</source>
        <translation>Darker</translation>
    </message>
    <message>
        <source>全体を暗くします</source>
        <translation>Make the whole picture darker</translation>
    </message>
    <message>
        <source>明るく</source>
        <translation>Brighter</translation>
    </message>
    <message>
        <source>全体を明るくします</source>
        <translation>Make the whole picture brighter</translation>
    </message>
    <message>
        <source>拡大縮小</source>
        <translation>Resize</translation>
    </message>
    <message>
        <source>画像の拡大または縮小を行います</source>
        <translation>Enlarge or reduce the picture</translation>
    </message>
    <message>
        <source>中間調暗く</source>
        <translation>Darker Mids</translation>
    </message>
    <message>
        <source>中間的な明るさの部分を暗くします</source>
        <translation>Darken the midtones</translation>
    </message>
    <message>
        <source>中間調明るく</source>
        <translation>Brighter Mids</translation>
    </message>
    <message>
        <source>中間的な明るさの部分を明るくします</source>
        <translation>Brighten the midtones</translation>
    </message>
    <message>
        <source>切り取り</source>
        <translation>Crop</translation>
    </message>
    <message>
        <source>コントラスト弱</source>
        <translation>Less Contrast</translation>
    </message>
    <message>
        <source>コントラストを下げます</source>
        <translation>Lower the contrast</translation>
    </message>
    <message>
        <source>コントラスト強</source>
        <translation>More Contrast</translation>
    </message>
    <message>
        <source>コントラストを上げます</source>
        <translation>Raise the contrast</translation>
    </message>
    <message>
        <source>色バリエ</source>
        <translation>Variations</translation>
    </message>
    <message>
        <source>彩度弱</source>
        <translation>Less Vivid</translation>
    </message>
    <message>
        <source>彩度を下げます</source>
        <translation>Lower the saturation</translation>
    </message>
    <message>
        <source>彩度強</source>
        <translation>More Vivid</translation>
    </message>
    <message>
        <source>彩度を上げて鮮やかな画像にします</source>
        <translation>Raise the saturation for more vivid colors</translation>
    </message>
    <message>
        <source>グレー</source>
        <translation>Grayscale</translation>
    </message>
    <message>
        <source>ソフト</source>
        <translation>Soften</translation>
    </message>
    <message>
        <source>画像の輪郭をソフトにします</source>
        <translation>Soften the edges in the picture</translation>
    </message>
    <message>
        <source>シャープ</source>
        <translation>Sharpen</translation>
    </message>
    <message>
        <source>画像の輪郭をシャープにします</source>
        <translation>Sharpen the edges in the picture</translation>
    </message>
    <message>
        <source>セピア</source>
        <translation>Sepia</translation>
    </message>
    <message>
        <source>左回転</source>
        <translation>Rotate Left</translation>
    </message>
    <message>
        <source>反時計回りに９０度回転します</source>
        <translation>Rotate 90° counterclockwise</translation>
    </message>
    <message>
        <source>右回転</source>
        <translation>Rotate Right</translation>
    </message>
    <message>
        <source>時計回りに９０度回転します</source>
        <translation>Rotate 90° clockwise</translation>
    </message>
    <message>
        <source>照明効果</source>
        <translation>Lighting</translation>
    </message>
    <message>
        <source>上下反転</source>
        <translation>Flip Vertical</translation>
    </message>
    <message>
        <source>画像の上下を反転します</source>
        <translation>Flip the picture upside down</translation>
    </message>
    <message>
        <source>左右反転</source>
        <translation>Mirror</translation>
    </message>
    <message>
        <source>画像の左右を反転します</source>
        <translation>Mirror the picture left to right</translation>
    </message>
    <message>
        <source>フェード枠</source>
        <translation>Fade Border</translation>
    </message>
    <message>
        <source>ソフトスポット</source>
        <translation>Soft Spot</translation>
    </message>
    <message>
        <source>ホワイトスポット</source>
        <translation>White Spot</translation>
    </message>
    <message>
        <source>写真枠</source>
        <translation>Photo Frame</translation>
    </message>
    <message>
        <source>文字入れ</source>
        <translation>Add Text</translation>
    </message>
    <message>
        <source>吹き出し</source>
        <translation>Bubble</translation>
    </message>
    <message>
        <source>日付入れ</source>
        <translation>Add Date</translation>
    </message>
    <message>
        <source>画像に日付を入れます</source>
        <translation>Stamp a date on the picture</translation>
    </message>
    <message>
        <source>メニュー</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>メニューとツールバーを表示します（もう一度押すと閉じます）&#x3000;F10</source>
        <translation>Show the menu and toolbar (press again to close)   F10</translation>
    </message>
    <message>
        <source>イメージブラウザをＯＮ／ＯＦＦします</source>
        <translation>Turn the image browser on or off</translation>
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
        <source>壁紙作成</source>
        <translation>Make Wallpaper</translation>
    </message>
    <message>
        <source>新規文字画像</source>
        <translation>New text picture</translation>
    </message>
    <message>
        <source>編集画像中に合成貼付</source>
        <translation>Paste into the picture being edited</translation>
    </message>
    <message>
        <source>ガンマ補正</source>
        <translation>Gamma correction</translation>
    </message>
    <message>
        <source>カラーバランス調整（ﾊﾞﾘｴｰｼｮﾝ）</source>
        <translation>Color balance (variations)</translation>
    </message>
    <message>
        <source>輝度調整（ﾊﾞﾘｴｰｼｮﾝ）</source>
        <translation>Brightness (variations)</translation>
    </message>
    <message>
        <source>コントラスト調整（ﾊﾞﾘｴｰｼｮﾝ）</source>
        <translation>Contrast (variations)</translation>
    </message>
    <message>
        <source>彩度調整（ﾊﾞﾘｴｰｼｮﾝ）</source>
        <translation>Saturation (variations)</translation>
    </message>
    <message>
        <source>輝度の調整</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>コントラストの調整</source>
        <translation>Contrast</translation>
    </message>
    <message>
        <source>彩度調整</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>ガンマ値の補正</source>
        <translation>Gamma</translation>
    </message>
    <message>
        <source>ヒストグラム表示</source>
        <translation>Show histogram</translation>
    </message>
    <message>
        <source>ヒストグラムによる補正</source>
        <translation>Levels from the histogram</translation>
    </message>
    <message>
        <source>輝度/ｺﾝﾄﾗｽﾄ自動調整</source>
        <translation>Auto brightness/contrast</translation>
    </message>
    <message>
        <source>輝度/ｺﾝﾄﾗｽﾄ/ｶﾗｰ自動調整</source>
        <translation>Auto brightness/contrast/color</translation>
    </message>
    <message>
        <source>ノイズ取り名人Ａ</source>
        <translation>Noise Master A</translation>
    </message>
    <message>
        <source>ノイズ取り名人Ｂ</source>
        <translation>Noise Master B</translation>
    </message>
    <message>
        <source>ソフトにする</source>
        <translation>Soften</translation>
    </message>
    <message>
        <source>左へ９０度回転</source>
        <translation>Rotate 90° left</translation>
    </message>
    <message>
        <source>右へ９０度回転</source>
        <translation>Rotate 90° right</translation>
    </message>
    <message>
        <source>１８０度回転</source>
        <translation>Rotate 180°</translation>
    </message>
    <message>
        <source>ガンマを下げる（中間調明度を下げる）</source>
        <translation>Lower gamma (darken the midtones)</translation>
    </message>
    <message>
        <source>ガンマを上げる（中間調明度を上げる）</source>
        <translation>Raise gamma (brighten the midtones)</translation>
    </message>
    <message>
        <source>輝度を下げる</source>
        <translation>Lower brightness</translation>
    </message>
    <message>
        <source>輝度を上げる</source>
        <translation>Raise brightness</translation>
    </message>
    <message>
        <source>コントラストを下げる</source>
        <translation>Lower contrast</translation>
    </message>
    <message>
        <source>コントラストを上げる</source>
        <translation>Raise contrast</translation>
    </message>
    <message>
        <source>彩度を下げる</source>
        <translation>Lower saturation</translation>
    </message>
    <message>
        <source>彩度を上げる</source>
        <translation>Raise saturation</translation>
    </message>
    <message>
        <source>減色処理</source>
        <translation>Reduce colors</translation>
    </message>
    <message>
        <source>２５６色へ減色</source>
        <translation>Reduce to 256 colors</translation>
    </message>
    <message>
        <source>モノクロ画像へ</source>
        <translation>Convert to grayscale</translation>
    </message>
    <message>
        <source>セピア色化</source>
        <translation>Sepia tone</translation>
    </message>
    <message>
        <source>特定色相の強調</source>
        <translation>Emphasize one hue</translation>
    </message>
    <message>
        <source>色相変更</source>
        <translation>Change hue</translation>
    </message>
    <message>
        <source>フェイドアウト枠</source>
        <translation>Fade-out border</translation>
    </message>
    <message>
        <source>半透明矩形枠</source>
        <translation>Translucent rectangular border</translation>
    </message>
    <message>
        <source>半透明楕円枠</source>
        <translation>Translucent elliptical border</translation>
    </message>
    <message>
        <source>波型枠</source>
        <translation>Wavy border</translation>
    </message>
    <message>
        <source>立体化枠</source>
        <translation>Beveled border</translation>
    </message>
    <message>
        <source>ダストスポットフィルター</source>
        <translation>Dust spot filter</translation>
    </message>
    <message>
        <source>ソフトスポットフィルター</source>
        <translation>Soft spot filter</translation>
    </message>
    <message>
        <source>ホワイトスポットフィルター</source>
        <translation>White spot filter</translation>
    </message>
    <message>
        <source>ノイズ付与</source>
        <translation>Add noise</translation>
    </message>
    <message>
        <source>テクスチャー</source>
        <translation>Texture</translation>
    </message>
    <message>
        <source>布調のテクスチャー化</source>
        <translation>Canvas texture</translation>
    </message>
    <message>
        <source>絹目調のテクスチャー化</source>
        <translation>Silk texture</translation>
    </message>
    <message>
        <source>波紋フィルタ</source>
        <translation>Ripple filter</translation>
    </message>
    <message>
        <source>渦巻フィルタ</source>
        <translation>Swirl filter</translation>
    </message>
    <message>
        <source>透かしガラスフィルタ</source>
        <translation>Frosted glass filter</translation>
    </message>
    <message>
        <source>任意角度の回転</source>
        <translation>Rotate by any angle</translation>
    </message>
    <message>
        <source>絵画・イラスト作成</source>
        <translation>Painting and sketch styles</translation>
    </message>
    <message>
        <source>外枠を作成</source>
        <translation>Add an outer frame</translation>
    </message>
    <message>
        <source>入りきらないボタン</source>
        <translation>More buttons</translation>
    </message>
    <message>
        <source>最近使ったファイル</source>
        <translation>Recent Files</translation>
    </message>
    <message>
        <source>壊れている復元用ファイルを読み飛ばしました。</source>
        <translation>Some damaged recovery files were skipped.</translation>
    </message>
    <message>
        <source>前回終了時に保存されていなかった画像があります。復元しますか？</source>
        <translation>Some pictures were not saved when Kumirona last closed. Do you want to recover them?</translation>
    </message>
    <message>
        <source>表示 %1%（全体）</source>
        <translation>Zoom %1% (fit)</translation>
    </message>
    <message>
        <source>表示 %1%</source>
        <translation>Zoom %1%</translation>
    </message>
    <message>
        <source>変更あり</source>
        <translation>Modified</translation>
    </message>
</context>
<context>
    <name>TNewImgForm</name>
    <message>
        <source>新規画像作成</source>
        <translation>New Picture</translation>
    </message>
    <message>
        <source>色指定</source>
        <translation>Color…</translation>
    </message>
    <message>
        <source>横</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>縦</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>色</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>画像敷詰を行う</source>
        <translation>Tile a picture over it</translation>
    </message>
    <message>
        <source>敷詰める画像(BMP)</source>
        <translation>Picture to tile (BMP)</translation>
    </message>
    <message>
        <source>画像ブラウズ</source>
        <translation>Browse…</translation>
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
        <source>画像サイズを指定してください</source>
        <translation>Please enter the picture size.</translation>
    </message>
    <message>
        <source>ビットマップ (*.bmp)</source>
        <translation>Bitmap (*.bmp)</translation>
    </message>
</context>
<context>
    <name>TOptionForm</name>
    <message>
        <source>オプション設定</source>
        <translation>Preferences</translation>
    </message>
    <message>
        <source>JPEG保存時の画像品質（30～100）</source>
        <translation>JPEG quality when saving (30–100)</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙｻｲｽﾞ小</source>
        <translation>Small File</translation>
    </message>
    <message>
        <source>デフォルト</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>画像品質良</source>
        <translation>High Quality</translation>
    </message>
    <message>
        <source>ハフマン符号の最適化</source>
        <translation>Optimize Huffman coding</translation>
    </message>
    <message>
        <source>プログレッシブ形式で保存</source>
        <translation>Save as progressive JPEG</translation>
    </message>
    <message>
        <source>保存時に撮影情報を削除</source>
        <translation>Remove shooting details when saving</translation>
    </message>
    <message>
        <source>位置情報（GPS）だけを削除</source>
        <translation>Remove only the location (GPS)</translation>
    </message>
    <message>
        <source>JPEG を無劣化で回転・反転・切り抜き</source>
        <translation>Rotate, flip and crop JPEG files losslessly</translation>
    </message>
    <message>
        <source>端の半端なブロックは切り落とす（しないときは通常の保存）</source>
        <translation>Trim partial blocks at the edges (otherwise save normally)</translation>
    </message>
    <message>
        <source>自動調整のクリップ量</source>
        <translation>Clipping for automatic adjustment</translation>
    </message>
    <message>
        <source>ﾋｽﾄｸﾞﾗﾑ補正</source>
        <translation>Histogram</translation>
    </message>
    <message>
        <source>２５６色表示環境でのフルカラー画像表示方法</source>
        <translation>Showing full-color pictures on a 256-color display</translation>
    </message>
    <message>
        <source>固定パレットを使用して減色表示</source>
        <translation>Reduce colors with a fixed palette</translation>
    </message>
    <message>
        <source>最適化パレットを使用して減色表示</source>
        <translation>Reduce colors with an optimized palette</translation>
    </message>
    <message>
        <source>全画面表示時の縮小方法</source>
        <translation>Reduction method in full screen</translation>
    </message>
    <message>
        <source>通常法</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>高画質画像縮小</source>
        <translation>High-quality reduction</translation>
    </message>
    <message>
        <source>回転情報に従って表示</source>
        <translation>Follow the orientation stored in the photo</translation>
    </message>
    <message>
        <source>ウィンドウより大きな画像は全体が見えるように開く</source>
        <translation>Fit pictures larger than the window when opening them</translation>
    </message>
    <message>
        <source>画面表示</source>
        <translation>Display</translation>
    </message>
    <message>
        <source>自動調整（明るさ・コントラスト）のクリップ量</source>
        <translation>Clipping for auto brightness and contrast</translation>
    </message>
    <message>
        <source>ﾃﾞﾌｫﾙﾄ</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>自動調整（明るさ・コントラスト・色合い）のクリップ量</source>
        <translation>Clipping for auto brightness, contrast and color</translation>
    </message>
    <message>
        <source>同時にγ補正</source>
        <translation>Correct gamma as well</translation>
    </message>
    <message>
        <source>同時に色補正</source>
        <translation>Correct color as well</translation>
    </message>
    <message>
        <source>一発補正</source>
        <translation>One-Click Fix</translation>
    </message>
    <message>
        <source>１画像あたりの元に戻せる回数（やりなおし回数）</source>
        <translation>Undo steps per picture (and redo steps)</translation>
    </message>
    <message>
        <source>元に戻す回数（最大50）</source>
        <translation>Undo steps (up to 50)</translation>
    </message>
    <message>
        <source>元に戻す</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>クリップボードへの画像転送時</source>
        <translation>When a picture is copied to the clipboard</translation>
    </message>
    <message>
        <source>自動での新規画像作成は行わない</source>
        <translation>Do not create a new picture automatically</translation>
    </message>
    <message>
        <source>自動的に新規画像を作成する</source>
        <translation>Create a new picture automatically</translation>
    </message>
    <message>
        <source>ｸﾘｯﾌﾟﾎﾞｰﾄﾞ</source>
        <translation>Clipboard</translation>
    </message>
    <message>
        <source>固定パレット</source>
        <translation>Fixed palette</translation>
    </message>
    <message>
        <source>最適化パレット</source>
        <translation>Optimized palette</translation>
    </message>
    <message>
        <source>壁紙の減色</source>
        <translation>Wallpaper color reduction</translation>
    </message>
    <message>
        <source>起動画面の減色</source>
        <translation>Start screen color reduction</translation>
    </message>
    <message>
        <source>壁紙を設定するコマンド（%f がファイル名になります）</source>
        <translation>Command that sets the wallpaper (%f stands for the file name)</translation>
    </message>
    <message>
        <source>例: feh --bg-center %f</source>
        <translation>e.g. feh --bg-center %f</translation>
    </message>
    <message>
        <source>壁紙作成</source>
        <translation>Wallpaper</translation>
    </message>
    <message>
        <source>susieプラグインの検索フォルダ</source>
        <translation>Folder to search for Susie plug-ins</translation>
    </message>
    <message>
        <source>参照</source>
        <translation>Browse</translation>
    </message>
    <message>
        <source>リセット</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>SUSIEﾌﾟﾗｸﾞｲﾝ</source>
        <translation>Susie Plug-ins</translation>
    </message>
    <message>
        <source>ホワイトバランス</source>
        <translation>White balance</translation>
    </message>
    <message>
        <source>カメラの設定</source>
        <translation>As shot</translation>
    </message>
    <message>
        <source>自動</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>太陽光</source>
        <translation>Daylight</translation>
    </message>
    <message>
        <source>明るさ（％）</source>
        <translation>Brightness (%)</translation>
    </message>
    <message>
        <source>ハイライト</source>
        <translation>Highlights</translation>
    </message>
    <message>
        <source>クリップ</source>
        <translation>Clip</translation>
    </message>
    <message>
        <source>ブレンド</source>
        <translation>Blend</translation>
    </message>
    <message>
        <source>再構築</source>
        <translation>Rebuild</translation>
    </message>
    <message>
        <source>半分のサイズで現像する（高速）</source>
        <translation>Develop at half size (faster)</translation>
    </message>
    <message>
        <source>RAW 現像</source>
        <translation>RAW</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>susieプラグインの検索フォルダを選択します</source>
        <translation>Choose the folder to search for Susie plug-ins</translation>
    </message>
</context>
<context>
    <name>TScanOptionsForm</name>
    <message>
        <source>スキャン設定 - %1 %2</source>
        <translation>Scan Settings - %1 %2</translation>
    </message>
    <message>
        <source>読取り装置</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>色</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>解像度</source>
        <translation>Resolution</translation>
    </message>
    <message>
        <source>左</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>上</source>
        <translation>Top</translation>
    </message>
    <message>
        <source>右</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>下</source>
        <translation>Bottom</translation>
    </message>
    <message>
        <source>すべて</source>
        <translation>All</translation>
    </message>
    <message>
        <source>枚数</source>
        <translation>Pages</translation>
    </message>
    <message>
        <source>スキャン</source>
        <translation>Scan</translation>
    </message>
</context>
<context>
    <name>TScanSelectForm</name>
    <message>
        <source>スキャナの選択</source>
        <translation>Select Scanner</translation>
    </message>
    <message>
        <source>選択</source>
        <translation>Select</translation>
    </message>
</context>
<context>
    <name>TTBar</name>
    <message>
        <source>ツールバーのカスタマイズ</source>
        <translation>Customize Toolbar</translation>
    </message>
    <message>
        <source>１行目</source>
        <translation>First row</translation>
    </message>
    <message>
        <source>２行目</source>
        <translation>Second row</translation>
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
        <source>1024推奨</source>
        <translation>Best for 1024</translation>
    </message>
    <message>
        <source>800推奨</source>
        <translation>Best for 800</translation>
    </message>
    <message>
        <source>640推奨</source>
        <translation>Best for 640</translation>
    </message>
</context>
<context>
    <name>TfWaitMess</name>
    <message>
        <source>画像処理実行中</source>
        <translation>Processing the picture</translation>
    </message>
</context>
<context>
    <name>ToolForm</name>
    <message>
        <source>画像処理を実行できませんでした</source>
        <translation>The picture could not be processed.</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>元画像と比較</source>
        <translation>Compare with original</translation>
    </message>
    <message>
        <source>画像処理実行中</source>
        <translation>Processing the picture</translation>
    </message>
</context>
<context>
    <name>clipboard_commands</name>
    <message>
        <source>読込めないデータ形式です</source>
        <translation>The clipboard holds data in a format that cannot be read.</translation>
    </message>
    <message>
        <source>メモリが足りないため画像を作成できません</source>
        <translation>There is not enough memory to create the picture.</translation>
    </message>
    <message>
        <source>画像が見つからないので埋込みは行いません</source>
        <translation>There is no picture to paste into.</translation>
    </message>
</context>
<context>
    <name>crop_frame</name>
    <message>
        <source>任意比率</source>
        <translation>Free</translation>
    </message>
    <message>
        <source>現在の比率</source>
        <translation>Current ratio</translation>
    </message>
    <message>
        <source>１：１</source>
        <translation>1:1</translation>
    </message>
    <message>
        <source>３：２</source>
        <translation>3:2</translation>
    </message>
    <message>
        <source>２：３</source>
        <translation>2:3</translation>
    </message>
    <message>
        <source>４：３</source>
        <translation>4:3</translation>
    </message>
    <message>
        <source>３：４</source>
        <translation>3:4</translation>
    </message>
    <message>
        <source>１６：９</source>
        <translation>16:9</translation>
    </message>
    <message>
        <source>９：１６</source>
        <translation>9:16</translation>
    </message>
    <message>
        <source>５：４</source>
        <translation>5:4</translation>
    </message>
    <message>
        <source>４：５</source>
        <translation>4:5</translation>
    </message>
</context>
<context>
    <name>enter_keys</name>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>handover_failures</name>
    <message>
        <source>指定されたファイルは存在しません。</source>
        <translation>Not found:</translation>
    </message>
    <message>
        <source>読込めないデータ形式です</source>
        <translation>Cannot be read (unsupported format):</translation>
    </message>
    <message numerus="yes">
        <source>ほか %n 件</source>
        <translation>
            <numerusform>and %n more</numerusform>
            <numerusform>and %n more</numerusform>
        </translation>
    </message>
    <message>
        <source>確認</source>
        <translation>Confirm</translation>
    </message>
</context>
<context>
    <name>help_opener</name>
    <message>
        <source>ヘルプのページが見つかりません。
%1</source>
        <translation>The help page cannot be found.
%1</translation>
    </message>
    <message>
        <source>ヘルプを表示するブラウザーを起動できませんでした。
ヘルプのページはここにあります。
%1</source>
        <translation>No web browser could be started to show the help.
The help page is here:
%1</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>画像処理ライブラリを初期化できません。
%1</source>
        <translation>The image processing library could not be started.
%1</translation>
    </message>
</context>
<context>
    <name>scan_commands</name>
    <message>
        <source>スキャン中...</source>
        <translation>Scanning…</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>スキャン中... %1 枚目</source>
        <translation>Scanning page %1…</translation>
    </message>
    <message>
        <source>スキャナを開けません（%1）</source>
        <translation>The scanner cannot be opened (%1).</translation>
    </message>
    <message>
        <source>一時フォルダを作れません</source>
        <translation>A temporary folder cannot be created.</translation>
    </message>
    <message>
        <source>スキャナが見つかりません。
スキャナの接続と SANE の設定を確かめてください。</source>
        <translation>No scanner was found.
Check that the scanner is connected and that SANE is set up.</translation>
    </message>
</context>
<context>
    <name>scan_dialogs</name>
    <message>
        <source>カラー</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>グレー</source>
        <translation>Grayscale</translation>
    </message>
    <message>
        <source>白黒</source>
        <translation>Black and white</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>settings_store</name>
    <message>
        <source>設定ファイルが大きすぎるため読み込めません（%1 バイト）。
%2
既定の設定で起動します。このファイルは変更しません。</source>
        <translation>The settings file is too large to read (%1 bytes).
%2
Kumirona starts with the default settings and leaves this file as it is.</translation>
    </message>
    <message>
        <source>設定を保存できません。
%1
変更した設定は次回の起動時には失われます。</source>
        <translation>The settings cannot be saved.
%1
Your changes will be lost the next time Kumirona starts.</translation>
    </message>
</context>
<context>
    <name>single_instance</name>
    <message>
        <source>起動用のフォルダを使用できないため、Kumirona を起動できません。
</source>
        <translation>Kumirona cannot start: its start-up folder cannot be used.
</translation>
    </message>
    <message>
        <source>起動用のソケットを作成できないため、Kumirona を起動できません。
</source>
        <translation>Kumirona cannot start: its start-up socket cannot be created.
</translation>
    </message>
    <message>
        <source>起動中の Kumirona にファイルを渡せませんでした。
</source>
        <translation>The files could not be passed to the running Kumirona.
</translation>
    </message>
</context>
<context>
    <name>toolbar_layout</name>
    <message>
        <source>イメージブラウザのＯＮ／ＯＦＦ</source>
        <translation>Image browser on/off</translation>
    </message>
    <message>
        <source>新規画像作成（色付台紙）</source>
        <translation>New blank picture</translation>
    </message>
    <message>
        <source>新規文字画像作成</source>
        <translation>New text picture</translation>
    </message>
    <message>
        <source>画像ファイルを開く</source>
        <translation>Open a picture file</translation>
    </message>
    <message>
        <source>画像ファイルから読込直し</source>
        <translation>Reload from the file</translation>
    </message>
    <message>
        <source>画像を閉じる</source>
        <translation>Close the picture</translation>
    </message>
    <message>
        <source>ファイルへ上書保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>名前を付けてファイル保存</source>
        <translation>Save as</translation>
    </message>
    <message>
        <source>TWAIN 機器の選択</source>
        <translation>Select scanner</translation>
    </message>
    <message>
        <source>TWAIN からの単一画像の入力</source>
        <translation>Scan one picture</translation>
    </message>
    <message>
        <source>TWAIN からの複数画像一括入力</source>
        <translation>Scan multiple pictures</translation>
    </message>
    <message>
        <source>印刷</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>切取ってクリップボードへ</source>
        <translation>Cut to the clipboard</translation>
    </message>
    <message>
        <source>クリップボードへコピー</source>
        <translation>Copy to the clipboard</translation>
    </message>
    <message>
        <source>新規画像として貼り付け</source>
        <translation>Paste as a new picture</translation>
    </message>
    <message>
        <source>合成貼り付け</source>
        <translation>Paste into the picture</translation>
    </message>
    <message>
        <source>クリップボードをクリヤ</source>
        <translation>Clear the clipboard</translation>
    </message>
    <message>
        <source>元に戻す</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>「元に戻す」バッファをクリヤ</source>
        <translation>Clear the undo history</translation>
    </message>
    <message>
        <source>ズームイン</source>
        <translation>Zoom in</translation>
    </message>
    <message>
        <source>ズームアウト</source>
        <translation>Zoom out</translation>
    </message>
    <message>
        <source>前の画像を表示</source>
        <translation>Show the previous picture</translation>
    </message>
    <message>
        <source>次の画像を表示</source>
        <translation>Show the next picture</translation>
    </message>
    <message>
        <source>全画面表示</source>
        <translation>Full screen</translation>
    </message>
    <message>
        <source>プレビュー領域指定</source>
        <translation>Choose the preview area</translation>
    </message>
    <message>
        <source>輝度・コントラスト自動補正</source>
        <translation>Auto brightness and contrast</translation>
    </message>
    <message>
        <source>輝度・コントラスト・カラーバランス自動補正</source>
        <translation>Auto brightness, contrast and color balance</translation>
    </message>
    <message>
        <source>ノイズ取り名人１</source>
        <translation>Noise Master 1</translation>
    </message>
    <message>
        <source>ノイズ取り名人２</source>
        <translation>Noise Master 2</translation>
    </message>
    <message>
        <source>ガンマ補正（バリエーション）</source>
        <translation>Gamma (variations)</translation>
    </message>
    <message>
        <source>ガンマ補正（トラックバー調整）</source>
        <translation>Gamma (slider)</translation>
    </message>
    <message>
        <source>色調整（バリエーション）</source>
        <translation>Color (variations)</translation>
    </message>
    <message>
        <source>色調整（RGB)</source>
        <translation>Color (RGB)</translation>
    </message>
    <message>
        <source>色調整（UYV)</source>
        <translation>Color (YUV)</translation>
    </message>
    <message>
        <source>輝度調整（バリエーション）</source>
        <translation>Brightness (variations)</translation>
    </message>
    <message>
        <source>輝度調整（トラックバー調整）</source>
        <translation>Brightness (slider)</translation>
    </message>
    <message>
        <source>コントラスト調整（バリエーション）</source>
        <translation>Contrast (variations)</translation>
    </message>
    <message>
        <source>コントラスト調整（トラックバー調整）</source>
        <translation>Contrast (slider)</translation>
    </message>
    <message>
        <source>彩度調整（バリエーション）</source>
        <translation>Saturation (variations)</translation>
    </message>
    <message>
        <source>彩度調整（トラックバー調整）</source>
        <translation>Saturation (slider)</translation>
    </message>
    <message>
        <source>ヒストグラムによる明るさ調整</source>
        <translation>Brightness from the histogram</translation>
    </message>
    <message>
        <source>ヒストグラムの表示</source>
        <translation>Show the histogram</translation>
    </message>
    <message>
        <source>通常法による拡大縮小</source>
        <translation>Resize (normal)</translation>
    </message>
    <message>
        <source>高画質縮小</source>
        <translation>High-quality reduction</translation>
    </message>
    <message>
        <source>高画質拡大</source>
        <translation>High-quality enlargement</translation>
    </message>
    <message>
        <source>切取り</source>
        <translation>Crop</translation>
    </message>
    <message>
        <source>ソフト化</source>
        <translation>Soften</translation>
    </message>
    <message>
        <source>シャープ化</source>
        <translation>Sharpen</translation>
    </message>
    <message>
        <source>ノイズ除去（メディアンフィルター）</source>
        <translation>Reduce noise (median filter)</translation>
    </message>
    <message>
        <source>文字入れ</source>
        <translation>Add text</translation>
    </message>
    <message>
        <source>ガイダンス画面へ</source>
        <translation>Guidance screen</translation>
    </message>
    <message>
        <source>２行目のツールバー表示ＯＮ／ＦＦ</source>
        <translation>Second toolbar row on/off</translation>
    </message>
    <message>
        <source>絵画・イラスト作成</source>
        <translation>Painting and sketch styles</translation>
    </message>
    <message>
        <source>反時計周りに９０度回転</source>
        <translation>Rotate 90° counterclockwise</translation>
    </message>
    <message>
        <source>時計周りに９０度回転</source>
        <translation>Rotate 90° clockwise</translation>
    </message>
    <message>
        <source>１８０度回転</source>
        <translation>Rotate 180°</translation>
    </message>
    <message>
        <source>左右反転</source>
        <translation>Flip horizontal</translation>
    </message>
    <message>
        <source>上下反転</source>
        <translation>Flip vertical</translation>
    </message>
    <message>
        <source>任意角度の回転</source>
        <translation>Rotate by angle</translation>
    </message>
    <message>
        <source>ガンマを下げる</source>
        <translation>Lower gamma</translation>
    </message>
    <message>
        <source>ガンマを上げる</source>
        <translation>Raise gamma</translation>
    </message>
    <message>
        <source>輝度を下げる</source>
        <translation>Lower brightness</translation>
    </message>
    <message>
        <source>輝度を上げる</source>
        <translation>Raise brightness</translation>
    </message>
    <message>
        <source>コントラストを下げる</source>
        <translation>Lower contrast</translation>
    </message>
    <message>
        <source>コントラストを上げる</source>
        <translation>Raise contrast</translation>
    </message>
    <message>
        <source>彩度を下げる</source>
        <translation>Lower saturation</translation>
    </message>
    <message>
        <source>彩度を上げる</source>
        <translation>Raise saturation</translation>
    </message>
    <message>
        <source>減色処理</source>
        <translation>Reduce colors</translation>
    </message>
    <message>
        <source>パレット色数を増やす</source>
        <translation>More palette colors</translation>
    </message>
    <message>
        <source>フルカラーへ変換</source>
        <translation>Convert to full color</translation>
    </message>
    <message>
        <source>２５６色へ変換</source>
        <translation>Convert to 256 colors</translation>
    </message>
    <message>
        <source>モノクロ画像へ</source>
        <translation>Convert to grayscale</translation>
    </message>
    <message>
        <source>セピア色画像へ</source>
        <translation>Convert to sepia</translation>
    </message>
    <message>
        <source>色反転</source>
        <translation>Invert colors</translation>
    </message>
    <message>
        <source>色相の変更</source>
        <translation>Change hue</translation>
    </message>
    <message>
        <source>ソフトスポット</source>
        <translation>Soft spot</translation>
    </message>
    <message>
        <source>ホワイトスポット</source>
        <translation>White spot</translation>
    </message>
    <message>
        <source>ダストスポット</source>
        <translation>Dust spot</translation>
    </message>
    <message>
        <source>照明効果</source>
        <translation>Lighting effects</translation>
    </message>
    <message>
        <source>特定色の強調</source>
        <translation>Emphasize one color</translation>
    </message>
    <message>
        <source>ノイズ付与</source>
        <translation>Add noise</translation>
    </message>
    <message>
        <source>半透明矩形枠</source>
        <translation>Translucent rectangular border</translation>
    </message>
    <message>
        <source>半透明楕円枠</source>
        <translation>Translucent elliptical border</translation>
    </message>
    <message>
        <source>フェイドアウト枠</source>
        <translation>Fade-out border</translation>
    </message>
    <message>
        <source>立体枠</source>
        <translation>Beveled border</translation>
    </message>
    <message>
        <source>波型枠</source>
        <translation>Wavy border</translation>
    </message>
    <message>
        <source>テクスチャー効果</source>
        <translation>Texture</translation>
    </message>
    <message>
        <source>テクスチャー効果（布調）</source>
        <translation>Texture (canvas)</translation>
    </message>
    <message>
        <source>テクスチャー効果（絹目調）</source>
        <translation>Texture (silk)</translation>
    </message>
    <message>
        <source>モザイク</source>
        <translation>Mosaic</translation>
    </message>
    <message>
        <source>エンボス</source>
        <translation>Emboss</translation>
    </message>
    <message>
        <source>輪郭抽出１</source>
        <translation>Find edges 1</translation>
    </message>
    <message>
        <source>輪郭抽出２</source>
        <translation>Find edges 2</translation>
    </message>
    <message>
        <source>波紋調</source>
        <translation>Ripple</translation>
    </message>
    <message>
        <source>渦巻き</source>
        <translation>Swirl</translation>
    </message>
    <message>
        <source>透かしガラス調</source>
        <translation>Frosted glass</translation>
    </message>
    <message>
        <source>壁紙（中央）へ保存</source>
        <translation>Save as wallpaper (centered)</translation>
    </message>
    <message>
        <source>壁紙（タイル）へ保存</source>
        <translation>Save as wallpaper (tiled)</translation>
    </message>
    <message>
        <source>壁紙を読込む</source>
        <translation>Open the wallpaper</translation>
    </message>
    <message>
        <source>外枠の作成</source>
        <translation>Add an outer frame</translation>
    </message>
</context>
<context>
    <name>wallpaper_commands</name>
    <message>
        <source>%1 を起動できません</source>
        <translation>%1 cannot be started</translation>
    </message>
    <message>
        <source>%1 が応答しません</source>
        <translation>%1 does not respond</translation>
    </message>
    <message>
        <source>%1 が失敗しました</source>
        <translation>%1 failed</translation>
    </message>
    <message>
        <source>ファイルを保存できません</source>
        <translation>The file could not be saved.</translation>
    </message>
    <message>
        <source>このデスクトップの壁紙は自動では設定できません。
画像は %1 に保存しました。
オプションの「壁紙作成」で壁紙を設定するコマンド（WallpaperCommand）を指定すると（%f がファイル名になります）、次からそれを使います。</source>
        <translation>The wallpaper of this desktop cannot be set automatically.
The picture was saved as %1.
Enter a command that sets the wallpaper (WallpaperCommand) on the Wallpaper page of the preferences (%f stands for the file name), and Kumirona will use it from then on.</translation>
    </message>
    <message>
        <source>壁紙を設定できませんでした（%1）</source>
        <translation>The wallpaper could not be set (%1).</translation>
    </message>
    <message>
        <source>壁紙を設定できませんでした（設定するモニタがありません）</source>
        <translation>The wallpaper could not be set (there is no monitor to set it on).</translation>
    </message>
    <message>
        <source>保存された壁紙がありません（%1）</source>
        <translation>There is no saved wallpaper (%1).</translation>
    </message>
</context>
</TS>
