<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="zh_CN">
<context>
    <name>AtomicFileWriter</name>
    <message>
        <source>没有可写入的内容</source>
        <translation>書き込む内容がありません</translation>
    </message>
    <message>
        <source>没有程序在读取这个管道</source>
        <translation>このパイプを読み取っているプログラムがありません</translation>
    </message>
    <message>
        <source>不是普通文件</source>
        <translation>通常のファイルではありません</translation>
    </message>
</context>
<context>
    <name>ColorPicker</name>
    <message>
        <source>B</source>
        <translation>B</translation>
    </message>
    <message>
        <source>Ctrl+点击复制HEX
Shift+点击复制RGB
Ctrl+Shift+点击复制为OKLCH</source>
        <translation>Ctrl+クリックでHEXをコピー
Shift+クリックでRGBをコピー
Ctrl+Shift+クリックでOKLCHとしてコピー</translation>
    </message>
    <message>
        <source>G</source>
        <translation>G</translation>
    </message>
    <message>
        <source>H</source>
        <translation>H</translation>
    </message>
    <message>
        <source>HEX</source>
        <translation>HEX</translation>
    </message>
    <message>
        <source>R</source>
        <translation>R</translation>
    </message>
    <message>
        <source>S</source>
        <translation>S</translation>
    </message>
    <message>
        <source>从屏幕任意位置吸取颜色到拾色器</source>
        <translation>画面から色をカラーピッカーに取得</translation>
    </message>
</context>
<context>
    <name>ColorPreviewWidget</name>
    <message>
        <source>已复制 HEX: %1</source>
        <translation>HEXをコピー: %1</translation>
    </message>
    <message>
        <source>已复制 RGB: %1</source>
        <translation>RGBをコピー: %1</translation>
    </message>
    <message>
        <source>点击复制HEX</source>
        <translation>クリックしてHEXをコピー</translation>
    </message>
    <message>
        <source>点击复制RGB</source>
        <translation>クリックしてRGBをコピー</translation>
    </message>
    <message>
        <source>点击复制为OKLCH</source>
        <translation>クリックしてOKLCHとしてコピー</translation>
    </message>
    <message>
        <source>已复制 OKLCH: %1</source>
        <translation>OKLCHをコピー: %1</translation>
    </message>
    <message>
        <source>复制HEX</source>
        <translation>HEXをコピー</translation>
    </message>
    <message>
        <source>复制RGB</source>
        <translation>RGBをコピー</translation>
    </message>
    <message>
        <source>复制为OKLCH</source>
        <translation>OKLCHとしてコピー</translation>
    </message>
</context>
<context>
    <name>ColorWheelDraft</name>
    <message>
        <source>导出色组</source>
        <translation>パレットをエクスポート</translation>
    </message>
    <message>
        <source>+ 添加</source>
        <translation>+ 追加</translation>
    </message>
    <message>
        <source>B</source>
        <translation>B</translation>
    </message>
    <message>
        <source>G</source>
        <translation>G</translation>
    </message>
    <message>
        <source>H</source>
        <translation>H</translation>
    </message>
    <message>
        <source>HEX</source>
        <translation>HEX</translation>
    </message>
    <message>
        <source>R</source>
        <translation>R</translation>
    </message>
    <message>
        <source>S</source>
        <translation>S</translation>
    </message>
    <message>
        <source>一键排布</source>
        <translation>自動配置</translation>
    </message>
    <message>
        <source>三原色</source>
        <translation>トライアド</translation>
    </message>
    <message>
        <source>从屏幕任意位置吸取颜色到色轮</source>
        <translation>画面から色をカラーホイールに取得</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>保存当前配色方案</source>
        <translation>現在の配色を保存</translation>
    </message>
    <message>
        <source>分割补色</source>
        <translation>スプリット補色</translation>
    </message>
    <message>
        <source>删除失败</source>
        <translation>削除失敗</translation>
    </message>
    <message>
        <source>单色</source>
        <translation>モノクロ</translation>
    </message>
    <message>
        <source>复合</source>
        <translation>コンパウンド</translation>
    </message>
    <message>
        <source>存入备用色组</source>
        <translation>パレット保存</translation>
    </message>
    <message>
        <source>导出失败</source>
        <translation>エクスポート失敗</translation>
    </message>
    <message>
        <source>导出成功</source>
        <translation>エクスポート成功</translation>
    </message>
    <message>
        <source>已复制 HEX: %1</source>
        <translation>HEXをコピー: %1</translation>
    </message>
    <message>
        <source>已复制 RGB: %1</source>
        <translation>RGBをコピー: %1</translation>
    </message>
    <message>
        <source>已达到 12 个颜色的上限！</source>
        <translation>12色の上限に達しました！</translation>
    </message>
    <message>
        <source>无法写入文件</source>
        <translation>ファイルに書き込めません</translation>
    </message>
    <message>
        <source>暂无存档
点击上方按钮保存</source>
        <translation>保存されたパレットはありません
上のボタンをクリックして保存</translation>
    </message>
    <message>
        <source>正方形</source>
        <translation>スクエア</translation>
    </message>
    <message>
        <source>浓度</source>
        <translation>シェード</translation>
    </message>
    <message>
        <source>添加失败</source>
        <translation>追加失敗</translation>
    </message>
    <message>
        <source>添加新颜色（最多12个）</source>
        <translation>新しい色を追加（最大12個）</translation>
    </message>
    <message>
        <source>类比</source>
        <translation>類似色</translation>
    </message>
    <message>
        <source>自定义</source>
        <translation>カスタム</translation>
    </message>
    <message>
        <source>色组至少需保留 2 个颜色！</source>
        <translation>パレットには最低2色が必要です！</translation>
    </message>
    <message>
        <source>补色</source>
        <translation>補色</translation>
    </message>
    <message>
        <source>配色方案已保存到草稿</source>
        <translation>配色が下書きに保存されました</translation>
    </message>
    <message>
        <source>配色方案已导出</source>
        <translation>配色がエクスポートされました</translation>
    </message>
    <message>
        <source>重新应用当前配色规则</source>
        <translation>現在の配色ルールを再適用</translation>
    </message>
    <message>
        <source>导入色组…</source>
        <translation>インポート…</translation>
    </message>
    <message>
        <source>从 .ase、.gpl、JSON、.aco、.swatches、.act 或 .hex 文件导入到备用色组</source>
        <translation>.ase、.gpl、JSON、.aco、.swatches、.act、.hex ファイルから保存パレットにインポート</translation>
    </message>
    <message>
        <source>导出色组…</source>
        <translation>エクスポート…</translation>
    </message>
    <message>
        <source>导出当前配色：ASE、GPL、CSS、Tailwind、JSON、PNG 色卡、ACO、Procreate、ACT 或 HEX</source>
        <translation>現在の配色をエクスポート：ASE、GPL、CSS、Tailwind、JSON、PNG スウォッチシート、ACO、Procreate、ACT、HEX</translation>
    </message>
    <message>
        <source>导入失败</source>
        <translation>インポート失敗</translation>
    </message>
    <message>
        <source>已导入 %1 个色组</source>
        <translation>%1 件のパレットをインポートしました</translation>
    </message>
    <message>
        <source>没有新的色组：这些色组已经保存过</source>
        <translation>新しいパレットはありません：すでに保存されています</translation>
    </message>
    <message>
        <source>导入色组</source>
        <translation>パレットをインポート</translation>
    </message>
    <message>
        <source>对比度</source>
        <translation>コントラスト</translation>
    </message>
    <message>
        <source>查看色组中每两个颜色之间的对比度</source>
        <translation>配色の色同士のコントラストをすべて表示します</translation>
    </message>
    <message>
        <source>色组库无法保存：%1</source>
        <translation>パレットライブラリを保存できません：%1</translation>
    </message>
    <message>
        <source>已删除“%1”，按 Ctrl+Z 撤销</source>
        <translation>「%1」を削除しました。Ctrl+Z で元に戻せます</translation>
    </message>
    <message>
        <source>应用到模板</source>
        <translation>テンプレートに適用</translation>
    </message>
    <message>
        <source>色组库已满，最早的“%1”已被替换；按 Ctrl+Z 撤销</source>
        <translation>ライブラリがいっぱいのため、最も古い「%1」を置き換えました。Ctrl+Z で元に戻せます</translation>
    </message>
</context>
<context>
    <name>ContrastGridDialog</name>
    <message>
        <source>配色对比度</source>
        <translation>配色のコントラスト</translation>
    </message>
    <message>
        <source>每行是文字颜色，每列是背景颜色。点击单元格复制其对比度。</source>
        <translation>各行が文字色、各列が背景色です。セルをクリックするとコントラストをコピーします。</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>閉じる</translation>
    </message>
</context>
<context>
    <name>ContrastGridView</name>
    <message>
        <source>AA 大字</source>
        <translation>AA 大文字</translation>
    </message>
    <message>
        <source>不合格</source>
        <translation>不合格</translation>
    </message>
</context>
<context>
    <name>ContrastReadout</name>
    <message>
        <source>白</source>
        <translation>白</translation>
    </message>
    <message>
        <source>黑</source>
        <translation>黒</translation>
    </message>
    <message>
        <source>↺ 白 / 黑</source>
        <translation>↺ 白 / 黒</translation>
    </message>
    <message>
        <source>点击以当前颜色作为背景</source>
        <translation>クリックで現在の色を背景にします</translation>
    </message>
    <message>
        <source>改回与白色和黑色对比</source>
        <translation>白と黒との比較に戻します</translation>
    </message>
    <message>
        <source>WCAG 对比度：AA 需 4.5:1，AAA 需 7:1（正文）</source>
        <translation>WCAG コントラスト：AA は 4.5:1、AAA は 7:1 以上（本文）</translation>
    </message>
</context>
<context>
    <name>CustomTitleBar</name>
    <message>
        <source>关闭</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>最大化</source>
        <translation>最大化</translation>
    </message>
    <message>
        <source>最小化</source>
        <translation>最小化</translation>
    </message>
    <message>
        <source>还原</source>
        <translation>元に戻す</translation>
    </message>
    <message>
        <source>切换主题</source>
        <translation>テーマ切替</translation>
    </message>
    <message>
        <source>色觉模拟</source>
        <translation>色覚シミュレーション</translation>
    </message>
</context>
<context>
    <name>DesignTemplateModule</name>
    <message>
        <source>中</source>
        <translation>中</translation>
    </message>
    <message>
        <source>主图</source>
        <translation>メイン画像</translation>
    </message>
    <message>
        <source>多</source>
        <translation>多</translation>
    </message>
    <message>
        <source>少</source>
        <translation>少</translation>
    </message>
    <message>
        <source>海报</source>
        <translation>ポスター</translation>
    </message>
    <message>
        <source>网页</source>
        <translation>ウェブ</translation>
    </message>
    <message>
        <source>设计模板配色</source>
        <translation>テンプレート配色</translation>
    </message>
    <message>
        <source>重置配色</source>
        <translation>配色リセット</translation>
    </message>
    <message>
        <source>所有文字图层均达到 AA</source>
        <translation>全文字レイヤーが AA 合格</translation>
    </message>
    <message numerus="yes">
        <source>%n 个文字图层未达到 AA</source>
        <translation>
            <numerusform>%n 個の文字レイヤーが AA 不合格</numerusform>
        </translation>
    </message>
    <message>
        <source>AA 通过</source>
        <translation>AA 合格</translation>
    </message>
    <message>
        <source>AA 未通过</source>
        <translation>AA 不合格</translation>
    </message>
    <message>
        <source>最低对比度：%1 在 %2 上</source>
        <translation>最低コントラスト：%2 の上の %1</translation>
    </message>
    <message>
        <source>导出设计…</source>
        <translation>デザインを書き出す…</translation>
    </message>
    <message>
        <source>将当前设计导出为 PNG 图片、HTML 文件或 CSS 变量</source>
        <translation>現在のデザインを PNG 画像、HTML ファイル、または CSS 変数として書き出します</translation>
    </message>
    <message>
        <source>PNG 图片 1× (*.png)</source>
        <translation>PNG 画像 1× (*.png)</translation>
    </message>
    <message>
        <source>PNG 图片 2× (*.png)</source>
        <translation>PNG 画像 2× (*.png)</translation>
    </message>
    <message>
        <source>PNG 图片 3× (*.png)</source>
        <translation>PNG 画像 3× (*.png)</translation>
    </message>
    <message>
        <source>HTML 网页 (*.html)</source>
        <translation>HTML ページ (*.html)</translation>
    </message>
    <message>
        <source>CSS 变量 (*.css)</source>
        <translation>CSS 変数 (*.css)</translation>
    </message>
    <message>
        <source>导出设计</source>
        <translation>デザインを書き出す</translation>
    </message>
    <message>
        <source>没有可导出的设计</source>
        <translation>書き出すデザインがありません</translation>
    </message>
    <message>
        <source>上一个导出尚未完成</source>
        <translation>前の書き出しがまだ終わっていません</translation>
    </message>
    <message>
        <source>不支持的文件类型：请使用 .png、.html 或 .css</source>
        <translation>対応していないファイル形式です：.png、.html、.css のいずれかを使ってください</translation>
    </message>
    <message>
        <source>PNG 编码失败</source>
        <translation>PNG を生成できませんでした</translation>
    </message>
    <message>
        <source>正在绘制 %1…</source>
        <translation>%1 を描画中…</translation>
    </message>
    <message>
        <source>已导出 %1</source>
        <translation>%1 を書き出しました</translation>
    </message>
    <message>
        <source>设计导出失败: %1</source>
        <translation>デザインの書き出しに失敗しました: %1</translation>
    </message>
    <message>
        <source>应用到模板</source>
        <translation>テンプレートに適用</translation>
    </message>
    <message>
        <source>换一种</source>
        <translation>シャッフル</translation>
    </message>
    <message>
        <source>色组中没有颜色达到 AA，改用白色</source>
        <translation>AA を満たすパレット色がないため白を使用</translation>
    </message>
    <message>
        <source>色组中没有颜色达到 AA，改用黑色</source>
        <translation>AA を満たすパレット色がないため黒を使用</translation>
    </message>
    <message>
        <source>这个色组没有颜色，无法应用到模板</source>
        <translation>このパレットには色がないため、テンプレートに適用できません</translation>
    </message>
    <message>
        <source>把最近应用的色组配到当前设计的每个图层</source>
        <translation>最後に適用したパレットをこのデザインの全レイヤーに配色</translation>
    </message>
    <message>
        <source>在色组、色轮、照片卡片或色阶上选择“应用到模板”</source>
        <translation>保存したパレット、ホイール、写真カード、スケールで「テンプレートに適用」を選択</translation>
    </message>
    <message>
        <source>试下一种配法</source>
        <translation>次に良い配色を試す</translation>
    </message>
    <message>
        <source>这个色组没有别的合适配法</source>
        <translation>このパレットには他に適した配色がありません</translation>
    </message>
</context>
<context>
    <name>GradientMapView</name>
    <message>
        <source>0% = 原图, 100% = 完全映射</source>
        <translation>0% = 元画像, 100% = 完全マップ</translation>
    </message>
    <message>
        <source>0% = 饱和度不影响映射, 100% = 完全按饱和度曲线混合</source>
        <translation>0% = 彩度は影響なし, 100% = 彩度カーブで完全ブレンド</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>すべてのファイル (*)</translation>
    </message>
    <message>
        <source>Ctrl+单击复制HEX, Shift+单击复制RGB</source>
        <translation>Ctrl+クリックでHEXをコピー、Shift+クリックでRGBをコピー</translation>
    </message>
    <message>
        <source>Image Files (*.png *.jpg *.jpeg *.gif *.bmp *.tiff *.webp *.ico *.cr2 *.cr3 *.nef *.nrw *.arw *.srf *.orf *.raf *.rw2 *.pef *.dng *.raw *.srw *.x3f *.3fr *.iiq *.rwl *.kdc *.dcr *.erf)</source>
        <translation>画像ファイル (*.png *.jpg *.jpeg *.gif *.bmp *.tiff *.webp *.ico *.cr2 *.cr3 *.nef *.nrw *.arw *.srf *.orf *.raf *.rw2 *.pef *.dng *.raw *.srw *.x3f *.3fr *.iiq *.rwl *.kdc *.dcr *.erf)</translation>
    </message>
    <message>
        <source>Image Files (*.png *.jpg *.jpeg *.gif *.bmp *.tiff *.webp *.ico)</source>
        <translation>画像ファイル (*.png *.jpg *.jpeg *.gif *.bmp *.tiff *.webp *.ico)</translation>
    </message>
    <message>
        <source>JSON Files (*.json);;All Files (*)</source>
        <translation>JSONファイル (*.json);;すべてのファイル (*)</translation>
    </message>
    <message>
        <source>PNG Image (*.png);;JPEG Image (*.jpg *.jpeg);;All Files (*)</source>
        <translation>PNG画像 (*.png);;JPEG画像 (*.jpg *.jpeg);;すべてのファイル (*)</translation>
    </message>
    <message>
        <source>RAW Files (*.cr2 *.cr3 *.nef *.nrw *.arw *.srf *.orf *.raf *.rw2 *.pef *.dng *.raw *.srw *.x3f *.3fr *.iiq *.rwl *.kdc *.dcr *.erf)</source>
        <translation>RAWファイル (*.cr2 *.cr3 *.nef *.nrw *.arw *.srf *.orf *.raf *.rw2 *.pef *.dng *.raw *.srw *.x3f *.3fr *.iiq *.rwl *.kdc *.dcr *.erf)</translation>
    </message>
    <message>
        <source>上传图片</source>
        <translation>画像をアップロード</translation>
    </message>
    <message>
        <source>上方</source>
        <translation>上</translation>
    </message>
    <message>
        <source>下方</source>
        <translation>下</translation>
    </message>
    <message>
        <source>仅图</source>
        <translation>画像のみ</translation>
    </message>
    <message>
        <source>仅色条</source>
        <translation>バーのみ</translation>
    </message>
    <message>
        <source>插值:</source>
        <translation>補間:</translation>
    </message>
    <message>
        <source>色标之间的过渡方式：RGB 直接混合数值；OKLab 在感知均匀的色彩空间中混合，互补色之间不会变得灰暗浑浊</source>
        <translation>色標間の色の移り方: RGB は値をそのまま混ぜます。OKLab は知覚的に均等な色空間で混ぜるため、補色の間がくすんで濁りません</translation>
    </message>
    <message>
        <source>保留色相</source>
        <translation>色相を保持</translation>
    </message>
    <message>
        <source>全局调整</source>
        <translation>グローバル</translation>
    </message>
    <message>
        <source>全部复原</source>
        <translation>全リセット</translation>
    </message>
    <message>
        <source>删除图片</source>
        <translation>画像削除</translation>
    </message>
    <message>
        <source>剪贴板中没有图片</source>
        <translation>クリップボードに画像がありません</translation>
    </message>
    <message>
        <source>原图导出</source>
        <translation>元画像出力</translation>
    </message>
    <message>
        <source>原图导出失败</source>
        <translation>元画像のエクスポート失敗</translation>
    </message>
    <message>
        <source>原图导出成功</source>
        <translation>元画像のエクスポート成功</translation>
    </message>
    <message>
        <source>右侧</source>
        <translation>右</translation>
    </message>
    <message>
        <source>启用后以色相叠加方式渲染，等同于 Photoshop 渐变映射色相混合模式</source>
        <translation>色相オーバーレイでレンダリング（Photoshopのグラデーションマップ色相ブレンドモードと同等）</translation>
    </message>
    <message>
        <source>启用后，映射结果中饱和度为零的区域将保留原图颜色</source>
        <translation>有効にすると、マッピング結果で彩度がゼロの領域は元の画像の色を保持します</translation>
    </message>
    <message>
        <source>吸取原图颜色自动切换到对应色调通道</source>
        <translation>画像から色を取得して対応する色相チャンネルに自動切替</translation>
    </message>
    <message>
        <source>品红范围</source>
        <translation>マゼンタの範囲</translation>
    </message>
    <message>
        <source>复原</source>
        <translation>リセット</translation>
    </message>
    <message>
        <source>导入配置</source>
        <translation>設定をインポート</translation>
    </message>
    <message>
        <source>导出</source>
        <translation>エクスポート</translation>
    </message>
    <message>
        <source>导出原图</source>
        <translation>元画像をエクスポート</translation>
    </message>
    <message>
        <source>导出失败</source>
        <translation>エクスポート失敗</translation>
    </message>
    <message>
        <source>导出失败，无法写入文件</source>
        <translation>エクスポート失敗、ファイルを書き込めません</translation>
    </message>
    <message>
        <source>导出成功</source>
        <translation>エクスポート成功</translation>
    </message>
    <message>
        <source>导出渐变映射图片</source>
        <translation>グラデーションマップをエクスポート</translation>
    </message>
    <message>
        <source>导出配置</source>
        <translation>設定をエクスポート</translation>
    </message>
    <message>
        <source>左侧</source>
        <translation>左</translation>
    </message>
    <message>
        <source>带HEX</source>
        <translation>HEX表示</translation>
    </message>
    <message>
        <source>带图</source>
        <translation>画像付き</translation>
    </message>
    <message>
        <source>拖入的文件不是支持的图片格式</source>
        <translation>ドロップされたファイルは対応していない画像形式です</translation>
    </message>
    <message>
        <source>拖动滑块对比原图与映射效果</source>
        <translation>スライダーで元画像とマップ結果を比較</translation>
    </message>
    <message>
        <source>拖拽图片到此处，点击上传，或使用 Ctrl+V 粘贴</source>
        <translation>画像をドラッグ、クリックしてアップロード、またはCtrl+Vで貼り付け</translation>
    </message>
    <message>
        <source>提取颜色:</source>
        <translation>色数:</translation>
    </message>
    <message>
        <source>无法加载原图</source>
        <translation>元画像を読み込めません</translation>
    </message>
    <message>
        <source>无法加载图片: %1</source>
        <translation>画像を読み込めません: %1</translation>
    </message>
    <message>
        <source>无法提取原图颜色</source>
        <translation>元画像の色を抽出できません</translation>
    </message>
    <message>
        <source>无法提取颜色数据</source>
        <translation>色データを抽出できません</translation>
    </message>
    <message>
        <source>明度强度:</source>
        <translation>明度:</translation>
    </message>
    <message>
        <source>橙色范围</source>
        <translation>オレンジの範囲</translation>
    </message>
    <message>
        <source>混合强度:</source>
        <translation>ブレンド:</translation>
    </message>
    <message>
        <source>紫色范围</source>
        <translation>紫の範囲</translation>
    </message>
    <message>
        <source>红色范围</source>
        <translation>赤の範囲</translation>
    </message>
    <message>
        <source>绿色范围</source>
        <translation>緑の範囲</translation>
    </message>
    <message>
        <source>色条位置:</source>
        <translation>バー位置:</translation>
    </message>
    <message>
        <source>色条宽度:</source>
        <translation>バー幅:</translation>
    </message>
    <message>
        <source>色条长度:</source>
        <translation>バー長さ:</translation>
    </message>
    <message>
        <source>色相模式</source>
        <translation>色相モード</translation>
    </message>
    <message>
        <source>蒙版画笔不透明度 (1-100%)</source>
        <translation>マスクブラシ不透明度 (1-100%)</translation>
    </message>
    <message>
        <source>蒙版画笔不透明度:</source>
        <translation>マスクブラシ不透明度:</translation>
    </message>
    <message>
        <source>蓝色范围</source>
        <translation>青の範囲</translation>
    </message>
    <message>
        <source>请先上传图片</source>
        <translation>先に画像をアップロードしてください</translation>
    </message>
    <message>
        <source>选择图片</source>
        <translation>画像を選択</translation>
    </message>
    <message>
        <source>青色范围</source>
        <translation>シアンの範囲</translation>
    </message>
    <message>
        <source>颜色强度:</source>
        <translation>カラー:</translation>
    </message>
    <message>
        <source>饱和度影响:</source>
        <translation>彩度影響:</translation>
    </message>
    <message>
        <source>黄绿范围</source>
        <translation>黄緑の範囲</translation>
    </message>
    <message>
        <source>删除色标</source>
        <translation>カラーストップを削除</translation>
    </message>
    <message>
        <source>画笔</source>
        <translation>ブラシ</translation>
    </message>
    <message>
        <source>在预览上绘制当前通道的蒙版</source>
        <translation>プレビュー上に現在のチャンネルのマスクを描く</translation>
    </message>
    <message>
        <source>橡皮擦</source>
        <translation>消しゴム</translation>
    </message>
    <message>
        <source>在预览上擦除当前通道的蒙版</source>
        <translation>プレビュー上で現在のチャンネルのマスクを消す</translation>
    </message>
    <message>
        <source>大小:</source>
        <translation>サイズ:</translation>
    </message>
    <message>
        <source>硬度:</source>
        <translation>硬さ:</translation>
    </message>
    <message>
        <source>Alt：绘制蒙版 · Alt + 右键：擦除 · [ ]：大小</source>
        <translation>Alt：マスクを描く · Alt + 右ボタン：消去 · [ ]：サイズ</translation>
    </message>
    <message>
        <source>颜色强度为 0% 时色标不改变画面，调高颜色强度即可看到效果</source>
        <translation>カラーが0%の間はカラーストップが反映されません。カラーを上げてください</translation>
    </message>
    <message>
        <source>原图颜色</source>
        <translation>元画像の色</translation>
    </message>
    <message>
        <source>映射颜色</source>
        <translation>マップ後の色</translation>
    </message>
</context>
<context>
    <name>ImageCard</name>
    <message>
        <source>Ctrl+单击复制HEX, Shift+单击复制RGB</source>
        <translation>Ctrl+クリックでHEXをコピー、Shift+クリックでRGBをコピー</translation>
    </message>
    <message>
        <source>加载中...</source>
        <translation>読み込み中...</translation>
    </message>
    <message>
        <source>等待颜色提取...</source>
        <translation>色を抽出中...</translation>
    </message>
    <message>
        <source>无法提取颜色数据</source>
        <translation>色データを抽出できません</translation>
    </message>
    <message>
        <source>文件不存在</source>
        <translation>ファイルがありません</translation>
    </message>
    <message>
        <source>不是普通文件</source>
        <translation>通常のファイルではありません</translation>
    </message>
    <message>
        <source>文件为空</source>
        <translation>ファイルが空です</translation>
    </message>
    <message>
        <source>文件大于 %1 GB</source>
        <translation>ファイルが %1 GB を超えています</translation>
    </message>
    <message>
        <source>不是图像</source>
        <translation>画像ではありません</translation>
    </message>
    <message>
        <source>大于 %1 百万像素</source>
        <translation>%1 メガピクセルを超えています</translation>
    </message>
    <message>
        <source>文件被截断</source>
        <translation>ファイルが途中で切れています</translation>
    </message>
    <message>
        <source>图像数据已损坏</source>
        <translation>画像データが壊れています</translation>
    </message>
    <message>
        <source>内存不足</source>
        <translation>メモリが足りません</translation>
    </message>
    <message>
        <source>RAW 插件不可用：颜色取自内嵌预览</source>
        <translation>カメラ RAW プラグインを利用できません：色は埋め込みプレビューから取得</translation>
    </message>
    <message>
        <source>仅内嵌预览</source>
        <translation>埋め込みプレビューのみ</translation>
    </message>
    <message>
        <source>文件被截断：颜色取自能读出的部分</source>
        <translation>ファイルが途中で切れています：色は読み取れた部分から取っています</translation>
    </message>
    <message>
        <source>无法读取此文件：%1</source>
        <translation>このファイルを読み込めません：%1</translation>
    </message>
    <message>
        <source>无法预览</source>
        <translation>プレビューできません</translation>
    </message>
    <message>
        <source>对比度…</source>
        <translation>コントラスト…</translation>
    </message>
    <message>
        <source>在照片上编辑调色板…</source>
        <translation>写真上でパレットを編集…</translation>
    </message>
    <message>
        <source>应用到模板</source>
        <translation>テンプレートに適用</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>就绪</source>
        <translation>準備完了</translation>
    </message>
    <message>
        <source>[警告] </source>
        <translation>[警告] </translation>
    </message>
    <message>
        <source>[错误] </source>
        <translation>[エラー] </translation>
    </message>
    <message>
        <source>这些色组已在色轮的存档中</source>
        <translation>これらのパレットはすでにホイールに保存されています</translation>
    </message>
    <message>
        <source>已存入 %1 个色组；存档已满 %2 个，最早的 %3 个已被替换</source>
        <translation>%1 件のパレットを保存しました。保存できるのは %2 件までのため、古い %3 件を置き換えました</translation>
    </message>
    <message>
        <source>已存入 %1 个色组到色轮存档</source>
        <translation>%1 件のパレットをホイールに保存しました</translation>
    </message>
</context>
<context>
    <name>ModuleNavigator</name>
    <message>
        <source>照片配色</source>
        <translation>写真配色</translation>
    </message>
    <message>
        <source>配色工具</source>
        <translation>配色ツール</translation>
    </message>
    <message>
        <source>设计模板</source>
        <translation>デザインテンプレート</translation>
    </message>
</context>
<context>
    <name>NavButton</name>
    <message>
        <source>配色</source>
        <translation>配色</translation>
    </message>
    <message>
        <source>工具</source>
        <translation>ツール</translation>
    </message>
    <message>
        <source>模板</source>
        <translation>テンプレ</translation>
    </message>
</context>
<context>
    <name>PersistentColorPanel</name>
    <message>
        <source>全部复原</source>
        <translation>全リセット</translation>
    </message>
    <message>
        <source>复原</source>
        <translation>リセット</translation>
    </message>
    <message>
        <source>拾色器</source>
        <translation>カラーピッカー</translation>
    </message>
    <message>
        <source>调色板</source>
        <translation>カラーホイール</translation>
    </message>
    <message>
        <source>色阶</source>
        <translation>スケール</translation>
    </message>
    <message>
        <source>生成当前颜色从 50 到 950 的色阶</source>
        <translation>現在の色から 50〜950 のシェードスケールを作成</translation>
    </message>
</context>
<context>
    <name>PhotoColorModule</name>
    <message>
        <source>All Files (*)</source>
        <translation>すべてのファイル (*)</translation>
    </message>
    <message>
        <source>Image Files (*.png *.jpg *.jpeg *.gif *.bmp *.tiff *.webp *.ico *.cr2 *.cr3 *.nef *.nrw *.arw *.srf *.orf *.raf *.rw2 *.pef *.dng *.raw *.srw *.x3f *.3fr *.iiq *.rwl *.kdc *.dcr *.erf)</source>
        <translation>画像ファイル (*.png *.jpg *.jpeg *.gif *.bmp *.tiff *.webp *.ico *.cr2 *.cr3 *.nef *.nrw *.arw *.srf *.orf *.raf *.rw2 *.pef *.dng *.raw *.srw *.x3f *.3fr *.iiq *.rwl *.kdc *.dcr *.erf)</translation>
    </message>
    <message>
        <source>Image Files (*.png *.jpg *.jpeg *.gif *.bmp *.tiff *.webp *.ico)</source>
        <translation>画像ファイル (*.png *.jpg *.jpeg *.gif *.bmp *.tiff *.webp *.ico)</translation>
    </message>
    <message>
        <source>PNG Image (*.png);;JPEG Image (*.jpg *.jpeg);;All Files (*)</source>
        <translation>PNG画像 (*.png);;JPEG画像 (*.jpg *.jpeg);;すべてのファイル (*)</translation>
    </message>
    <message>
        <source>RAW Files (*.cr2 *.cr3 *.nef *.nrw *.arw *.srf *.orf *.raf *.rw2 *.pef *.dng *.raw *.srw *.x3f *.3fr *.iiq *.rwl *.kdc *.dcr *.erf)</source>
        <translation>RAWファイル (*.cr2 *.cr3 *.nef *.nrw *.arw *.srf *.orf *.raf *.rw2 *.pef *.dng *.raw *.srw *.x3f *.3fr *.iiq *.rwl *.kdc *.dcr *.erf)</translation>
    </message>
    <message>
        <source>上传图片</source>
        <translation>画像をアップロード</translation>
    </message>
    <message>
        <source>上方</source>
        <translation>上</translation>
    </message>
    <message>
        <source>下方</source>
        <translation>下</translation>
    </message>
    <message>
        <source>仅色条</source>
        <translation>バーのみ</translation>
    </message>
    <message>
        <source>保存色组</source>
        <translation>パレット保存</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>全選択</translation>
    </message>
    <message>
        <source>共 %1 张图片，已选中 %2 张</source>
        <translation>%1 枚、%2 枚選択中</translation>
    </message>
    <message>
        <source>删除选中</source>
        <translation>選択削除</translation>
    </message>
    <message>
        <source>剪贴板中没有图片</source>
        <translation>クリップボードに画像がありません</translation>
    </message>
    <message>
        <source>剪贴板中没有有效图片</source>
        <translation>クリップボードに有効な画像がありません</translation>
    </message>
    <message>
        <source>取消全选</source>
        <translation>選択解除</translation>
    </message>
    <message>
        <source>右侧</source>
        <translation>右</translation>
    </message>
    <message>
        <source>导出</source>
        <translation>エクスポート</translation>
    </message>
    <message>
        <source>导出中...</source>
        <translation>エクスポート中...</translation>
    </message>
    <message>
        <source>导出图片</source>
        <translation>画像をエクスポート</translation>
    </message>
    <message>
        <source>导出失败</source>
        <translation>エクスポート失敗</translation>
    </message>
    <message>
        <source>导出完成，成功 %1 张</source>
        <translation>完了、%1 枚成功</translation>
    </message>
    <message>
        <source>导出成功</source>
        <translation>エクスポート成功</translation>
    </message>
    <message>
        <source>导出进度: %1/%2</source>
        <translation>進捗: %1/%2</translation>
    </message>
    <message>
        <source>左侧</source>
        <translation>左</translation>
    </message>
    <message>
        <source>已跳过 %1 个不支持的文件</source>
        <translation>%1 個の非対応ファイルをスキップ</translation>
    </message>
    <message>
        <source>带HEX</source>
        <translation>HEX表示</translation>
    </message>
    <message>
        <source>带图</source>
        <translation>画像付き</translation>
    </message>
    <message>
        <source>开始导出 %1 张图片...</source>
        <translation>%1 枚をエクスポート中...</translation>
    </message>
    <message>
        <source>拖拽图片到此处，点击上传，或使用 Ctrl+V 粘贴</source>
        <translation>画像をドラッグ、クリックしてアップロード、またはCtrl+Vで貼り付け</translation>
    </message>
    <message>
        <source>清除全部</source>
        <translation>全削除</translation>
    </message>
    <message>
        <source>自动</source>
        <translation>自動</translation>
    </message>
    <message>
        <source>色条位置:</source>
        <translation>バー位置:</translation>
    </message>
    <message>
        <source>色条宽度:</source>
        <translation>バー幅:</translation>
    </message>
    <message>
        <source>色条长度:</source>
        <translation>バー長さ:</translation>
    </message>
    <message>
        <source>请先上传图片</source>
        <translation>先に画像をアップロードしてください</translation>
    </message>
    <message>
        <source>请先选择要保存的图片</source>
        <translation>保存する画像を選択してください</translation>
    </message>
    <message>
        <source>请先选择要导出的图片</source>
        <translation>エクスポートする画像を選択してください</translation>
    </message>
    <message>
        <source>选择图片</source>
        <translation>画像を選択</translation>
    </message>
    <message>
        <source>选择导出目录</source>
        <translation>エクスポート先を選択</translation>
    </message>
    <message>
        <source>颜色数量:</source>
        <translation>色数:</translation>
    </message>
    <message>
        <source>导出色组…</source>
        <translation>パレットをエクスポート…</translation>
    </message>
    <message>
        <source>导出色组</source>
        <translation>パレットをエクスポート</translation>
    </message>
    <message>
        <source>色组导出失败: %1</source>
        <translation>パレットのエクスポートに失敗しました: %1</translation>
    </message>
    <message>
        <source>已清除 1 张照片 — Ctrl+Z 撤销</source>
        <translation>写真を 1 枚クリアしました — Ctrl+Z で元に戻す</translation>
    </message>
    <message>
        <source>已清除 %1 张照片 — Ctrl+Z 撤销</source>
        <translation>写真を %1 枚クリアしました — Ctrl+Z で元に戻す</translation>
    </message>
    <message>
        <source>导出色组：%1 张照片存入一个文件，每张一组</source>
        <translation>パレットを書き出し：%1 枚の写真を 1 つのファイルに（写真ごとに 1 組）</translation>
    </message>
    <message>
        <source>已导出 %1</source>
        <translation>%1 を書き出しました</translation>
    </message>
    <message>
        <source>已导出 %1，其余未导出: %2</source>
        <translation>%1 を書き出しました。含まれていないもの: %2</translation>
    </message>
</context>
<context>
    <name>SwatchWidget</name>
    <message>
        <source>复制HEX</source>
        <translation>HEXをコピー</translation>
    </message>
    <message>
        <source>复制RGB</source>
        <translation>RGBをコピー</translation>
    </message>
    <message>
        <source>复制为OKLCH</source>
        <translation>OKLCHとしてコピー</translation>
    </message>
</context>
<context>
    <name>GradientProfileFile</name>
    <message>
        <source>无法读取配置文件: %1</source>
        <translation>プロファイルを読み込めません: %1</translation>
    </message>
    <message>
        <source>配置文件过大，未导入</source>
        <translation>プロファイルが大きすぎるため、インポートしませんでした</translation>
    </message>
    <message>
        <source>配置文件为空，未导入</source>
        <translation>プロファイルが空のため、インポートしませんでした</translation>
    </message>
    <message>
        <source>配置文件不是有效的 JSON，未导入</source>
        <translation>プロファイルが有効な JSON ではないため、インポートしませんでした</translation>
    </message>
    <message>
        <source>配置文件格式不正确，未导入</source>
        <translation>プロファイルの形式が正しくないため、インポートしませんでした</translation>
    </message>
    <message>
        <source>配置文件中的数值无效 (%1)，未导入</source>
        <translation>プロファイルに無効な値 (%1) があるため、インポートしませんでした</translation>
    </message>
    <message>
        <source>配置文件中的色标过多 (%1)，未导入</source>
        <translation>プロファイルのカラーストップが多すぎる (%1) ため、インポートしませんでした</translation>
    </message>
    <message>
        <source>无法写入配置文件: %1</source>
        <translation>プロファイルを書き込めません: %1</translation>
    </message>
</context>
<context>
    <name>PaletteFormats</name>
    <message>
        <source>无法识别的色板文件（支持 .ase、.gpl、JSON、.aco、.swatches、.act 和 .hex）</source>
        <translation>認識できないパレットファイルです（.ase、.gpl、JSON、.aco、.swatches、.act、.hex に対応）</translation>
    </message>
    <message>
        <source>ASE 文件不完整或已损坏</source>
        <translation>ASE ファイルが不完全か破損しています</translation>
    </message>
    <message>
        <source>不支持的 ASE 版本 %1.%2</source>
        <translation>対応していない ASE バージョン %1.%2</translation>
    </message>
    <message>
        <source>ASE 文件中的名称已损坏</source>
        <translation>ASE ファイル内の名前が破損しています</translation>
    </message>
    <message>
        <source>不支持的 ASE 颜色模式 “%1”</source>
        <translation>対応していない ASE カラーモデル「%1」</translation>
    </message>
    <message>
        <source>ASE 文件中的颜色值无效</source>
        <translation>ASE ファイルに無効な色の値があります</translation>
    </message>
    <message>
        <source>文件中的颜色过多（最多 %1 个）</source>
        <translation>ファイル内の色が多すぎます（最大 %1 色）</translation>
    </message>
    <message>
        <source>ASE 文件中有未知的数据块</source>
        <translation>ASE ファイルに不明なブロックがあります</translation>
    </message>
    <message>
        <source>ASE 文件中的数据块长度不符</source>
        <translation>ASE ファイル内のブロック長が内容と一致しません</translation>
    </message>
    <message>
        <source>文件中没有颜色</source>
        <translation>ファイルに色がありません</translation>
    </message>
    <message>
        <source>文件不是有效的 UTF-8 文本</source>
        <translation>ファイルが有効な UTF-8 テキストではありません</translation>
    </message>
    <message>
        <source>不是 GIMP 调色板文件</source>
        <translation>GIMP パレットファイルではありません</translation>
    </message>
    <message>
        <source>第 %1 行不是颜色：%2</source>
        <translation>%1 行目は色ではありません：%2</translation>
    </message>
    <message>
        <source>JSON 格式错误：%1</source>
        <translation>JSON エラー：%1</translation>
    </message>
    <message>
        <source>JSON 中没有 “colors” 颜色列表</source>
        <translation>JSON に「colors」リストがありません</translation>
    </message>
    <message>
        <source>第 %1 个颜色无效</source>
        <translation>%1 番目の色が無効です</translation>
    </message>
    <message>
        <source>无法读取文件：%1</source>
        <translation>ファイルを読み込めません：%1</translation>
    </message>
    <message>
        <source>文件过大（最大 %1 MB）</source>
        <translation>ファイルが大きすぎます（最大 %1 MB）</translation>
    </message>
    <message>
        <source>没有可写入的内容</source>
        <translation>書き込む内容がありません</translation>
    </message>
    <message>
        <source>Adobe 色板交换文件 (*.ase)</source>
        <translation>Adobe スウォッチ交換ファイル (*.ase)</translation>
    </message>
    <message>
        <source>GIMP 调色板 (*.gpl)</source>
        <translation>GIMP パレット (*.gpl)</translation>
    </message>
    <message>
        <source>CSS 自定义属性 (*.css)</source>
        <translation>CSS カスタムプロパティ (*.css)</translation>
    </message>
    <message>
        <source>JSON 配色方案 (*.json)</source>
        <translation>JSON パレット (*.json)</translation>
    </message>
    <message>
        <source>PNG 色卡 (*.png)</source>
        <translation>PNG スウォッチシート (*.png)</translation>
    </message>
    <message>
        <source>色板文件 (*.ase *.gpl *.json *.aco *.swatches *.act *.hex)</source>
        <translation>パレットファイル (*.ase *.gpl *.json *.aco *.swatches *.act *.hex)</translation>
    </message>
    <message>
        <source>.%1 文件最多容纳 %2 个颜色，这里有 %3 个</source>
        <translation>.%1 ファイルに入る色は最大 %2 色ですが、ここには %3 色あります</translation>
    </message>
    <message>
        <source>无法写入 zip 压缩包：%1</source>
        <translation>zip アーカイブを書き込めません：%1</translation>
    </message>
    <message>
        <source>Photoshop 色板 (*.aco)</source>
        <translation>Photoshop スウォッチ (*.aco)</translation>
    </message>
    <message>
        <source>Procreate 色板 (*.swatches)</source>
        <translation>Procreate スウォッチ (*.swatches)</translation>
    </message>
    <message>
        <source>Adobe 颜色表 (*.act)</source>
        <translation>Adobe カラーテーブル (*.act)</translation>
    </message>
    <message>
        <source>十六进制颜色列表 (*.hex)</source>
        <translation>16 進カラーリスト (*.hex)</translation>
    </message>
    <message>
        <source>ACO 文件不完整或已损坏</source>
        <translation>ACO ファイルが不完全か破損しています</translation>
    </message>
    <message>
        <source>ACO 文件中的颜色值无效</source>
        <translation>ACO ファイルに無効な色の値があります</translation>
    </message>
    <message>
        <source>不支持的 ACO 色彩空间 %1</source>
        <translation>対応していない ACO カラースペース %1</translation>
    </message>
    <message>
        <source>不支持的 ACO 版本 %1</source>
        <translation>対応していない ACO バージョン %1</translation>
    </message>
    <message>
        <source>ACO 文件的颜色之后有多余的数据</source>
        <translation>ACO ファイルの色の後に余分なデータがあります</translation>
    </message>
    <message>
        <source>ACO 文件两部分的颜色数量不一致（%1 与 %2）</source>
        <translation>ACO ファイルの 2 つの部分で色の数が一致しません（%1 と %2）</translation>
    </message>
    <message>
        <source>Adobe 颜色表应为 768 或 772 字节，这个文件有 %1 字节</source>
        <translation>Adobe カラーテーブルは 768 または 772 バイトのはずですが、このファイルは %1 バイトです</translation>
    </message>
    <message>
        <source>Adobe 颜色表声明了 %1 个颜色（最多 256 个）</source>
        <translation>Adobe カラーテーブルが %1 色を宣言しています（最大 256 色）</translation>
    </message>
    <message>
        <source>Procreate 色板文件已损坏（不是完好的 zip 压缩包）</source>
        <translation>Procreate スウォッチファイルが破損しています（正しい zip アーカイブではありません）</translation>
    </message>
    <message>
        <source>Procreate 色板文件中没有 Swatches.json</source>
        <translation>Procreate スウォッチファイルに Swatches.json がありません</translation>
    </message>
    <message>
        <source>Procreate 色板文件中的 Swatches.json 解压后有 %1 字节，超过上限 %2 字节</source>
        <translation>Procreate スウォッチファイルの Swatches.json は展開すると %1 バイトになり、上限の %2 バイトを超えます</translation>
    </message>
    <message>
        <source>无法读取 zip 压缩包：%1</source>
        <translation>zip アーカイブを読み込めません：%1</translation>
    </message>
    <message>
        <source>Swatches.json 格式错误：%1</source>
        <translation>Swatches.json の形式エラー：%1</translation>
    </message>
    <message>
        <source>Swatches.json 中没有色板列表</source>
        <translation>Swatches.json にパレットの一覧がありません</translation>
    </message>
    <message>
        <source>Swatches.json 中没有 “swatches” 颜色列表</source>
        <translation>Swatches.json に “swatches” の色リストがありません</translation>
    </message>
    <message>
        <source>第 %1 个颜色的色彩空间不受支持</source>
        <translation>%1 番目の色のカラースペースには対応していません</translation>
    </message>
    <message>
        <source>Tailwind 颜色 (*.tailwind.js *.js)</source>
        <translation>Tailwind カラー (*.tailwind.js *.js)</translation>
    </message>
    <message>
        <source>第 %1 行不完整：%2</source>
        <translation>%1 行目が不完全です：%2</translation>
    </message>
</context>
<context>
    <name>PaletteTransfer</name>
    <message>
        <source>文件有 %1 个色组，只导入前 %2 个</source>
        <translation>ファイルには %1 件のパレットがあります。最初の %2 件のみインポートします</translation>
    </message>
    <message>
        <source>“%1”少于 2 个颜色，已跳过</source>
        <translation>「%1」は 2 色未満のためスキップしました</translation>
    </message>
    <message>
        <source>“%1”有 %2 个颜色，只保留前 %3 个</source>
        <translation>「%1」には %2 色あります。最初の %3 色のみ残します</translation>
    </message>
    <message>
        <source>文件中没有可导入的色组（每个色组至少需要 2 个颜色）</source>
        <translation>インポートできるパレットがありません（各パレットに最低 2 色が必要です）</translation>
    </message>
    <message>
        <source>已导入 %1 个色组</source>
        <translation>%1 件のパレットをインポートしました</translation>
    </message>
    <message>
        <source>没有新的色组：这些色组已经保存过</source>
        <translation>新しいパレットはありません：すでに保存されています</translation>
    </message>
    <message>
        <source>另有 %1 条说明，见详细信息</source>
        <translation>ほかに %1 件の注記があります（詳細を表示）</translation>
    </message>
</context>
<context>
    <name>PhotoPaletteExport</name>
    <message>
        <source>“%1”还没有颜色</source>
        <translation>「%1」にはまだ色がありません</translation>
    </message>
</context>
<context>
    <name>SavedPaletteRow</name>
    <message>
        <source>导出色组…</source>
        <translation>パレットをエクスポート…</translation>
    </message>
    <message>
        <source>双击色条载入，双击名称重命名，拖动排序，右键查看更多</source>
        <translation>色をダブルクリックで読み込み、名前をダブルクリックで名前変更、ドラッグで並べ替え、右クリックでその他</translation>
    </message>
    <message>
        <source>重命名</source>
        <translation>名前を変更</translation>
    </message>
    <message>
        <source>用作渐变映射</source>
        <translation>グラデーションマップに使用</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>应用到模板</source>
        <translation>テンプレートに適用</translation>
    </message>
</context>
<context>
    <name>TemplatePreview</name>
    <message>
        <source>模板预览不可用：无法加载网页组件。</source>
        <translation>テンプレートのプレビューを表示できません：Web コンポーネントを読み込めませんでした。</translation>
    </message>
</context>
<context>
    <name>ColorCopy</name>
    <message>
        <source>已复制 %1</source>
        <translation>%1 をコピーしました</translation>
    </message>
</context>
<context>
    <name>TemplateTexts</name>
    <message>
        <source>网页模板</source>
        <translation>ウェブテンプレート</translation>
    </message>
    <message>
        <source>SaaS 平台 - 企业仪表盘</source>
        <translation>SaaSプラットフォーム - 企業ダッシュボード</translation>
    </message>
    <message>
        <source>时尚电商 - 极简</source>
        <translation>ファッションEC - ミニマル</translation>
    </message>
    <message>
        <source>创意机构 - 粗野主义</source>
        <translation>クリエイティブエージェンシー - ブルータリズム</translation>
    </message>
    <message>
        <source>海报模板</source>
        <translation>ポスターテンプレート</translation>
    </message>
    <message>
        <source>赛博朋克音乐节</source>
        <translation>サイバーパンク音楽フェス</translation>
    </message>
    <message>
        <source>瑞士极简展览</source>
        <translation>スイス風ミニマル展覧会</translation>
    </message>
    <message>
        <source>自然有机露营</source>
        <translation>オーガニック自然キャンプ</translation>
    </message>
    <message>
        <source>方形广告 (1:1)</source>
        <translation>スクエア広告 (1:1)</translation>
    </message>
    <message>
        <source>极客科技数码</source>
        <translation>ギーク向けテックガジェット</translation>
    </message>
    <message>
        <source>高端护肤</source>
        <translation>プレミアムスキンケア</translation>
    </message>
    <message>
        <source>横版广告 (4:3)</source>
        <translation>横長広告 (4:3)</translation>
    </message>
    <message>
        <source>电影感汽车</source>
        <translation>シネマティック自動車</translation>
    </message>
    <message>
        <source>杂志风室内设计</source>
        <translation>雑誌風インテリア</translation>
    </message>
    <message>
        <source>竖版广告 (3:4)</source>
        <translation>縦長広告 (3:4)</translation>
    </message>
    <message>
        <source>街头潮流球鞋</source>
        <translation>ストリート系スニーカー</translation>
    </message>
    <message>
        <source>劲爆快餐</source>
        <translation>インパクト系ファストフード</translation>
    </message>
    <message>
        <source>移动应用模板</source>
        <translation>モバイルアプリテンプレート</translation>
    </message>
    <message>
        <source>加密钱包 - 暗黑霓虹</source>
        <translation>暗号資産ウォレット - ダークネオン</translation>
    </message>
    <message>
        <source>健身追踪 - 柔和界面</source>
        <translation>フィットネストラッカー - ソフトUI</translation>
    </message>
    <message>
        <source>智能家居 - 玻璃拟态</source>
        <translation>スマートホーム - グラスモーフィズム</translation>
    </message>
    <message>
        <source>基础背景</source>
        <translation>ベース背景</translation>
    </message>
    <message>
        <source>环境光晕 1</source>
        <translation>アンビエントグロー 1</translation>
    </message>
    <message>
        <source>环境光晕 2</source>
        <translation>アンビエントグロー 2</translation>
    </message>
    <message>
        <source>表面纹理</source>
        <translation>サーフェステクスチャ</translation>
    </message>
    <message>
        <source>容器背景</source>
        <translation>コンテナ背景</translation>
    </message>
    <message>
        <source>轮廓/边框</source>
        <translation>アウトライン/枠線</translation>
    </message>
    <message>
        <source>主要文字</source>
        <translation>メインテキスト</translation>
    </message>
    <message>
        <source>次要文字</source>
        <translation>サブテキスト</translation>
    </message>
    <message>
        <source>强调高光</source>
        <translation>アクセントハイライト</translation>
    </message>
    <message>
        <source>主按钮</source>
        <translation>プライマリボタン</translation>
    </message>
    <message>
        <source>按钮文字</source>
        <translation>ボタン文字</translation>
    </message>
    <message>
        <source>次按钮</source>
        <translation>セカンダリボタン</translation>
    </message>
    <message>
        <source>成功指示</source>
        <translation>成功インジケーター</translation>
    </message>
    <message>
        <source>图表渐变</source>
        <translation>チャートグラデーション</translation>
    </message>
    <message>
        <source>深色阴影</source>
        <translation>濃い影</translation>
    </message>
    <message>
        <source>纸白 (底色)</source>
        <translation>ペーパーホワイト (ベース)</translation>
    </message>
    <message>
        <source>米白 (浅背景)</source>
        <translation>オフホワイト (明るい背景)</translation>
    </message>
    <message>
        <source>暖沙 (沙色)</source>
        <translation>ウォームサンド (サンド)</translation>
    </message>
    <message>
        <source>深灰烬 (纹理)</source>
        <translation>ダークアッシュ (テクスチャ)</translation>
    </message>
    <message>
        <source>纯白 (容器)</source>
        <translation>ピュアホワイト (コンテナ)</translation>
    </message>
    <message>
        <source>柔和边框 (边框)</source>
        <translation>ソフトボーダー (枠線)</translation>
    </message>
    <message>
        <source>墨黑 (一级标题)</source>
        <translation>インクブラック (見出し1)</translation>
    </message>
    <message>
        <source>炭灰 (正文)</source>
        <translation>チャコール (本文)</translation>
    </message>
    <message>
        <source>焦糖 (强调)</source>
        <translation>キャラメル (アクセント)</translation>
    </message>
    <message>
        <source>纯黑 (主按钮)</source>
        <translation>ソリッドブラック (メインボタン)</translation>
    </message>
    <message>
        <source>白色文字 (按钮文字)</source>
        <translation>白文字 (ボタン文字)</translation>
    </message>
    <message>
        <source>浅灰 (次按钮)</source>
        <translation>ライトグレー (サブボタン)</translation>
    </message>
    <message>
        <source>摩卡 (装饰 1)</source>
        <translation>モカ (装飾 1)</translation>
    </message>
    <message>
        <source>米色 (装饰 2)</source>
        <translation>ベージュ (装飾 2)</translation>
    </message>
    <message>
        <source>柔和阴影 (阴影)</source>
        <translation>ソフトシャドウ (影)</translation>
    </message>
    <message>
        <source>淡灰 (底色)</source>
        <translation>ペールグレー (ベース)</translation>
    </message>
    <message>
        <source>浅灰 (浅色块)</source>
        <translation>ライトグレー (明るいブロック)</translation>
    </message>
    <message>
        <source>中灰 (中色块)</source>
        <translation>ミッドグレー (中間ブロック)</translation>
    </message>
    <message>
        <source>网格线 (网格)</source>
        <translation>グリッド線 (グリッド)</translation>
    </message>
    <message>
        <source>粗黑 (粗边框)</source>
        <translation>太い黒 (太枠)</translation>
    </message>
    <message>
        <source>巨黑 (大字)</source>
        <translation>特大の黒 (大きな文字)</translation>
    </message>
    <message>
        <source>深灰 (文字)</source>
        <translation>ダークグレー (文字)</translation>
    </message>
    <message>
        <source>亮粉 (强调)</source>
        <translation>ホットピンク (アクセント)</translation>
    </message>
    <message>
        <source>霓虹黄 (霓虹按钮)</source>
        <translation>ネオンイエロー (ネオンボタン)</translation>
    </message>
    <message>
        <source>黑色文字 (按钮文字)</source>
        <translation>黒文字 (ボタン文字)</translation>
    </message>
    <message>
        <source>米白 (次背景)</source>
        <translation>オフホワイト (サブ背景)</translation>
    </message>
    <message>
        <source>电光蓝 (蓝色装饰)</source>
        <translation>エレクトリックブルー (青の装飾)</translation>
    </message>
    <message>
        <source>纯黑 (黑色装饰)</source>
        <translation>ソリッドブラック (黒の装飾)</translation>
    </message>
    <message>
        <source>实心阴影</source>
        <translation>ソリッドシャドウ</translation>
    </message>
    <message>
        <source>深空 (底色背景)</source>
        <translation>ディープスペース (ベース背景)</translation>
    </message>
    <message>
        <source>深紫 (光晕)</source>
        <translation>ディープパープル (グロー)</translation>
    </message>
    <message>
        <source>深青 (光晕)</source>
        <translation>ディープシアン (グロー)</translation>
    </message>
    <message>
        <source>暗紫 (容器)</source>
        <translation>ダークパープル (コンテナ)</translation>
    </message>
    <message>
        <source>半透明遮罩 (叠加)</source>
        <translation>半透明マスク (オーバーレイ)</translation>
    </message>
    <message>
        <source>霓虹粉 (粉色边框)</source>
        <translation>ネオンピンク (ピンクの枠線)</translation>
    </message>
    <message>
        <source>青色文字</source>
        <translation>シアン文字</translation>
    </message>
    <message>
        <source>浅灰色</source>
        <translation>ライトグレー</translation>
    </message>
    <message>
        <source>霓虹黄 (黄色强调)</source>
        <translation>ネオンイエロー (黄のアクセント)</translation>
    </message>
    <message>
        <source>粉色块</source>
        <translation>ピンクブロック</translation>
    </message>
    <message>
        <source>纯白 (白色文字)</source>
        <translation>ピュアホワイト (白文字)</translation>
    </message>
    <message>
        <source>青色背景</source>
        <translation>シアン背景</translation>
    </message>
    <message>
        <source>亮紫 (紫色装饰)</source>
        <translation>ブライトパープル (紫の装飾)</translation>
    </message>
    <message>
        <source>桃粉 (桃色装饰)</source>
        <translation>ピーチピンク (桃色の装飾)</translation>
    </message>
    <message>
        <source>霓虹光晕</source>
        <translation>ネオングロー</translation>
    </message>
    <message>
        <source>米白</source>
        <translation>オフホワイト</translation>
    </message>
    <message>
        <source>浅灰</source>
        <translation>ライトグレー</translation>
    </message>
    <message>
        <source>中灰</source>
        <translation>ミッドグレー</translation>
    </message>
    <message>
        <source>深灰</source>
        <translation>ダークグレー</translation>
    </message>
    <message>
        <source>纯白</source>
        <translation>ピュアホワイト</translation>
    </message>
    <message>
        <source>黑色边框</source>
        <translation>黒の枠線</translation>
    </message>
    <message>
        <source>主文字</source>
        <translation>メインテキスト</translation>
    </message>
    <message>
        <source>副文字</source>
        <translation>サブテキスト</translation>
    </message>
    <message>
        <source>朱红</source>
        <translation>朱色</translation>
    </message>
    <message>
        <source>黑色按钮</source>
        <translation>黒ボタン</translation>
    </message>
    <message>
        <source>白色文字</source>
        <translation>白文字</translation>
    </message>
    <message>
        <source>灰色方块</source>
        <translation>グレーボックス</translation>
    </message>
    <message>
        <source>红色图形</source>
        <translation>赤い図形</translation>
    </message>
    <message>
        <source>蓝灰</source>
        <translation>ブルーグレー</translation>
    </message>
    <message>
        <source>柔和阴影</source>
        <translation>ソフトシャドウ</translation>
    </message>
    <message>
        <source>深绿</source>
        <translation>ダークグリーン</translation>
    </message>
    <message>
        <source>森林绿</source>
        <translation>フォレストグリーン</translation>
    </message>
    <message>
        <source>苔藓绿</source>
        <translation>モスグリーン</translation>
    </message>
    <message>
        <source>松绿</source>
        <translation>パイングリーン</translation>
    </message>
    <message>
        <source>奶油色</source>
        <translation>クリーム</translation>
    </message>
    <message>
        <source>鼠尾草边框</source>
        <translation>セージの枠線</translation>
    </message>
    <message>
        <source>奶油色文字</source>
        <translation>クリーム文字</translation>
    </message>
    <message>
        <source>卡其色文字</source>
        <translation>カーキ文字</translation>
    </message>
    <message>
        <source>土棕</source>
        <translation>ソイルブラウン</translation>
    </message>
    <message>
        <source>叶绿</source>
        <translation>リーフグリーン</translation>
    </message>
    <message>
        <source>半透明奶油色</source>
        <translation>半透明クリーム</translation>
    </message>
    <message>
        <source>草地浅绿</source>
        <translation>明るい草色</translation>
    </message>
    <message>
        <source>阳光黄</source>
        <translation>サンイエロー</translation>
    </message>
    <message>
        <source>暗影</source>
        <translation>ダークシャドウ</translation>
    </message>
    <message>
        <source>漆黑</source>
        <translation>漆黒</translation>
    </message>
    <message>
        <source>碳灰</source>
        <translation>カーボングレー</translation>
    </message>
    <message>
        <source>金属灰</source>
        <translation>メタルグレー</translation>
    </message>
    <message>
        <source>深色网格</source>
        <translation>ダークグリッド</translation>
    </message>
    <message>
        <source>发光块</source>
        <translation>グローブロック</translation>
    </message>
    <message>
        <source>银色边框</source>
        <translation>シルバーの枠線</translation>
    </message>
    <message>
        <source>灰色文字</source>
        <translation>グレー文字</translation>
    </message>
    <message>
        <source>激光红</source>
        <translation>レーザーレッド</translation>
    </message>
    <message>
        <source>红色按钮</source>
        <translation>赤ボタン</translation>
    </message>
    <message>
        <source>按钮字色</source>
        <translation>ボタン文字</translation>
    </message>
    <message>
        <source>深色按钮</source>
        <translation>ダークボタン</translation>
    </message>
    <message>
        <source>冰蓝</source>
        <translation>アイスブルー</translation>
    </message>
    <message>
        <source>光环紫</source>
        <translation>オーラパープル</translation>
    </message>
    <message>
        <source>纯黑</source>
        <translation>ピュアブラック</translation>
    </message>
    <message>
        <source>珍珠白</source>
        <translation>パールホワイト</translation>
    </message>
    <message>
        <source>柔和薄荷</source>
        <translation>ソフトミント</translation>
    </message>
    <message>
        <source>水蓝</source>
        <translation>ウォーターブルー</translation>
    </message>
    <message>
        <source>冰灰</source>
        <translation>アイスグレー</translation>
    </message>
    <message>
        <source>磨砂玻璃</source>
        <translation>すりガラス</translation>
    </message>
    <message>
        <source>银色线条</source>
        <translation>シルバーライン</translation>
    </message>
    <message>
        <source>海军灰</source>
        <translation>ネイビーグレー</translation>
    </message>
    <message>
        <source>柔灰</source>
        <translation>ソフトグレー</translation>
    </message>
    <message>
        <source>青绿强调</source>
        <translation>ティールのアクセント</translation>
    </message>
    <message>
        <source>青绿按钮</source>
        <translation>ティールボタン</translation>
    </message>
    <message>
        <source>光环底色</source>
        <translation>オーラベース</translation>
    </message>
    <message>
        <source>天空水滴</source>
        <translation>スカイドロップ</translation>
    </message>
    <message>
        <source>紫罗兰光晕</source>
        <translation>バイオレットグロー</translation>
    </message>
    <message>
        <source>水影</source>
        <translation>水の影</translation>
    </message>
    <message>
        <source>石板灰</source>
        <translation>スレートグレー</translation>
    </message>
    <message>
        <source>钢蓝</source>
        <translation>スチールブルー</translation>
    </message>
    <message>
        <source>哑光灰</source>
        <translation>マットグレー</translation>
    </message>
    <message>
        <source>夜蓝</source>
        <translation>ナイトブルー</translation>
    </message>
    <message>
        <source>深色遮罩</source>
        <translation>ダークオーバーレイ</translation>
    </message>
    <message>
        <source>金属边框</source>
        <translation>メタルの枠線</translation>
    </message>
    <message>
        <source>钛白</source>
        <translation>チタニウムホワイト</translation>
    </message>
    <message>
        <source>浅石板色</source>
        <translation>ライトスレート</translation>
    </message>
    <message>
        <source>运动蓝</source>
        <translation>スポーツブルー</translation>
    </message>
    <message>
        <source>白色按钮</source>
        <translation>白ボタン</translation>
    </message>
    <message>
        <source>幽灵按钮</source>
        <translation>ゴーストボタン</translation>
    </message>
    <message>
        <source>深海</source>
        <translation>ディープシー</translation>
    </message>
    <message>
        <source>天空光晕</source>
        <translation>スカイグロー</translation>
    </message>
    <message>
        <source>漆黑阴影</source>
        <translation>漆黒の影</translation>
    </message>
    <message>
        <source>燕麦底色</source>
        <translation>オートミールベース</translation>
    </message>
    <message>
        <source>浅陶土</source>
        <translation>ライトクレイ</translation>
    </message>
    <message>
        <source>拿铁棕</source>
        <translation>ラテブラウン</translation>
    </message>
    <message>
        <source>奶油色网格</source>
        <translation>クリームのグリッド</translation>
    </message>
    <message>
        <source>半透明白</source>
        <translation>半透明ホワイト</translation>
    </message>
    <message>
        <source>卡其色线条</source>
        <translation>カーキのライン</translation>
    </message>
    <message>
        <source>橄榄色文字</source>
        <translation>オリーブ文字</translation>
    </message>
    <message>
        <source>焦糖</source>
        <translation>キャラメル</translation>
    </message>
    <message>
        <source>绿色按钮</source>
        <translation>緑ボタン</translation>
    </message>
    <message>
        <source>琥珀色块</source>
        <translation>アンバーブロック</translation>
    </message>
    <message>
        <source>焦糖装饰</source>
        <translation>キャラメルの装飾</translation>
    </message>
    <message>
        <source>浅鼠尾草</source>
        <translation>ライトセージ</translation>
    </message>
    <message>
        <source>暖色阴影</source>
        <translation>ウォームシャドウ</translation>
    </message>
    <message>
        <source>沥青黑</source>
        <translation>アスファルトブラック</translation>
    </message>
    <message>
        <source>混凝土灰</source>
        <translation>コンクリートグレー</translation>
    </message>
    <message>
        <source>银灰</source>
        <translation>シルバーグレー</translation>
    </message>
    <message>
        <source>警示黄</source>
        <translation>警告イエロー</translation>
    </message>
    <message>
        <source>黑色线条</source>
        <translation>黒のライン</translation>
    </message>
    <message>
        <source>霓虹黄</source>
        <translation>ネオンイエロー</translation>
    </message>
    <message>
        <source>深色次要</source>
        <translation>ダークサブ</translation>
    </message>
    <message>
        <source>警报红</source>
        <translation>アラートレッド</translation>
    </message>
    <message>
        <source>电光蓝</source>
        <translation>エレクトリックブルー</translation>
    </message>
    <message>
        <source>黄色光晕</source>
        <translation>イエローグロー</translation>
    </message>
    <message>
        <source>辣椒红</source>
        <translation>チリレッド</translation>
    </message>
    <message>
        <source>暗红</source>
        <translation>ダークレッド</translation>
    </message>
    <message>
        <source>深红</source>
        <translation>クリムゾン</translation>
    </message>
    <message>
        <source>栗色</source>
        <translation>マルーン</translation>
    </message>
    <message>
        <source>芝士橙</source>
        <translation>チーズオレンジ</translation>
    </message>
    <message>
        <source>亮黄</source>
        <translation>ブライトイエロー</translation>
    </message>
    <message>
        <source>粉白</source>
        <translation>ピンクホワイト</translation>
    </message>
    <message>
        <source>黄色强调</source>
        <translation>黄のアクセント</translation>
    </message>
    <message>
        <source>橙色按钮</source>
        <translation>オレンジボタン</translation>
    </message>
    <message>
        <source>暗红文字</source>
        <translation>ダークレッド文字</translation>
    </message>
    <message>
        <source>深色块</source>
        <translation>ダークブロック</translation>
    </message>
    <message>
        <source>生菜绿</source>
        <translation>レタスグリーン</translation>
    </message>
    <message>
        <source>番茄红</source>
        <translation>トマトレッド</translation>
    </message>
    <message>
        <source>浓重阴影</source>
        <translation>重い影</translation>
    </message>
    <message>
        <source>深黑 (底色)</source>
        <translation>ディープブラック (ベース)</translation>
    </message>
    <message>
        <source>深灰 (卡片底色)</source>
        <translation>ダークグレー (カードのベース)</translation>
    </message>
    <message>
        <source>浅灰 (光晕)</source>
        <translation>ライトグレー (グロー)</translation>
    </message>
    <message>
        <source>淡绿 (环境光)</source>
        <translation>淡いグリーン (アンビエント)</translation>
    </message>
    <message>
        <source>深色表面 (容器)</source>
        <translation>ダークサーフェス (コンテナ)</translation>
    </message>
    <message>
        <source>轮廓 (边框)</source>
        <translation>アウトライン (枠線)</translation>
    </message>
    <message>
        <source>纯白 (主文字)</source>
        <translation>ピュアホワイト (メインテキスト)</translation>
    </message>
    <message>
        <source>柔灰 (副文字)</source>
        <translation>ミュートグレー (サブテキスト)</translation>
    </message>
    <message>
        <source>霓虹绿 (强调)</source>
        <translation>ネオングリーン (アクセント)</translation>
    </message>
    <message>
        <source>霓虹绿 (主按钮)</source>
        <translation>ネオングリーン (メインボタン)</translation>
    </message>
    <message>
        <source>黑色 (按钮文字)</source>
        <translation>黒 (ボタン文字)</translation>
    </message>
    <message>
        <source>表面色 (次按钮)</source>
        <translation>サーフェス (サブボタン)</translation>
    </message>
    <message>
        <source>警报红 (装饰 1)</source>
        <translation>アラートレッド (装飾 1)</translation>
    </message>
    <message>
        <source>信息蓝 (装饰 2)</source>
        <translation>インフォブルー (装飾 2)</translation>
    </message>
    <message>
        <source>黑色阴影</source>
        <translation>黒い影</translation>
    </message>
    <message>
        <source>米白 (底色)</source>
        <translation>オフホワイト (ベース)</translation>
    </message>
    <message>
        <source>纯白 (高光)</source>
        <translation>ピュアホワイト (ハイライト)</translation>
    </message>
    <message>
        <source>浅蓝灰</source>
        <translation>ライトブルーグレー</translation>
    </message>
    <message>
        <source>柔橙 (纹理)</source>
        <translation>ソフトオレンジ (テクスチャ)</translation>
    </message>
    <message>
        <source>白色 (容器)</source>
        <translation>白 (コンテナ)</translation>
    </message>
    <message>
        <source>浅灰 (边框)</source>
        <translation>ライトグレー (枠線)</translation>
    </message>
    <message>
        <source>深石板色 (主文字)</source>
        <translation>ダークスレート (メインテキスト)</translation>
    </message>
    <message>
        <source>石板色 (副文字)</source>
        <translation>スレート (サブテキスト)</translation>
    </message>
    <message>
        <source>活力橙 (强调)</source>
        <translation>ビビッドオレンジ (アクセント)</translation>
    </message>
    <message>
        <source>活力橙 (主按钮)</source>
        <translation>ビビッドオレンジ (メインボタン)</translation>
    </message>
    <message>
        <source>白色 (按钮文字)</source>
        <translation>白 (ボタン文字)</translation>
    </message>
    <message>
        <source>淡橙 (次按钮)</source>
        <translation>ペールオレンジ (サブボタン)</translation>
    </message>
    <message>
        <source>成功绿</source>
        <translation>サクセスグリーン</translation>
    </message>
    <message>
        <source>紫罗兰</source>
        <translation>バイオレット</translation>
    </message>
    <message>
        <source>柔和投影</source>
        <translation>ソフトドロップシャドウ</translation>
    </message>
    <message>
        <source>深海军蓝 (底色)</source>
        <translation>ディープネイビー (ベース)</translation>
    </message>
    <message>
        <source>电光蓝 (光晕)</source>
        <translation>エレクトリックブルー (グロー)</translation>
    </message>
    <message>
        <source>深色纹理</source>
        <translation>ダークテクスチャ</translation>
    </message>
    <message>
        <source>玻璃 (容器)</source>
        <translation>ガラス (コンテナ)</translation>
    </message>
    <message>
        <source>柔和玻璃 (边框)</source>
        <translation>ソフトガラス (枠線)</translation>
    </message>
    <message>
        <source>白色 (主文字)</source>
        <translation>白 (メインテキスト)</translation>
    </message>
    <message>
        <source>浅灰 (副文字)</source>
        <translation>ライトグレー (サブテキスト)</translation>
    </message>
    <message>
        <source>亮蓝 (强调)</source>
        <translation>ブライトブルー (アクセント)</translation>
    </message>
    <message>
        <source>亮蓝 (激活按钮)</source>
        <translation>ブライトブルー (アクティブボタン)</translation>
    </message>
    <message>
        <source>深色玻璃 (未激活)</source>
        <translation>ダークガラス (非アクティブ)</translation>
    </message>
    <message>
        <source>暖橙 (灯光)</source>
        <translation>ウォームオレンジ (照明)</translation>
    </message>
    <message>
        <source>青色 (空调)</source>
        <translation>シアン (エアコン)</translation>
    </message>
    <message>
        <source>玻璃阴影</source>
        <translation>ガラスの影</translation>
    </message>
</context>
<context>
    <name>LayerRow</name>
    <message>
        <source> (底色)</source>
        <translation> (ベース)</translation>
    </message>
    <message>
        <source> (容器)</source>
        <translation> (コンテナ)</translation>
    </message>
    <message>
        <source> (边框)</source>
        <translation> (枠線)</translation>
    </message>
    <message>
        <source> (文字)</source>
        <translation> (文字)</translation>
    </message>
    <message>
        <source> (操作)</source>
        <translation> (アクション)</translation>
    </message>
</context>
<context>
    <name>VisionMenu</name>
    <message>
        <source>程度</source>
        <translation>程度</translation>
    </message>
</context>
<context>
    <name>VisionSimulation</name>
    <message>
        <source>正常色觉</source>
        <translation>通常の色覚</translation>
    </message>
    <message>
        <source>红色盲</source>
        <translation>1型2色覚</translation>
    </message>
    <message>
        <source>绿色盲</source>
        <translation>2型2色覚</translation>
    </message>
    <message>
        <source>蓝色盲</source>
        <translation>3型2色覚</translation>
    </message>
    <message>
        <source>全色盲</source>
        <translation>1色覚（全色盲）</translation>
    </message>
    <message>
        <source>正在模拟红色盲（%1 %）</source>
        <translation>1型2色覚をシミュレーション中（%1 %）</translation>
    </message>
    <message>
        <source>正在模拟绿色盲（%1 %）</source>
        <translation>2型2色覚をシミュレーション中（%1 %）</translation>
    </message>
    <message>
        <source>正在模拟蓝色盲（%1 %）</source>
        <translation>3型2色覚をシミュレーション中（%1 %）</translation>
    </message>
    <message>
        <source>正在模拟全色盲（%1 %）</source>
        <translation>1色覚（全色盲）をシミュレーション中（%1 %）</translation>
    </message>
</context>
<context>
    <name>OklchEditor</name>
    <message>
        <source>已裁剪</source>
        <translation>クリップ</translation>
    </message>
    <message>
        <source>此颜色超出 sRGB 色域，已映射到色域内：明度与色相不变，彩度降低</source>
        <translation>sRGB の色域外のため、明度と色相を保ったまま彩度を下げて色域内に収めました</translation>
    </message>
    <message>
        <source>明度</source>
        <translation>明度</translation>
    </message>
    <message>
        <source>彩度</source>
        <translation>彩度</translation>
    </message>
    <message>
        <source>色相</source>
        <translation>色相</translation>
    </message>
    <message>
        <source>OKLCH</source>
        <translation>OKLCH</translation>
    </message>
    <message>
        <source>L</source>
        <translation>L</translation>
    </message>
    <message>
        <source>C</source>
        <translation>C</translation>
    </message>
    <message>
        <source>h</source>
        <translation>h</translation>
    </message>
</context>
<context>
    <name>ShadeScaleStrip</name>
    <message>
        <source>%1：%2（基色）</source>
        <translation>%1: %2（ベース）</translation>
    </message>
</context>
<context>
    <name>ShadeScaleRow</name>
    <message>
        <source>%1 的色阶</source>
        <translation>%1 のスケール</translation>
    </message>
    <message>
        <source>复制 CSS</source>
        <translation>CSSをコピー</translation>
    </message>
    <message>
        <source>复制 Tailwind</source>
        <translation>Tailwindをコピー</translation>
    </message>
    <message>
        <source>存为色组</source>
        <translation>パレットとして保存</translation>
    </message>
    <message>
        <source>关闭色阶</source>
        <translation>スケールを閉じる</translation>
    </message>
    <message>
        <source>应用到模板</source>
        <translation>テンプレートに適用</translation>
    </message>
</context>
<context>
    <name>PaletteOnPhotoDialog</name>
    <message>
        <source>这张照片已不在页面上。</source>
        <translation>この写真はもうページにありません。</translation>
    </message>
    <message>
        <source>无法读取这张照片。</source>
        <translation>この写真を読み込めません。</translation>
    </message>
    <message>
        <source>在照片上编辑调色板 — %1</source>
        <translation>写真上でパレットを編集 — %1</translation>
    </message>
    <message>
        <source>区域</source>
        <translation>領域</translation>
    </message>
    <message>
        <source>在照片上拖出一个矩形，只从这一部分提取调色板（也可按住 Shift 拖动）</source>
        <translation>写真上で矩形をドラッグすると、その部分だけからパレットを抽出します（Shift を押しながらドラッグしても可）</translation>
    </message>
    <message>
        <source>整张照片</source>
        <translation>写真全体</translation>
    </message>
    <message>
        <source>恢复为提取值</source>
        <translation>抽出値に戻す</translation>
    </message>
    <message>
        <source>选中的标记恢复为提取的颜色；未选中标记时恢复所有移动过的标记</source>
        <translation>選択したマーカーを抽出した色に戻します。選択がないときは、移動したすべてのマーカーを戻します</translation>
    </message>
    <message>
        <source>适合窗口</source>
        <translation>ウィンドウに合わせる</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>正在读取照片…</source>
        <translation>写真を読み込み中…</translation>
    </message>
    <message>
        <source>拖动标记，从照片上取色；滚轮缩放，拖动空白处平移。</source>
        <translation>マーカーをドラッグして写真から色を取ります。ホイールで拡大・縮小、空いた所をドラッグで移動します。</translation>
    </message>
</context>
<context>
    <name>DesignRenderer</name>
    <message>
        <source>设计未能在规定时间内绘制完成。</source>
        <translation>デザインの描画が時間内に終わりませんでした。</translation>
    </message>
    <message>
        <source>无法加载网页组件：%1</source>
        <translation>Web コンポーネントを読み込めません：%1</translation>
    </message>
    <message>
        <source>设计文档无法加载。</source>
        <translation>デザインの文書を読み込めませんでした。</translation>
    </message>
</context>
<context>
    <name>PaletteLibrary</name>
    <message>
        <source>色组 %1</source>
        <translation>パレット %1</translation>
    </message>
</context>
<context>
    <name>PaletteLibraryFile</name>
    <message>
        <source>JSON 格式错误：%1</source>
        <translation>JSON エラー：%1</translation>
    </message>
    <message>
        <source>不是色组库文件</source>
        <translation>パレットライブラリのファイルではありません</translation>
    </message>
    <message>
        <source>文件来自更新的版本</source>
        <translation>新しいバージョンで書かれたファイルです</translation>
    </message>
    <message>
        <source>%1 个色组已损坏</source>
        <translation>破損したパレット：%1</translation>
    </message>
    <message>
        <source>色组多于 %1 个</source>
        <translation>パレットが %1 個を超えています</translation>
    </message>
    <message>
        <source>文件过大</source>
        <translation>ファイルが大きすぎます</translation>
    </message>
    <message>
        <source>色组库 %1 %2；本次运行不保存色组</source>
        <translation>パレットライブラリ %1 %2。このセッションではパレットを保存しません</translation>
    </message>
    <message>
        <source>色组库 %1 无法读取（%2）；本次运行不保存色组</source>
        <translation>パレットライブラリ %1 を読み込めません（%2）。このセッションではパレットを保存しません</translation>
    </message>
    <message>
        <source>色组库 %1 无法读取（%2），也无法另存；本次运行不保存色组</source>
        <translation>パレットライブラリ %1 を読み込めず（%2）、退避もできません。このセッションではパレットを保存しません</translation>
    </message>
    <message>
        <source>色组库 %1 无法完整读取（%2），原文件已另存为 %3</source>
        <translation>パレットライブラリ %1 を完全には読み込めませんでした（%2）。元のファイルは %3 として保存しました</translation>
    </message>
    <message>
        <source>已读出的色组：%1</source>
        <translation>復元したパレット：%1</translation>
    </message>
</context>
<context>
    <name>SavedPalettesPanel</name>
    <message>
        <source>按名称或 HEX 筛选</source>
        <translation>名前または HEX で絞り込み</translation>
    </message>
    <message>
        <source>没有匹配的色组</source>
        <translation>一致するパレットはありません</translation>
    </message>
</context>
</TS>
