<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>Commands</name>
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
        <source>回転／反転(&amp;R)</source>
        <translation>&amp;Rotate/Flip…</translation>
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
        <translation>Customize Auto Correction…</translation>
    </message>
</context>
<context>
    <name>Kit</name>
    <message>
        <source>画像処理実行中</source>
        <translation>Processing the picture</translation>
    </message>
    <message>
        <source>増色処理中</source>
        <translation>Converting to full color</translation>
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
            <numerusform>The output folder already has a picture with the same name.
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
    <name>ToneSliderForm</name>
    <message>
        <source>リセット</source>
        <translation>Reset</translation>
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
    <name>fullscreen_commands</name>
    <message>
        <source>画像縮小中</source>
        <translation>Reducing the picture</translation>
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
</TS>
