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
        <translation>&amp;Rotate/Flip…</translation>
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
    <message>
        <source>ＲＧＢによる色補正(&amp;C)</source>
        <translation>&amp;RGB Color Correction…</translation>
    </message>
    <message>
        <source>ＹＵＶによる色補正(&amp;Y)</source>
        <translation>&amp;YUV Color Correction…</translation>
    </message>
    <message>
        <source>色相変更(&amp;T)</source>
        <translation>&amp;Hue…</translation>
    </message>
    <message>
        <source>特定色相の強調(&amp;S)</source>
        <translation>&amp;Selective Hue…</translation>
    </message>
    <message>
        <source>ｶﾞﾝﾏﾊﾞﾘｴｰｼｮﾝ(&amp;Z)</source>
        <translation>&amp;Gamma Variations…</translation>
    </message>
    <message>
        <source>彩度ﾊﾞﾘｴｰｼｮﾝ(&amp;S)</source>
        <translation>&amp;Saturation Variations…</translation>
    </message>
    <message>
        <source>輝度ﾊﾞﾘｴｰｼｮﾝ(&amp;B)</source>
        <translation>&amp;Brightness Variations…</translation>
    </message>
    <message>
        <source>ｺﾝﾄﾗｽﾄﾊﾞﾘｴｰｼｮﾝ(&amp;C)</source>
        <translation>&amp;Contrast Variations…</translation>
    </message>
    <message>
        <source>ｶﾗｰﾊﾞﾘｴｰｼｮﾝ(&amp;V)</source>
        <translation>Color &amp;Variations…</translation>
    </message>
    <message>
        <source>ｸﾞﾚｰｽｹｰﾙ化(G)</source>
        <translation>&amp;Grayscale</translation>
    </message>
    <message>
        <source>ｾﾋﾟｱ色化(&amp;S)</source>
        <translation>&amp;Sepia</translation>
    </message>
    <message>
        <source>回転情報を適用(&amp;O)</source>
        <translation>Apply EXIF &amp;Orientation</translation>
    </message>
    <message>
        <source>JPEG ファイルを回転情報どおりに無劣化で回転して保存します（変更していない画像に使えます）</source>
        <translation>Rotates the JPEG file as its orientation tag says, without loss, and saves it (for unchanged pictures)</translation>
    </message>
    <message>
        <source>減色処理(&amp;D)</source>
        <translation>&amp;Reduce Colors…</translation>
    </message>
    <message>
        <source>ﾊﾟﾚｯﾄ色数を増加(I)</source>
        <translation>&amp;Increase Colors…</translation>
    </message>
    <message>
        <source>色反転(&amp;R)</source>
        <translation>&amp;Invert Colors</translation>
    </message>
    <message>
        <source>ﾓｻﾞｲｸ(&amp;M)</source>
        <translation>&amp;Mosaic…</translation>
    </message>
    <message>
        <source>ｴﾝﾎﾞｽ(&amp;E)</source>
        <translation>&amp;Emboss</translation>
    </message>
    <message>
        <source>エンボス（浮き出し）：グレー256色（8ビット）の画像に使えます。カラー画像は先にグレースケールにしてください</source>
        <translation>Emboss: works on 256-level (8-bit) grayscale pictures. Convert a color picture to grayscale first</translation>
    </message>
    <message>
        <source>輪郭抽出：ﾛﾊﾞｰﾂ法(&amp;R)</source>
        <translation>Find Edges: &amp;Roberts</translation>
    </message>
    <message>
        <source>輪郭抽出：ﾗﾌﾟﾗｼｱﾝ法(&amp;L)</source>
        <translation>Find Edges: &amp;Laplacian</translation>
    </message>
    <message>
        <source>シャープ化(&amp;E)</source>
        <translation>Sharp&amp;en…</translation>
    </message>
    <message>
        <source>ソフト化(&amp;S)</source>
        <translation>&amp;Soften…</translation>
    </message>
    <message>
        <source>ノイズ除去［ﾒﾃﾞｨｱﾝﾌｨﾙﾀ](&amp;N)</source>
        <translation>Reduce &amp;Noise (Median)…</translation>
    </message>
    <message>
        <source>通常法での拡大/縮小(&amp;N)</source>
        <translation>&amp;Resize…</translation>
    </message>
    <message>
        <source>高画質拡大/縮小 [ｵｰﾊﾞｰｻﾝﾌﾟﾘﾝｸﾞ](&amp;O)</source>
        <translation>High-Quality Resize (&amp;Oversampling)…</translation>
    </message>
    <message>
        <source>高画質拡大/縮小 [2次元線形補間](&amp;L)</source>
        <translation>High-Quality Resize (Bi&amp;linear)…</translation>
    </message>
    <message>
        <source>4:3画面用画像を5:4画面用に補正(&amp;1)</source>
        <translation>Adjust a 4:3 Picture for a 5:4 Screen (&amp;1)</translation>
    </message>
    <message>
        <source>5:4画面用画像を4:3画面用に補正(&amp;2)</source>
        <translation>Adjust a 5:4 Picture for a 4:3 Screen (&amp;2)</translation>
    </message>
    <message>
        <source>赤目補正(&amp;Y)...</source>
        <translation>Red-E&amp;ye Correction…</translation>
    </message>
    <message>
        <source>切取(&amp;U)</source>
        <translation>Cr&amp;op…</translation>
    </message>
    <message>
        <source>枠を描いて切取(&amp;K)</source>
        <translation>Crop to a Drawn Fra&amp;me</translation>
    </message>
    <message>
        <source>画像の上に枠を描いて切り取ります</source>
        <translation>Draw a frame on the picture and crop to it</translation>
    </message>
    <message>
        <source>ｶﾞﾝﾏ補正(&amp;G)</source>
        <translation>&amp;Gamma…</translation>
    </message>
    <message>
        <source>ｺﾝﾄﾗｽﾄ調整(&amp;C)</source>
        <translation>&amp;Contrast…</translation>
    </message>
    <message>
        <source>彩度調整(&amp;H)</source>
        <translation>Satu&amp;ration…</translation>
    </message>
    <message>
        <source>輝度調整(&amp;B)</source>
        <translation>&amp;Brightness…</translation>
    </message>
    <message>
        <source>輝度・ｺﾝﾄﾗｽﾄを自動補正(&amp;A)</source>
        <translation>&amp;Auto Brightness/Contrast</translation>
    </message>
    <message>
        <source>輝度・ｺﾝﾄﾗｽﾄ・ｶﾗｰﾊﾞﾗﾝｽを自動補正(&amp;C)</source>
        <translation>Auto Brightness/Contrast/&amp;Color Balance</translation>
    </message>
    <message>
        <source>ﾉｲｽﾞ取り名人Ａ(&amp;N)</source>
        <translation>&amp;Noise Cleaner A</translation>
    </message>
    <message>
        <source>ﾋｽﾄｸﾞﾗﾑ(&amp;H)</source>
        <translation>&amp;Histogram…</translation>
    </message>
    <message>
        <source>ﾋｽﾄｸﾞﾗﾑ調整(&amp;H)</source>
        <translation>&amp;Levels…</translation>
    </message>
    <message>
        <source>ﾉｲｽﾞ取り名人Ｂ(&amp;M)</source>
        <translation>Noise Cleaner &amp;B</translation>
    </message>
    <message>
        <source>自動補正方法のｶｽﾀﾏｲｽﾞ(&amp;P)</source>
        <translation>Customize Auto &amp;Correction…</translation>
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
    <message>
        <source>拡大縮小処理中</source>
        <translation>Resizing</translation>
    </message>
    <message>
        <source>減色処理中</source>
        <translation>Reducing colors</translation>
    </message>
    <message>
        <source>輝度調整中</source>
        <translation>Adjusting brightness</translation>
    </message>
    <message>
        <source>カラーバランス調整中</source>
        <translation>Adjusting the color balance</translation>
    </message>
    <message>
        <source>グレースケール変換中</source>
        <translation>Converting to grayscale</translation>
    </message>
    <message>
        <source>ネガポジ反転中</source>
        <translation>Inverting colors</translation>
    </message>
    <message>
        <source>回転反転処理中</source>
        <translation>Rotating or flipping</translation>
    </message>
    <message>
        <source>サイズ変更中</source>
        <translation>Resizing</translation>
    </message>
    <message>
        <source>切り抜き中</source>
        <translation>Cropping</translation>
    </message>
    <message>
        <source>モザイク処理中</source>
        <translation>Applying the mosaic</translation>
    </message>
    <message>
        <source>エンボス処理中</source>
        <translation>Embossing</translation>
    </message>
    <message>
        <source>輪郭抽出中</source>
        <translation>Finding edges</translation>
    </message>
    <message>
        <source>コントラスト調整中</source>
        <translation>Adjusting contrast</translation>
    </message>
    <message>
        <source>ガンマ補正中</source>
        <translation>Correcting gamma</translation>
    </message>
    <message>
        <source>彩度調整中</source>
        <translation>Adjusting saturation</translation>
    </message>
    <message>
        <source>レベル補正中</source>
        <translation>Adjusting levels</translation>
    </message>
    <message>
        <source>色相調整中</source>
        <translation>Adjusting hue</translation>
    </message>
    <message>
        <source>特定色相の強調中</source>
        <translation>Emphasizing the selected hue</translation>
    </message>
    <message>
        <source>スムージング中</source>
        <translation>Smoothing</translation>
    </message>
    <message>
        <source>画像縮小中</source>
        <translation>Reducing the picture</translation>
    </message>
    <message>
        <source>ｸﾞﾚｰｽｹｰﾙ化</source>
        <translation>Converting to grayscale</translation>
    </message>
    <message>
        <source>色調補正中</source>
        <translation>Correcting colors</translation>
    </message>
    <message>
        <source>色反転</source>
        <translation>Inverting colors</translation>
    </message>
    <message>
        <source>解像度補正処理中</source>
        <translation>Correcting the aspect ratio</translation>
    </message>
    <message>
        <source>切取処理中</source>
        <translation>Cropping</translation>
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
    <name>PhotoInfoPanel</name>
    <message>
        <source>ファイル名</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>フォルダー</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>ファイルサイズ</source>
        <translation>File size</translation>
    </message>
    <message>
        <source>形式</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>品質（推定）</source>
        <translation>Quality (estimated)</translation>
    </message>
    <message>
        <source>画素数</source>
        <translation>Dimensions</translation>
    </message>
    <message>
        <source>色深度</source>
        <translation>Bit depth</translation>
    </message>
    <message>
        <source>カラープロファイル</source>
        <translation>Color profile</translation>
    </message>
    <message>
        <source>カメラ</source>
        <translation>Camera</translation>
    </message>
    <message>
        <source>レンズ</source>
        <translation>Lens</translation>
    </message>
    <message>
        <source>露出時間</source>
        <translation>Exposure time</translation>
    </message>
    <message>
        <source>絞り</source>
        <translation>Aperture</translation>
    </message>
    <message>
        <source>ISO 感度</source>
        <translation>ISO speed</translation>
    </message>
    <message>
        <source>焦点距離</source>
        <translation>Focal length</translation>
    </message>
    <message>
        <source>撮影日時</source>
        <translation>Date taken</translation>
    </message>
    <message>
        <source>位置（緯度, 経度）</source>
        <translation>Location (latitude, longitude)</translation>
    </message>
    <message>
        <source>高度</source>
        <translation>Altitude</translation>
    </message>
    <message>
        <source>タイトル</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>キーワード</source>
        <translation>Keywords</translation>
    </message>
    <message>
        <source>評価</source>
        <translation>Rating</translation>
    </message>
    <message>
        <source>%1（%2）</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>%1 バイト</source>
        <translation>%1 bytes</translation>
    </message>
    <message>
        <source>%1 ビット</source>
        <translation>%1-bit</translation>
    </message>
    <message>
        <source>不採用</source>
        <translation>Rejected</translation>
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
    <name>TAlbumForm</name>
    <message>
        <source>画像カタログの作成</source>
        <translation>Create Picture Catalog</translation>
    </message>
    <message>
        <source>カタログ格納先フォルダ</source>
        <translation>Catalog Folder</translation>
    </message>
    <message>
        <source>ここで指定したフォルダに、サムネイルとＨＴＭＬが作成されます</source>
        <translation>The thumbnails and the HTML are created in this folder</translation>
    </message>
    <message>
        <source>カタログファイル名</source>
        <translation>Catalog file name</translation>
    </message>
    <message>
        <source>カタログタイトル</source>
        <translation>Catalog title</translation>
    </message>
    <message>
        <source>サムネイルの列数</source>
        <translation>Thumbnail columns</translation>
    </message>
    <message>
        <source>サムネイルの大きさ（ピクセル）</source>
        <translation>Thumbnail size (pixels)</translation>
    </message>
    <message>
        <source>元画像へのハイパーリンクは行わない （カタログ一覧のみ）</source>
        <translation>No links to the original pictures (catalog only)</translation>
    </message>
    <message>
        <source>元画像へのハイパーリンクを挿入する （一覧＋元画像表示）</source>
        <translation>Link to the original pictures (catalog and originals)</translation>
    </message>
    <message>
        <source>ハイパーリンクへのパス情報を出力しない</source>
        <translation>Leave the folder path out of the links</translation>
    </message>
    <message>
        <source>ホームページなどで利用する場合に指定します（同じフォルダに元画像が必要）</source>
        <translation>For use on a website (the original pictures must be in the same folder)</translation>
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
        <source>画像カタログの格納フォルダ</source>
        <translation>Folder for the Picture Catalog</translation>
    </message>
    <message>
        <source>格納先のフォルダが指定されていません</source>
        <translation>No catalog folder has been chosen</translation>
    </message>
    <message>
        <source>カタログのファイル名が指定されていません</source>
        <translation>No catalog file name has been entered</translation>
    </message>
    <message>
        <source>サムネイル作成中</source>
        <translation>Creating thumbnails</translation>
    </message>
    <message>
        <source>ＨＴＭＬファイルを作成できません</source>
        <translation>The HTML file cannot be created</translation>
    </message>
    <message>
        <source>ＨＴＭＬファイルを開けません</source>
        <translation>The HTML file cannot be opened</translation>
    </message>
</context>
<context>
    <name>TBatchJobForm</name>
    <message>
        <source>選択された画像の一括処理</source>
        <translation>Batch Processing of Selected Pictures</translation>
    </message>
    <message>
        <source>処理内容</source>
        <translation>Task</translation>
    </message>
    <message>
        <source>処理対象フォルダ</source>
        <translation>Source folder</translation>
    </message>
    <message>
        <source>処理対象画像数</source>
        <translation>Pictures to process</translation>
    </message>
    <message>
        <source>処理後画像格納フォルダ</source>
        <translation>Output folder</translation>
    </message>
    <message>
        <source>一括処理方法の設定エリア</source>
        <translation>Batch settings</translation>
    </message>
    <message>
        <source>回転／反転の方法</source>
        <translation>Rotate/flip</translation>
    </message>
    <message>
        <source>時計回りに９０°回転</source>
        <translation>Rotate 90° clockwise</translation>
    </message>
    <message>
        <source>反時計回りに９０度回転</source>
        <translation>Rotate 90° counterclockwise</translation>
    </message>
    <message>
        <source>１８０°回転</source>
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
        <source>大きさの揃え方</source>
        <translation>Resize to</translation>
    </message>
    <message>
        <source>縦の長さを揃える（縦横比固定）</source>
        <translation>Same height (keep aspect ratio)</translation>
    </message>
    <message>
        <source>横の長さを揃える（縦横比固定）</source>
        <translation>Same width (keep aspect ratio)</translation>
    </message>
    <message>
        <source>縦横とも同じ大きさに揃える</source>
        <translation>Same width and height</translation>
    </message>
    <message>
        <source>縦横のうち長辺を指定寸法にする</source>
        <translation>Long side to the given size</translation>
    </message>
    <message>
        <source>一定比率（％で指定）</source>
        <translation>Fixed ratio (in %)</translation>
    </message>
    <message>
        <source>縦</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>横</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>長辺</source>
        <translation>Long side</translation>
    </message>
    <message>
        <source>寸法比</source>
        <translation>Ratio</translation>
    </message>
    <message>
        <source>変換後の画像ファイル形式</source>
        <translation>Output file format</translation>
    </message>
    <message>
        <source>色調整方法</source>
        <translation>Color adjustment</translation>
    </message>
    <message>
        <source>青み</source>
        <translation>More blue</translation>
    </message>
    <message>
        <source>黄色</source>
        <translation>More yellow</translation>
    </message>
    <message>
        <source>赤み</source>
        <translation>More red</translation>
    </message>
    <message>
        <source>緑</source>
        <translation>More green</translation>
    </message>
    <message>
        <source>補正幅</source>
        <translation>Strength</translation>
    </message>
    <message>
        <source>上記の調整はバリエーションによる色補正に準じています</source>
        <translation>These adjustments follow the Color Variations correction</translation>
    </message>
    <message>
        <source>ガンマ補正量</source>
        <translation>Gamma correction</translation>
    </message>
    <message>
        <source>＋＋ （もっと明るく）</source>
        <translation>++ (much lighter)</translation>
    </message>
    <message>
        <source>＋   （明るく）</source>
        <translation>+   (lighter)</translation>
    </message>
    <message>
        <source>－   （暗く）</source>
        <translation>−   (darker)</translation>
    </message>
    <message>
        <source>－－ （もっと暗く）</source>
        <translation>−− (much darker)</translation>
    </message>
    <message>
        <source>彩度調整量</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>＋＋ （もっと鮮やかに）</source>
        <translation>++ (much more vivid)</translation>
    </message>
    <message>
        <source>＋   （鮮やかに）</source>
        <translation>+   (more vivid)</translation>
    </message>
    <message>
        <source>－   （くすませる）</source>
        <translation>−   (duller)</translation>
    </message>
    <message>
        <source>－－ （もっとくすませる）</source>
        <translation>−− (much duller)</translation>
    </message>
    <message>
        <source>輝度調整量</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>コントラスト調整量</source>
        <translation>Contrast</translation>
    </message>
    <message>
        <source>＋＋ （もっとくっきり）</source>
        <translation>++ (much crisper)</translation>
    </message>
    <message>
        <source>＋   （くっきり）</source>
        <translation>+   (crisper)</translation>
    </message>
    <message>
        <source>－   （ぼんやり）</source>
        <translation>−   (softer)</translation>
    </message>
    <message>
        <source>－－ （もっとぼんやり）</source>
        <translation>−− (much softer)</translation>
    </message>
    <message>
        <source>格納先変更</source>
        <translation>Change Folder…</translation>
    </message>
    <message>
        <source>一括処理中止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>一括処理開始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>処理中画像名</source>
        <translation>Processing</translation>
    </message>
    <message>
        <source>処理済画像数</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>未処理画像数</source>
        <translation>Remaining</translation>
    </message>
    <message>
        <source>設定項目はありません</source>
        <translation>There is nothing to set</translation>
    </message>
    <message>
        <source>処理済画像の格納フォルダーの選択</source>
        <translation>Choose the Folder for the Processed Pictures</translation>
    </message>
    <message numerus="yes">
        <source>処理後画像格納フォルダには同じ名前の画像がすでに %n 枚あります。
置き換えますか？（「いいえ」ではそれらの画像を処理しません）</source>
        <translation>
            <numerusform>The output folder already has %n picture with the same name.
Replace it? (With No, that picture is not processed.)</numerusform>
            <numerusform>The output folder already has %n pictures with the same names.
Replace them? (With No, those pictures are not processed.)</numerusform>
        </translation>
    </message>
    <message>
        <source>一括処理を中断しました</source>
        <translation>Batch processing was stopped</translation>
    </message>
    <message>
        <source>一括処理が終了しました</source>
        <translation>Batch processing is finished</translation>
    </message>
    <message numerus="yes">
        <source>
保存できなかった画像が %n 枚あります</source>
        <translation>
            <numerusform>
%n picture could not be saved</numerusform>
            <numerusform>
%n pictures could not be saved</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>
処理できなかったため保存しなかった画像が %n 枚あります</source>
        <translation>
            <numerusform>
%n picture could not be processed and was not saved</numerusform>
            <numerusform>
%n pictures could not be processed and were not saved</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>
撮影情報を書き込めずに保存した画像が %n 枚あります</source>
        <translation>
            <numerusform>
%n picture was saved without its photo information</numerusform>
            <numerusform>
%n pictures were saved without their photo information</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>
処理しなかった画像が %n 枚あります</source>
        <translation>
            <numerusform>
%n picture was skipped</numerusform>
            <numerusform>
%n pictures were skipped</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>
無劣化で回転できず再圧縮して保存した JPEG が %n 枚あります</source>
        <translation>
            <numerusform>
%n JPEG could not be rotated without loss and was recompressed</numerusform>
            <numerusform>
%n JPEGs could not be rotated without loss and were recompressed</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TBrowser</name>
    <message>
        <source>表示(&amp;V)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>ホーム (%1)</source>
        <translation>Home (%1)</translation>
    </message>
    <message>
        <source>新規フォルダを作成</source>
        <translation>New folder</translation>
    </message>
    <message>
        <source>サムネイルの作成／更新／表示</source>
        <translation>Create, update and show thumbnails</translation>
    </message>
    <message>
        <source>サムネイル作成中止</source>
        <translation>Stop creating thumbnails</translation>
    </message>
    <message>
        <source>名前順ソート切替え</source>
        <translation>Reverse name order</translation>
    </message>
    <message>
        <source>選択した画像をSorvaneで開く</source>
        <translation>Open the selected pictures in Sorvane</translation>
    </message>
    <message>
        <source>ｽﾗｲﾄﾞｼｮｰ切替時間</source>
        <translation>Slide show interval</translation>
    </message>
    <message>
        <source>スライドショーの切替時間を秒で指定</source>
        <translation>Seconds each picture of the slide show is shown</translation>
    </message>
    <message>
        <source>選択した画像をスライドショー</source>
        <translation>Slide show of the selected pictures</translation>
    </message>
    <message>
        <source>選択した画像をコピー</source>
        <translation>Copy the selected pictures</translation>
    </message>
    <message>
        <source>選択した画像を移動</source>
        <translation>Move the selected pictures</translation>
    </message>
    <message>
        <source>選択した画像の名前を変更</source>
        <translation>Rename the selected pictures</translation>
    </message>
    <message>
        <source>選択した画像を削除</source>
        <translation>Delete the selected pictures</translation>
    </message>
    <message>
        <source>全ての画像を選択</source>
        <translation>Select all pictures</translation>
    </message>
    <message>
        <source>選択を解除</source>
        <translation>Select none</translation>
    </message>
    <message>
        <source>ＨＴＭＬ画像カタログを作成</source>
        <translation>Create an HTML picture catalog</translation>
    </message>
    <message>
        <source>ﾌｫﾙﾀﾞｰ(&amp;D)</source>
        <translation>F&amp;older</translation>
    </message>
    <message>
        <source>ﾌｫﾙﾀﾞｰ内画像のｻﾑﾈｲﾙを作成／更新／表示(&amp;S)</source>
        <translation>&amp;Show Thumbnails (Create/Update)</translation>
    </message>
    <message>
        <source>ﾌｫﾙﾀﾞｰ内のｻﾑﾈｲﾙを削除(&amp;D)</source>
        <translation>&amp;Delete Thumbnails in Folder</translation>
    </message>
    <message>
        <source>ﾌｫﾙﾀﾞｰ内の画像ｶﾀﾛｸﾞを作成(&amp;C)</source>
        <translation>Create Picture &amp;Catalog…</translation>
    </message>
    <message>
        <source>ｻﾌﾞﾌｫﾙﾀﾞｰを作成(&amp;N)</source>
        <translation>&amp;New Subfolder…</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙ(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>選択された画像をSorvaneで開く(&amp;P)</source>
        <translation>O&amp;pen in Sorvane</translation>
    </message>
    <message>
        <source>選択された画像をｽﾗｲﾄﾞｼｮｰ表示(&amp;V)</source>
        <translation>Sli&amp;de Show</translation>
    </message>
    <message>
        <source>選択された画像をｺﾋﾟｰ(&amp;C)</source>
        <translation>&amp;Copy To…</translation>
    </message>
    <message>
        <source>選択された画像を移動(&amp;M)</source>
        <translation>&amp;Move To…</translation>
    </message>
    <message>
        <source>選択された画像を削除(&amp;D)</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>選択された画像をﾘﾈｰﾑ(&amp;N)</source>
        <translation>Re&amp;name…</translation>
    </message>
    <message>
        <source>選択された画像を連番化(&amp;R)</source>
        <translation>&amp;Rename in Sequence…</translation>
    </message>
    <message>
        <source>選択された画像に回転情報を適用(&amp;O)</source>
        <translation>Apply EXIF &amp;Orientation</translation>
    </message>
    <message>
        <source>選択(&amp;S)</source>
        <translation>&amp;Select</translation>
    </message>
    <message>
        <source>全画像を選択(&amp;A)</source>
        <translation>Select &amp;All</translation>
    </message>
    <message>
        <source>選択を解除(&amp;R)</source>
        <translation>Select &amp;None</translation>
    </message>
    <message>
        <source>名前順ｿｰﾄ正逆反転(&amp;S)</source>
        <translation>Reverse &amp;Sort Order</translation>
    </message>
    <message>
        <source>一括処理(&amp;B)</source>
        <translation>&amp;Batch</translation>
    </message>
    <message>
        <source>動作環境(&amp;O)</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <source>ﾌﾞﾗｳｻﾞ設定(&amp;B)</source>
        <translation>&amp;Browser Settings…</translation>
    </message>
    <message>
        <source>Sorvaneで開く</source>
        <translation>Open in Sorvane</translation>
    </message>
    <message>
        <source>全画面表示</source>
        <translation>Full Screen</translation>
    </message>
    <message>
        <source>ｺﾋﾟｰ</source>
        <translation>Copy To…</translation>
    </message>
    <message>
        <source>移動</source>
        <translation>Move To…</translation>
    </message>
    <message>
        <source>削除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>選択された画像</source>
        <translation>Selected</translation>
    </message>
    <message>
        <source>表示中の全画像</source>
        <translation>Shown</translation>
    </message>
    <message>
        <source>処理中画像</source>
        <translation>Processing</translation>
    </message>
    <message>
        <source>作成中断</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>１頁目を表示</source>
        <translation>First page</translation>
    </message>
    <message>
        <source>１頁戻る</source>
        <translation>Previous page</translation>
    </message>
    <message>
        <source>１行戻る</source>
        <translation>Previous row</translation>
    </message>
    <message>
        <source>１行進む</source>
        <translation>Next row</translation>
    </message>
    <message>
        <source>１頁進む</source>
        <translation>Next page</translation>
    </message>
    <message>
        <source>最終頁を表示</source>
        <translation>Last page</translation>
    </message>
    <message>
        <source>画像が選択されていません</source>
        <translation>No pictures are selected</translation>
    </message>
    <message>
        <source>移動先フォルダーの選択（サムネイルも同時に移動します）</source>
        <translation>Choose the Destination Folder (the thumbnails move too)</translation>
    </message>
    <message>
        <source>コピー先フォルダーの選択（サムネイルも同時にコピーします）</source>
        <translation>Choose the Destination Folder (the thumbnails are copied too)</translation>
    </message>
    <message>
        <source>画像の移動先フォルダーを選択（サムネイルも同時に移動します）</source>
        <translation>Move Pictures To (the thumbnails move too)</translation>
    </message>
    <message>
        <source>画像のコピー先フォルダーを選択（サムネイルも同時にコピーします）</source>
        <translation>Copy Pictures To (the thumbnails are copied too)</translation>
    </message>
    <message>
        <source>同じ名前のファイルがあるため、次の画像は移動しませんでした：
</source>
        <translation>These pictures were not moved because files with the same names exist:
</translation>
    </message>
    <message>
        <source>同じ名前のファイルがあるため、次の画像はコピーしませんでした：
</source>
        <translation>These pictures were not copied because files with the same names exist:
</translation>
    </message>
    <message numerus="yes">
        <source>ほか %n 件</source>
        <translation>
            <numerusform>and %n more</numerusform>
            <numerusform>and %n more</numerusform>
        </translation>
    </message>
    <message>
        <source>ファイルが見つかりません</source>
        <translation>File not found</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>次のファイルはごみ箱へ移動できませんでした：
</source>
        <translation>These files could not be moved to the trash:
</translation>
    </message>
    <message>
        <source>次のファイルは削除できませんでした：
</source>
        <translation>These files could not be deleted:
</translation>
    </message>
    <message numerus="yes">
        <source>%n個の画像を削除します</source>
        <translation>
            <numerusform>Delete %n picture?</numerusform>
            <numerusform>Delete %n pictures?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n個の画像をごみ箱へ移動します</source>
        <translation>
            <numerusform>Move %n picture to the trash?</numerusform>
            <numerusform>Move %n pictures to the trash?</numerusform>
        </translation>
    </message>
    <message>
        <source>この画像を削除します</source>
        <translation>Delete this picture?</translation>
    </message>
    <message>
        <source>この画像をごみ箱へ移動します</source>
        <translation>Move this picture to the trash?</translation>
    </message>
    <message>
        <source>ファイル名変更</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>変更後のファイル名</source>
        <translation>New file name</translation>
    </message>
    <message>
        <source>次の画像は無劣化で回転情報を適用できなかったため、そのままです：
</source>
        <translation>The orientation could not be applied without loss to these pictures, so they are unchanged:
</translation>
    </message>
    <message>
        <source>［サムネイルの作成／更新／表示］で、現在のフォルダーをサムネイル表示します</source>
        <translation>Click [Create, update and show thumbnails] to show the current folder as thumbnails</translation>
    </message>
    <message>
        <source>新規フォルダーの作成</source>
        <translation>New Folder</translation>
    </message>
    <message>
        <source>フォルダー名</source>
        <translation>Folder name</translation>
    </message>
    <message numerus="yes">
        <source>%n個のサムネイルをごみ箱へ移動します</source>
        <translation>
            <numerusform>Move %n thumbnail to the trash?</numerusform>
            <numerusform>Move %n thumbnails to the trash?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n個のサムネイルを削除します</source>
        <translation>
            <numerusform>Delete %n thumbnail?</numerusform>
            <numerusform>Delete %n thumbnails?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n個のサムネイルをごみ箱へ移動できませんでした</source>
        <translation>
            <numerusform>%n thumbnail could not be moved to the trash</numerusform>
            <numerusform>%n thumbnails could not be moved to the trash</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n個のサムネイルを削除できませんでした</source>
        <translation>
            <numerusform>%n thumbnail could not be deleted</numerusform>
            <numerusform>%n thumbnails could not be deleted</numerusform>
        </translation>
    </message>
    <message>
        <source>サムネイル作成／読込中：全%1 のうち %2 を処理中・・・しばらくお待ちください</source>
        <translation>Creating/loading thumbnails: %2 of %1… please wait</translation>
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
    <name>TCIncForm</name>
    <message>
        <source>色数増加</source>
        <translation>Increase Colors</translation>
    </message>
    <message>
        <source>変更後のﾊﾟﾚｯﾄ色数</source>
        <translation>Number of colors</translation>
    </message>
    <message>
        <source>１６７０万色</source>
        <translation>16.7 million colors</translation>
    </message>
    <message>
        <source>２５６色</source>
        <translation>256 colors</translation>
    </message>
    <message>
        <source>１６色</source>
        <translation>16 colors</translation>
    </message>
</context>
<context>
    <name>TCVarForm</name>
    <message>
        <source>青み</source>
        <translation>Bluer</translation>
    </message>
    <message>
        <source>黄色</source>
        <translation>Yellower</translation>
    </message>
    <message>
        <source>赤み</source>
        <translation>Redder</translation>
    </message>
    <message>
        <source>緑</source>
        <translation>Greener</translation>
    </message>
    <message>
        <source>カラーバリエーション</source>
        <translation>Color Variations</translation>
    </message>
</context>
<context>
    <name>TColSplitForm</name>
    <message>
        <source>特定色相の強調</source>
        <translation>Selective Hue</translation>
    </message>
    <message>
        <source>Ｒ</source>
        <translation>R</translation>
    </message>
    <message>
        <source>Ｇ</source>
        <translation>G</translation>
    </message>
    <message>
        <source>Ｂ</source>
        <translation>B</translation>
    </message>
    <message>
        <source>強調色相の中心</source>
        <translation>Hue center</translation>
    </message>
    <message>
        <source>強調色相の幅</source>
        <translation>Hue width</translation>
    </message>
    <message>
        <source>強調色相の彩度</source>
        <translation>Hue saturation</translation>
    </message>
    <message>
        <source>非強調部の彩度</source>
        <translation>Rest saturation</translation>
    </message>
    <message>
        <source>リセット</source>
        <translation>Reset</translation>
    </message>
</context>
<context>
    <name>TContrastForm</name>
    <message>
        <source>コントラスト調整</source>
        <translation>Contrast</translation>
    </message>
    <message>
        <source>コントラスト補正値</source>
        <translation>Contrast</translation>
    </message>
    <message>
        <source>ぼんやり</source>
        <translation>Softer</translation>
    </message>
    <message>
        <source>くっきり</source>
        <translation>Crisper</translation>
    </message>
</context>
<context>
    <name>TCutForm</name>
    <message>
        <source>画像の切り取り</source>
        <translation>Crop</translation>
    </message>
    <message>
        <source>固定サイズ</source>
        <translation>Fixed size</translation>
    </message>
    <message>
        <source>６４０Ｘ４８０</source>
        <translation>640 × 480</translation>
    </message>
    <message>
        <source>８００Ｘ６００</source>
        <translation>800 × 600</translation>
    </message>
    <message>
        <source>１０２４Ｘ７６８</source>
        <translation>1024 × 768</translation>
    </message>
    <message>
        <source>１１５２Ｘ８６４</source>
        <translation>1152 × 864</translation>
    </message>
    <message>
        <source>１２８０Ｘ１０２４</source>
        <translation>1280 × 1024</translation>
    </message>
    <message>
        <source>縦横比固定</source>
        <translation>Fixed aspect ratio</translation>
    </message>
    <message>
        <source>現在の比率</source>
        <translation>Current ratio</translation>
    </message>
    <message>
        <source>４：３</source>
        <translation>4:3</translation>
    </message>
    <message>
        <source>５：４</source>
        <translation>5:4</translation>
    </message>
    <message>
        <source>任意サイズ</source>
        <translation>Custom size</translation>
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
        <source>基準位置の指定</source>
        <translation>Anchor</translation>
    </message>
    <message>
        <source>JPEG のブロック境界 (%1 ピクセル) に合わせます</source>
        <translation>Snaps to the JPEG block edges (%1 pixels)</translation>
    </message>
    <message>
        <source>・</source>
        <translation>•</translation>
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
    <name>TDitherForm</name>
    <message>
        <source>減色処理</source>
        <translation>Reduce Colors</translation>
    </message>
    <message>
        <source>減色後のﾊﾟﾚｯﾄ色数</source>
        <translation>Number of colors</translation>
    </message>
    <message>
        <source>２５６色</source>
        <translation>256 colors</translation>
    </message>
    <message>
        <source>１６色</source>
        <translation>16 colors</translation>
    </message>
    <message>
        <source>白黒２値</source>
        <translation>Black and white</translation>
    </message>
    <message>
        <source>減色方法</source>
        <translation>Method</translation>
    </message>
    <message>
        <source>誤差拡散法</source>
        <translation>Error diffusion</translation>
    </message>
    <message>
        <source>近似色</source>
        <translation>Nearest color</translation>
    </message>
    <message>
        <source>減色時のﾊﾟﾚｯﾄ</source>
        <translation>Palette</translation>
    </message>
    <message>
        <source>最適化ﾊﾟﾚｯﾄ</source>
        <translation>Optimized palette</translation>
    </message>
    <message>
        <source>固定(Windows標準色)</source>
        <translation>Fixed (Windows standard colors)</translation>
    </message>
</context>
<context>
    <name>TFullScreenView</name>
    <message>
        <source>画像縮小中</source>
        <translation>Reducing the picture</translation>
    </message>
    <message>
        <source>全選択</source>
        <translation>All</translation>
    </message>
    <message>
        <source>任意選択</source>
        <translation>Select</translation>
    </message>
    <message>
        <source>幅</source>
        <translation>W</translation>
    </message>
    <message>
        <source>高</source>
        <translation>H</translation>
    </message>
    <message>
        <source>マニュアルでサイズを設定する場合ここに入力</source>
        <translation>Type a size here to set it by hand</translation>
    </message>
    <message>
        <source>切り取り</source>
        <translation>Crop</translation>
    </message>
    <message>
        <source>ｷｬﾝｾﾙ</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>表示倍率</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>縮小</source>
        <translation>Fit</translation>
    </message>
    <message>
        <source>×１</source>
        <translation>×1</translation>
    </message>
    <message>
        <source>×２</source>
        <translation>×2</translation>
    </message>
    <message>
        <source>×４</source>
        <translation>×4</translation>
    </message>
    <message>
        <source>×８</source>
        <translation>×8</translation>
    </message>
    <message>
        <source>指定された範囲では切取りができません</source>
        <translation>The picture cannot be cropped to this area</translation>
    </message>
    <message>
        <source>確認</source>
        <translation>Confirm</translation>
    </message>
</context>
<context>
    <name>TGVarForm</name>
    <message>
        <source>－－</source>
        <translation>−−</translation>
    </message>
    <message>
        <source>－</source>
        <translation>−</translation>
    </message>
    <message>
        <source>＋</source>
        <translation>+</translation>
    </message>
    <message>
        <source>＋＋</source>
        <translation>++</translation>
    </message>
    <message>
        <source>ガンマバリエーション</source>
        <translation>Gamma Variations</translation>
    </message>
    <message>
        <source>彩度バリエーション</source>
        <translation>Saturation Variations</translation>
    </message>
    <message>
        <source>輝度バリエーション</source>
        <translation>Brightness Variations</translation>
    </message>
    <message>
        <source>コントラストバリエーション</source>
        <translation>Contrast Variations</translation>
    </message>
</context>
<context>
    <name>TGammaForm</name>
    <message>
        <source>ガンマ補正</source>
        <translation>Gamma</translation>
    </message>
    <message>
        <source>ガンマ補正値</source>
        <translation>Gamma</translation>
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
    <name>THistForm</name>
    <message>
        <source>ヒストグラム</source>
        <translation>Histogram</translation>
    </message>
    <message>
        <source>平均</source>
        <translation>Avg</translation>
    </message>
</context>
<context>
    <name>THistFuncForm</name>
    <message>
        <source>ヒストグラム補正</source>
        <translation>Levels</translation>
    </message>
    <message>
        <source>この帯の両端をドラッグして明度範囲を指定します</source>
        <translation>Drag the ends of this bar to set the tonal range</translation>
    </message>
    <message>
        <source>平均</source>
        <translation>Avg</translation>
    </message>
    <message>
        <source>自動調整</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>リセット</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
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
    <name>TKidoForm</name>
    <message>
        <source>輝度調整</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>輝度補正値</source>
        <translation>Brightness</translation>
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
        <translation>Diagonal lines</translation>
    </message>
    <message>
        <source>縦縞</source>
        <translation>Vertical lines</translation>
    </message>
    <message>
        <source>横縞</source>
        <translation>Horizontal lines</translation>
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
    <name>TMedianForm</name>
    <message>
        <source>ノイズ除去（メディアンフィルター）</source>
        <translation>Reduce Noise (Median Filter)</translation>
    </message>
    <message>
        <source>ノイズ除去方法</source>
        <translation>Method</translation>
    </message>
    <message>
        <source>通常法（ﾒﾃﾞｨｱﾝ）</source>
        <translation>Standard (median)</translation>
    </message>
    <message>
        <source>＋輪郭部保存</source>
        <translation>Preserve edges</translation>
    </message>
    <message>
        <source>輪郭検出の閾値 （輪郭部保存時のみ有効）</source>
        <translation>Edge threshold (Preserve edges)</translation>
    </message>
    <message>
        <source>画像処理実行中</source>
        <translation>Processing the picture</translation>
    </message>
</context>
<context>
    <name>TMozicForm</name>
    <message>
        <source>モザイク処理</source>
        <translation>Mosaic</translation>
    </message>
    <message>
        <source>モザイクの大きさ</source>
        <translation>Cell size</translation>
    </message>
    <message>
        <source>ピクセル</source>
        <translation>pixels</translation>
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
    <message>
        <source>ファイルの選択にデスクトップのダイアログを使う</source>
        <translation>Use the desktop&apos;s file dialogs</translation>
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
    <name>TRGB_Form</name>
    <message>
        <source>ＲＧＢ補正</source>
        <translation>RGB Color Correction</translation>
    </message>
    <message>
        <source>Ｒ</source>
        <translation>R</translation>
    </message>
    <message>
        <source>シアン</source>
        <translation>Cyan</translation>
    </message>
    <message>
        <source>赤</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>Ｇ</source>
        <translation>G</translation>
    </message>
    <message>
        <source>マゼンタ</source>
        <translation>Magenta</translation>
    </message>
    <message>
        <source>緑</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>Ｂ</source>
        <translation>B</translation>
    </message>
    <message>
        <source>黄</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>青</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>輝度の保存</source>
        <translation>Preserve luminosity</translation>
    </message>
    <message>
        <source>しない</source>
        <translation>No</translation>
    </message>
    <message>
        <source>する</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>リセット</source>
        <translation>Reset</translation>
    </message>
</context>
<context>
    <name>TRedEyeForm</name>
    <message>
        <source>赤目補正</source>
        <translation>Red-Eye Correction</translation>
    </message>
    <message>
        <source>目の周りをドラッグして範囲を囲んでください</source>
        <translation>Drag a frame around the eye</translation>
    </message>
</context>
<context>
    <name>TRenameRule</name>
    <message>
        <source>共通部分に「/」は使えません</source>
        <translation>The common part cannot contain &quot;/&quot;</translation>
    </message>
    <message>
        <source>共通部分に使えない文字が含まれています</source>
        <translation>The common part contains a character that cannot be used</translation>
    </message>
    <message>
        <source>共通部分を「.」で始めると隠しファイルになるため使えません</source>
        <translation>The common part cannot start with &quot;.&quot;: the files would be hidden</translation>
    </message>
    <message>
        <source>共通部分の「%1」は使えません（使えるのは {date} {time} {name} {camera} です）</source>
        <translation>&quot;%1&quot; cannot be used in the common part (use {date}, {time}, {name} or {camera})</translation>
    </message>
    <message>
        <source>連番ルール</source>
        <translation>Rename in Sequence</translation>
    </message>
    <message>
        <source>共通部分</source>
        <translation>Common part</translation>
    </message>
    <message>
        <source>{date} 撮影日、{time} 撮影時刻、{name} 元の名前、{camera} カメラ名を入れられます</source>
        <translation>You can insert {date} date taken, {time} time taken, {name} original name, {camera} camera name</translation>
    </message>
    <message>
        <source>連番の桁数</source>
        <translation>Digits</translation>
    </message>
    <message>
        <source>連番開始数</source>
        <translation>Start at</translation>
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
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>最初の画像の新しい名前: %1</source>
        <translation>New name of the first picture: %1</translation>
    </message>
    <message>
        <source>
続く名前: %1</source>
        <translation>
Next names: %1</translation>
    </message>
</context>
<context>
    <name>TResizeForm</name>
    <message>
        <source>簡易設定</source>
        <translation>Quick</translation>
    </message>
    <message>
        <source>拡大・縮小率</source>
        <translation>Scale</translation>
    </message>
    <message>
        <source>％</source>
        <translation>%</translation>
    </message>
    <message>
        <source>詳細設定</source>
        <translation>Custom</translation>
    </message>
    <message>
        <source>横</source>
        <translation>W</translation>
    </message>
    <message>
        <source>ﾋﾟｸｾﾙ</source>
        <translation>pixels</translation>
    </message>
    <message>
        <source>縦</source>
        <translation>H</translation>
    </message>
    <message>
        <source>縦横比率</source>
        <translation>Aspect ratio</translation>
    </message>
    <message>
        <source>比率固定</source>
        <translation>Keep</translation>
    </message>
    <message>
        <source>任意比率</source>
        <translation>Free</translation>
    </message>
    <message>
        <source>拡大縮小</source>
        <translation>Resize</translation>
    </message>
    <message>
        <source>高画質縮小（オーバーサンプリング法）</source>
        <translation>High-Quality Reduce (Oversampling)</translation>
    </message>
    <message>
        <source>高画質拡大（２次元線形補間法）</source>
        <translation>High-Quality Enlarge (Bilinear)</translation>
    </message>
    <message>
        <source>画像サイズが大きすぎます（横×縦 %1万ピクセルまで）</source>
        <translation>The picture is too large (width × height up to %1 × 10,000 pixels)</translation>
    </message>
    <message>
        <source>拡大縮小処理中</source>
        <translation>Resizing</translation>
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
    <message>
        <source>余白を自動で切り取る</source>
        <translation>Crop away the empty corners</translation>
    </message>
</context>
<context>
    <name>TRotateForm</name>
    <message>
        <source>回転／反転</source>
        <translation>Rotate/Flip</translation>
    </message>
    <message>
        <source>１８０°回転</source>
        <translation>Rotate 180°</translation>
    </message>
    <message>
        <source>左へ９０°回転</source>
        <translation>Rotate 90° left</translation>
    </message>
    <message>
        <source>右へ９０°回転</source>
        <translation>Rotate 90° right</translation>
    </message>
    <message>
        <source>上下反転</source>
        <translation>Flip vertical</translation>
    </message>
    <message>
        <source>左右反転</source>
        <translation>Flip horizontal</translation>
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
        <translation>Low</translation>
    </message>
    <message>
        <source>深く</source>
        <translation>High</translation>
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
    <message>
        <source>－</source>
        <translation>−</translation>
    </message>
    <message>
        <source>＋</source>
        <translation>+</translation>
    </message>
</context>
<context>
    <name>TSaidoForm</name>
    <message>
        <source>彩度調整</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>彩度調整値</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>低彩度</source>
        <translation>Less</translation>
    </message>
    <message>
        <source>高彩度</source>
        <translation>More</translation>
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
    <name>TSharpenForm</name>
    <message>
        <source>シャープ化（ハイパスフィルター）</source>
        <translation>Sharpen (High-Pass Filter)</translation>
    </message>
    <message>
        <source>シャープ化フィルタの種類</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>画質良好</source>
        <translation>Fine</translation>
    </message>
    <message>
        <source>強力タイプ１</source>
        <translation>Strong 1</translation>
    </message>
    <message>
        <source>強力タイプ２</source>
        <translation>Strong 2</translation>
    </message>
    <message>
        <source>シャープ化程度</source>
        <translation>Amount</translation>
    </message>
    <message>
        <source>画像処理実行中</source>
        <translation>Processing the picture</translation>
    </message>
</context>
<context>
    <name>TShikisouForm</name>
    <message>
        <source>色相補正</source>
        <translation>Hue</translation>
    </message>
    <message>
        <source>Ｒ</source>
        <translation>R</translation>
    </message>
    <message>
        <source>Ｇ</source>
        <translation>G</translation>
    </message>
    <message>
        <source>Ｂ</source>
        <translation>B</translation>
    </message>
    <message>
        <source>補正</source>
        <translation>Shift</translation>
    </message>
    <message>
        <source>微調整</source>
        <translation>Fine</translation>
    </message>
    <message>
        <source>リセット</source>
        <translation>Reset</translation>
    </message>
</context>
<context>
    <name>TSoftenForm</name>
    <message>
        <source>画質のソフト化（ローパスフィルター）</source>
        <translation>Soften (Low-Pass Filter)</translation>
    </message>
    <message>
        <source>処理対象部分</source>
        <translation>Apply to</translation>
    </message>
    <message>
        <source>全体</source>
        <translation>All</translation>
    </message>
    <message>
        <source>輪郭部以外</source>
        <translation>Non-edges</translation>
    </message>
    <message>
        <source>輪郭部のみ</source>
        <translation>Edges only</translation>
    </message>
    <message>
        <source>ソフト化方向</source>
        <translation>Direction</translation>
    </message>
    <message>
        <source>横</source>
        <translation>Horizontal</translation>
    </message>
    <message>
        <source>縦</source>
        <translation>Vertical</translation>
    </message>
    <message>
        <source>縦横</source>
        <translation>Both</translation>
    </message>
    <message>
        <source>ソフト化の程度</source>
        <translation>Amount</translation>
    </message>
    <message>
        <source>輪郭部検出の閾値</source>
        <translation>Edge threshold</translation>
    </message>
    <message>
        <source>処理手法</source>
        <translation>Method</translation>
    </message>
    <message>
        <source>面内平滑化</source>
        <translation>Smooth</translation>
    </message>
    <message>
        <source>隣接点平均</source>
        <translation>Average</translation>
    </message>
    <message>
        <source>プレビュー更新</source>
        <translation>Update Preview</translation>
    </message>
    <message>
        <source>画像処理実行中</source>
        <translation>Processing the picture</translation>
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
    <name>TYUV_Form</name>
    <message>
        <source>ＹＵＶ補正</source>
        <translation>YUV Color Correction</translation>
    </message>
    <message>
        <source>Ｙ（明るさ）</source>
        <translation>Y (brightness)</translation>
    </message>
    <message>
        <source>Ｕ（青み）</source>
        <translation>U (blue)</translation>
    </message>
    <message>
        <source>Ｖ（赤み）</source>
        <translation>V (red)</translation>
    </message>
    <message>
        <source>リセット</source>
        <translation>Reset</translation>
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
    <name>TfBrowserOption</name>
    <message>
        <source>通常法（高速）</source>
        <translation>Standard (fast)</translation>
    </message>
    <message>
        <source>高画質（低速）</source>
        <translation>High quality (slow)</translation>
    </message>
    <message>
        <source>ブラウザ設定</source>
        <translation>Browser Settings</translation>
    </message>
    <message>
        <source>ファイル操作</source>
        <translation>Files</translation>
    </message>
    <message>
        <source>画像削除時</source>
        <translation>When deleting pictures</translation>
    </message>
    <message>
        <source>可能な限りごみ箱へ移動</source>
        <translation>Move to the trash where possible</translation>
    </message>
    <message>
        <source>ごみ箱へ入れず即削除</source>
        <translation>Delete at once, without the trash</translation>
    </message>
    <message>
        <source>マウス操作</source>
        <translation>Mouse</translation>
    </message>
    <message>
        <source>ダブルクリック時の動作</source>
        <translation>Double-click</translation>
    </message>
    <message>
        <source>Ｓｏｒｖａｎｅで開く</source>
        <translation>Open in Sorvane</translation>
    </message>
    <message>
        <source>画像を全画面表示する</source>
        <translation>Show the picture full screen</translation>
    </message>
    <message>
        <source>クリックでの画像選択</source>
        <translation>Selecting by clicking</translation>
    </message>
    <message>
        <source>クリックで選択と解除を切り替える</source>
        <translation>A click selects or deselects</translation>
    </message>
    <message>
        <source>クリックで１枚を選択（Ctrl で追加・解除、Shift で範囲）</source>
        <translation>A click selects one picture (Ctrl adds or removes, Shift selects a range)</translation>
    </message>
    <message>
        <source>ブラウザ隠し</source>
        <translation>Hiding</translation>
    </message>
    <message>
        <source>ブラウザの自動非表示</source>
        <translation>Hide the browser automatically</translation>
    </message>
    <message>
        <source>Sorvaneの画像をクリックするとブラウザを非表示</source>
        <translation>When a picture in Sorvane is clicked</translation>
    </message>
    <message>
        <source>Sorvaneへ画像転送するとブラウザを非表示</source>
        <translation>When a picture is sent to Sorvane</translation>
    </message>
    <message>
        <source>自動非表示は行わない</source>
        <translation>Never</translation>
    </message>
    <message>
        <source>画像カタログ</source>
        <translation>Catalog</translation>
    </message>
    <message>
        <source>サムネイルの生成方法</source>
        <translation>Thumbnails of the catalog</translation>
    </message>
    <message>
        <source>作成済のサムネイルをコピー （高速処理）</source>
        <translation>Copy the existing thumbnails (fast)</translation>
    </message>
    <message>
        <source>新規に作成 （CD対応可能）</source>
        <translation>Create new ones (works from CDs)</translation>
    </message>
    <message>
        <source>対象ファイル</source>
        <translation>File Types</translation>
    </message>
    <message>
        <source>イメージブラウザ・ＨＴＭＬ画像アルバムにて対象とするファイル種別</source>
        <translation>File types for the image browser and the HTML picture catalog</translation>
    </message>
    <message>
        <source>標準</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>拡張（ＳＵＳＩＥプラグインが必要）</source>
        <translation>Extended (needs Susie plug-ins)</translation>
    </message>
    <message>
        <source>ファイル名拡張子をカンマで区切って指定します</source>
        <translation>List the file name extensions separated by commas</translation>
    </message>
    <message>
        <source>画像表示</source>
        <translation>Display</translation>
    </message>
    <message>
        <source>全画面表示</source>
        <translation>Full screen</translation>
    </message>
    <message>
        <source>スライドショウ</source>
        <translation>Slide show</translation>
    </message>
    <message>
        <source>サムネイル</source>
        <translation>Thumbnails</translation>
    </message>
    <message>
        <source>サムネイル画像の保存方法</source>
        <translation>Storing thumbnails</translation>
    </message>
    <message>
        <source>元画像毎に作成</source>
        <translation>One file per picture</translation>
    </message>
    <message>
        <source>フォルダ毎にアーカイブ</source>
        <translation>One archive per folder</translation>
    </message>
    <message>
        <source>フォルダーを開いたらサムネイルを表示</source>
        <translation>Show thumbnails when a folder is opened</translation>
    </message>
    <message>
        <source>ファイルマネージャとサムネイルを共有する</source>
        <translation>Share thumbnails with the file manager</translation>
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
        <source>元画像毎にサムネイルを保存する場合、表示は速くなりますが</source>
        <translation>A thumbnail file per picture shows faster, but a</translation>
    </message>
    <message>
        <source>フォルダ内に多量のサムネイル画像が保存されることがあります。</source>
        <translation>folder may fill with many thumbnail files.</translation>
    </message>
    <message>
        <source>フォルダ毎にサムネイルをアーカイブする場合、保存されるファイ</source>
        <translation>An archive per folder keeps just one file in the</translation>
    </message>
    <message>
        <source>ルは１つだけですが、読み込みが若干遅くなります。</source>
        <translation>folder, but loads a little more slowly.</translation>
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
    <name>ToneSliderForm</name>
    <message>
        <source>リセット</source>
        <translation>Reset</translation>
    </message>
</context>
<context>
    <name>ToolForm</name>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>画像処理を実行できませんでした</source>
        <translation>The picture could not be processed.</translation>
    </message>
    <message>
        <source>元画像と比較</source>
        <translation>Compare with original</translation>
    </message>
    <message>
        <source>画像処理実行中</source>
        <translation>Processing the picture</translation>
    </message>
    <message>
        <source>元画像と比較</source>
        <comment>under a small preview</comment>
        <translation>Compare</translation>
    </message>
</context>
<context>
    <name>VariationForm</name>
    <message>
        <source>オリジナル画像</source>
        <translation>Original</translation>
    </message>
    <message>
        <source>補正結果</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>この４候補から選択</source>
        <translation>Choose one of these four</translation>
    </message>
    <message>
        <source>補正幅</source>
        <translation>Step</translation>
    </message>
    <message>
        <source>リセット</source>
        <translation>Reset</translation>
    </message>
</context>
<context>
    <name>batch_commands</name>
    <message>
        <source>輝度ｺﾝﾄﾗｽﾄ自動補正 (&amp;A)</source>
        <translation>&amp;Auto Brightness/Contrast…</translation>
    </message>
    <message>
        <source>輝度・コントラスト自動補正</source>
        <translation>Auto brightness/contrast</translation>
    </message>
    <message>
        <source>輝度ｺﾝﾄﾗｽﾄｶﾗｰﾊﾞﾗﾝｽ自動補正 (&amp;B)</source>
        <translation>Auto Brightness/Contrast/Color &amp;Balance…</translation>
    </message>
    <message>
        <source>輝度・コントラスト・カラーバランス自動補正</source>
        <translation>Auto brightness/contrast/color balance</translation>
    </message>
    <message>
        <source>色補正(&amp;C)</source>
        <translation>&amp;Color Correction…</translation>
    </message>
    <message>
        <source>色補正</source>
        <translation>Color correction</translation>
    </message>
    <message>
        <source>ガンマ補正(&amp;G)</source>
        <translation>&amp;Gamma…</translation>
    </message>
    <message>
        <source>ガンマ補正</source>
        <translation>Gamma</translation>
    </message>
    <message>
        <source>彩度調整(&amp;U)</source>
        <translation>Sat&amp;uration…</translation>
    </message>
    <message>
        <source>彩度調整</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>輝度調整(&amp;B)</source>
        <translation>&amp;Brightness…</translation>
    </message>
    <message>
        <source>輝度調整</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>ｺﾝﾄﾗｽﾄ調整(&amp;N)</source>
        <translation>Co&amp;ntrast…</translation>
    </message>
    <message>
        <source>コントラスト調整</source>
        <translation>Contrast</translation>
    </message>
    <message>
        <source>回転・反転 (&amp;R)</source>
        <translation>&amp;Rotate/Flip…</translation>
    </message>
    <message>
        <source>画像の回転・反転</source>
        <translation>Rotate/flip</translation>
    </message>
    <message>
        <source>拡大・縮小 (&amp;S)</source>
        <translation>Re&amp;size…</translation>
    </message>
    <message>
        <source>画像の拡大・縮小</source>
        <translation>Resize</translation>
    </message>
    <message>
        <source>画像ﾌｧｲﾙ形式変換 (&amp;F)</source>
        <translation>Convert &amp;Format…</translation>
    </message>
    <message>
        <source>画像ファイル形式の変換</source>
        <translation>Convert file format</translation>
    </message>
    <message>
        <source>画像が選択されていません</source>
        <translation>No pictures are selected</translation>
    </message>
</context>
<context>
    <name>batch_rules</name>
    <message>
        <source>縦の長さを指定してください</source>
        <translation>Enter the height</translation>
    </message>
    <message>
        <source>横の長さを指定してください</source>
        <translation>Enter the width</translation>
    </message>
    <message>
        <source>縦と横の長さを指定してください</source>
        <translation>Enter the width and the height</translation>
    </message>
    <message>
        <source>長辺の寸法を指定してください</source>
        <translation>Enter the size of the long side</translation>
    </message>
    <message>
        <source>寸法比（％）を指定してください</source>
        <translation>Enter the ratio (%)</translation>
    </message>
    <message>
        <source>大きさの揃え方を選択してください</source>
        <translation>Choose how to resize</translation>
    </message>
</context>
<context>
    <name>browser_photo_info</name>
    <message>
        <source>写真の情報</source>
        <translation>Photo Info</translation>
    </message>
    <message>
        <source>写真の情報(&amp;I)</source>
        <translation>Photo &amp;Info</translation>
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
    <name>colour_commands</name>
    <message>
        <source>ファイルに書き込めませんでした: %1</source>
        <translation>The file could not be written: %1</translation>
    </message>
    <message>
        <source>ファイルはそのままです: %1</source>
        <translation>The file is unchanged: %1</translation>
    </message>
    <message>
        <source>画像処理実行中</source>
        <translation>Processing the picture</translation>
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
    <name>fullscreen_commands</name>
    <message>
        <source>画像縮小中</source>
        <translation>Reducing the picture</translation>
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
    <name>thumbnail_build</name>
    <message>
        <source>画像をソートします</source>
        <translation>Sorting the pictures</translation>
    </message>
    <message>
        <source>サムネイル保存フォルダをクリアします</source>
        <translation>Clearing the thumbnail folder</translation>
    </message>
    <message>
        <source>画像フォルダのサムネイルをクリアします</source>
        <translation>Clearing the thumbnails in the picture folder</translation>
    </message>
    <message>
        <source>アーカイブの存在を調査します</source>
        <translation>Looking for the archive</translation>
    </message>
    <message>
        <source>サムネイルを解凍します</source>
        <translation>Extracting the thumbnails</translation>
    </message>
    <message>
        <source>フォルダ内の画像を検索します</source>
        <translation>Looking for pictures in the folder</translation>
    </message>
    <message>
        <source>このフォルダには表示できる画像が見つかりませんでした</source>
        <translation>No pictures that can be shown were found in this folder</translation>
    </message>
    <message>
        <source>更新する必要のあるサムネイルをチェックします</source>
        <translation>Checking which thumbnails need updating</translation>
    </message>
    <message>
        <source>サムネイルを作成します</source>
        <translation>Creating the thumbnails</translation>
    </message>
    <message>
        <source>サムネイルをアーカイブします</source>
        <translation>Archiving the thumbnails</translation>
    </message>
    <message>
        <source>サムネイルをクリアします</source>
        <translation>Clearing the thumbnails</translation>
    </message>
    <message>
        <source>画像を検索します</source>
        <translation>Looking for pictures</translation>
    </message>
    <message>
        <source>表示できる画像はありません</source>
        <translation>There are no pictures that can be shown</translation>
    </message>
    <message>
        <source>更新の必要のあるサムネイルを調査します</source>
        <translation>Checking which thumbnails need updating</translation>
    </message>
    <message>
        <source>ファイルリストまたはサムネイルのダブルクリックでＳｏｒｖａｎｅに読込みまたは全画面表示</source>
        <translation>Double-click a file or a thumbnail to open it in Sorvane or show it full screen</translation>
    </message>
</context>
<context>
    <name>tone_commands</name>
    <message>
        <source>画像処理実行中</source>
        <translation>Processing the picture</translation>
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
    <name>trash</name>
    <message>
        <source>ファイルが見つかりません</source>
        <translation>File not found</translation>
    </message>
    <message>
        <source>このファイルのあるボリュームにごみ箱を作れないため、ごみ箱へ移動できません</source>
        <translation>The file cannot be moved to the trash: no trash can be made on its volume</translation>
    </message>
    <message>
        <source>ごみ箱に空いた名前がありません</source>
        <translation>There is no free name left in the trash</translation>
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
