<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<context>
    <name>AtomicFileWriter</name>
    <message>
        <source>没有可写入的内容</source>
        <translation>Nothing to write</translation>
    </message>
    <message>
        <source>没有程序在读取这个管道</source>
        <translation>No program is reading from this pipe</translation>
    </message>
    <message>
        <source>不是普通文件</source>
        <translation>Not a regular file</translation>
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
        <translation>Ctrl+click to copy HEX
Shift+click to copy RGB
Ctrl+Shift+click to copy as OKLCH</translation>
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
        <translation>Pick color from screen to color picker</translation>
    </message>
</context>
<context>
    <name>ColorPreviewWidget</name>
    <message>
        <source>已复制 HEX: %1</source>
        <translation>Copied HEX: %1</translation>
    </message>
    <message>
        <source>已复制 RGB: %1</source>
        <translation>Copied RGB: %1</translation>
    </message>
    <message>
        <source>点击复制HEX</source>
        <translation>Click to copy HEX</translation>
    </message>
    <message>
        <source>点击复制RGB</source>
        <translation>Click to copy RGB</translation>
    </message>
    <message>
        <source>点击复制为OKLCH</source>
        <translation>Click to copy as OKLCH</translation>
    </message>
    <message>
        <source>已复制 OKLCH: %1</source>
        <translation>Copied OKLCH: %1</translation>
    </message>
    <message>
        <source>复制HEX</source>
        <translation>Copy HEX</translation>
    </message>
    <message>
        <source>复制RGB</source>
        <translation>Copy RGB</translation>
    </message>
    <message>
        <source>复制为OKLCH</source>
        <translation>Copy as OKLCH</translation>
    </message>
</context>
<context>
    <name>ColorWheelDraft</name>
    <message>
        <source>导出色组</source>
        <translation>Export Palette</translation>
    </message>
    <message>
        <source>+ 添加</source>
        <translation>+ Add</translation>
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
        <translation>Auto Layout</translation>
    </message>
    <message>
        <source>三原色</source>
        <translation>Triadic</translation>
    </message>
    <message>
        <source>从屏幕任意位置吸取颜色到色轮</source>
        <translation>Pick color from screen to color wheel</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>保存当前配色方案</source>
        <translation>Save current color scheme</translation>
    </message>
    <message>
        <source>分割补色</source>
        <translation>Split Complementary</translation>
    </message>
    <message>
        <source>删除失败</source>
        <translation>Delete Failed</translation>
    </message>
    <message>
        <source>单色</source>
        <translation>Monochromatic</translation>
    </message>
    <message>
        <source>复合</source>
        <translation>Compound</translation>
    </message>
    <message>
        <source>存入备用色组</source>
        <translation>Save Palette</translation>
    </message>
    <message>
        <source>导出失败</source>
        <translation>Export Failed</translation>
    </message>
    <message>
        <source>导出成功</source>
        <translation>Export Successful</translation>
    </message>
    <message>
        <source>已复制 HEX: %1</source>
        <translation>Copied HEX: %1</translation>
    </message>
    <message>
        <source>已复制 RGB: %1</source>
        <translation>Copied RGB: %1</translation>
    </message>
    <message>
        <source>已达到 12 个颜色的上限！</source>
        <translation>Maximum of 12 colors reached!</translation>
    </message>
    <message>
        <source>无法写入文件</source>
        <translation>Cannot write to file</translation>
    </message>
    <message>
        <source>暂无存档
点击上方按钮保存</source>
        <translation>No saved palettes
Click the button above to save</translation>
    </message>
    <message>
        <source>正方形</source>
        <translation>Square</translation>
    </message>
    <message>
        <source>浓度</source>
        <translation>Shades</translation>
    </message>
    <message>
        <source>添加失败</source>
        <translation>Add Failed</translation>
    </message>
    <message>
        <source>添加新颜色（最多12个）</source>
        <translation>Add new color (max 12)</translation>
    </message>
    <message>
        <source>类比</source>
        <translation>Analogous</translation>
    </message>
    <message>
        <source>自定义</source>
        <translation>Custom</translation>
    </message>
    <message>
        <source>色组至少需保留 2 个颜色！</source>
        <translation>A palette must have at least 2 colors!</translation>
    </message>
    <message>
        <source>补色</source>
        <translation>Complementary</translation>
    </message>
    <message>
        <source>配色方案已保存到草稿</source>
        <translation>Color scheme saved to drafts</translation>
    </message>
    <message>
        <source>配色方案已导出</source>
        <translation>Color scheme exported</translation>
    </message>
    <message>
        <source>重新应用当前配色规则</source>
        <translation>Re-apply current harmony rule</translation>
    </message>
    <message>
        <source>导入色组…</source>
        <translation>Import…</translation>
    </message>
    <message>
        <source>从 .ase、.gpl、JSON、.aco、.swatches、.act 或 .hex 文件导入到备用色组</source>
        <translation>Import .ase, .gpl, JSON, .aco, .swatches, .act or .hex files into the saved palettes</translation>
    </message>
    <message>
        <source>导出色组…</source>
        <translation>Export…</translation>
    </message>
    <message>
        <source>导出当前配色：ASE、GPL、CSS、Tailwind、JSON、PNG 色卡、ACO、Procreate、ACT 或 HEX</source>
        <translation>Export the current palette: ASE, GPL, CSS, Tailwind, JSON, PNG swatch sheet, ACO, Procreate, ACT or HEX</translation>
    </message>
    <message>
        <source>导入失败</source>
        <translation>Import failed</translation>
    </message>
    <message>
        <source>已导入 %1 个色组</source>
        <translation>Palettes imported: %1</translation>
    </message>
    <message>
        <source>没有新的色组：这些色组已经保存过</source>
        <translation>No new palettes: these are already saved</translation>
    </message>
    <message>
        <source>导入色组</source>
        <translation>Import palette</translation>
    </message>
    <message>
        <source>对比度</source>
        <translation>Contrast</translation>
    </message>
    <message>
        <source>查看色组中每两个颜色之间的对比度</source>
        <translation>Show the contrast between every two colors of the palette</translation>
    </message>
    <message>
        <source>色组库无法保存：%1</source>
        <translation>The palette library could not be saved: %1</translation>
    </message>
    <message>
        <source>已删除“%1”，按 Ctrl+Z 撤销</source>
        <translation>Deleted “%1”; press Ctrl+Z to undo</translation>
    </message>
    <message>
        <source>应用到模板</source>
        <translation>Apply to template</translation>
    </message>
    <message>
        <source>色组库已满，最早的“%1”已被替换；按 Ctrl+Z 撤销</source>
        <translation>The library is full: “%1”, the oldest palette, was replaced; press Ctrl+Z to undo</translation>
    </message>
</context>
<context>
    <name>ContrastGridDialog</name>
    <message>
        <source>配色对比度</source>
        <translation>Palette Contrast</translation>
    </message>
    <message>
        <source>每行是文字颜色，每列是背景颜色。点击单元格复制其对比度。</source>
        <translation>Each row is a text color, each column a background color. Click a cell to copy its contrast.</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>ContrastGridView</name>
    <message>
        <source>AA 大字</source>
        <translation>AA large</translation>
    </message>
    <message>
        <source>不合格</source>
        <translation>Fail</translation>
    </message>
</context>
<context>
    <name>ContrastReadout</name>
    <message>
        <source>白</source>
        <translation>White</translation>
    </message>
    <message>
        <source>黑</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>↺ 白 / 黑</source>
        <translation>↺ White / Black</translation>
    </message>
    <message>
        <source>点击以当前颜色作为背景</source>
        <translation>Click to use the current color as the background</translation>
    </message>
    <message>
        <source>改回与白色和黑色对比</source>
        <translation>Compare with white and black again</translation>
    </message>
    <message>
        <source>WCAG 对比度：AA 需 4.5:1，AAA 需 7:1（正文）</source>
        <translation>WCAG contrast: AA needs 4.5:1, AAA needs 7:1 (body text)</translation>
    </message>
</context>
<context>
    <name>CustomTitleBar</name>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>最大化</source>
        <translation>Maximize</translation>
    </message>
    <message>
        <source>最小化</source>
        <translation>Minimize</translation>
    </message>
    <message>
        <source>还原</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>切换主题</source>
        <translation>Toggle Theme</translation>
    </message>
    <message>
        <source>色觉模拟</source>
        <translation>Color-vision simulation</translation>
    </message>
</context>
<context>
    <name>DesignTemplateModule</name>
    <message>
        <source>中</source>
        <translation>Mid</translation>
    </message>
    <message>
        <source>主图</source>
        <translation>Hero</translation>
    </message>
    <message>
        <source>多</source>
        <translation>Many</translation>
    </message>
    <message>
        <source>少</source>
        <translation>Few</translation>
    </message>
    <message>
        <source>海报</source>
        <translation>Poster</translation>
    </message>
    <message>
        <source>网页</source>
        <translation>Web</translation>
    </message>
    <message>
        <source>设计模板配色</source>
        <translation>Template Colors</translation>
    </message>
    <message>
        <source>重置配色</source>
        <translation>Reset Colors</translation>
    </message>
    <message>
        <source>所有文字图层均达到 AA</source>
        <translation>All text layers pass AA</translation>
    </message>
    <message numerus="yes">
        <source>%n 个文字图层未达到 AA</source>
        <translation>
            <numerusform>%n text layer fails AA</numerusform>
            <numerusform>%n text layers fail AA</numerusform>
        </translation>
    </message>
    <message>
        <source>AA 通过</source>
        <translation>AA pass</translation>
    </message>
    <message>
        <source>AA 未通过</source>
        <translation>AA fail</translation>
    </message>
    <message>
        <source>最低对比度：%1 在 %2 上</source>
        <translation>Lowest contrast: %1 on %2</translation>
    </message>
    <message>
        <source>导出设计…</source>
        <translation>Export design…</translation>
    </message>
    <message>
        <source>将当前设计导出为 PNG 图片、HTML 文件或 CSS 变量</source>
        <translation>Export the current design as a PNG image, an HTML file or CSS custom properties</translation>
    </message>
    <message>
        <source>PNG 图片 1× (*.png)</source>
        <translation>PNG image 1× (*.png)</translation>
    </message>
    <message>
        <source>PNG 图片 2× (*.png)</source>
        <translation>PNG image 2× (*.png)</translation>
    </message>
    <message>
        <source>PNG 图片 3× (*.png)</source>
        <translation>PNG image 3× (*.png)</translation>
    </message>
    <message>
        <source>HTML 网页 (*.html)</source>
        <translation>HTML page (*.html)</translation>
    </message>
    <message>
        <source>CSS 变量 (*.css)</source>
        <translation>CSS custom properties (*.css)</translation>
    </message>
    <message>
        <source>导出设计</source>
        <translation>Export design</translation>
    </message>
    <message>
        <source>没有可导出的设计</source>
        <translation>There is no design to export</translation>
    </message>
    <message>
        <source>上一个导出尚未完成</source>
        <translation>The previous export has not finished</translation>
    </message>
    <message>
        <source>不支持的文件类型：请使用 .png、.html 或 .css</source>
        <translation>Unsupported file type: use .png, .html or .css</translation>
    </message>
    <message>
        <source>PNG 编码失败</source>
        <translation>The PNG could not be encoded</translation>
    </message>
    <message>
        <source>正在绘制 %1…</source>
        <translation>Drawing %1…</translation>
    </message>
    <message>
        <source>已导出 %1</source>
        <translation>Exported %1</translation>
    </message>
    <message>
        <source>设计导出失败: %1</source>
        <translation>Design export failed: %1</translation>
    </message>
    <message>
        <source>应用到模板</source>
        <translation>Apply to template</translation>
    </message>
    <message>
        <source>换一种</source>
        <translation>Shuffle</translation>
    </message>
    <message>
        <source>色组中没有颜色达到 AA，改用白色</source>
        <translation>No palette color reaches AA; using white</translation>
    </message>
    <message>
        <source>色组中没有颜色达到 AA，改用黑色</source>
        <translation>No palette color reaches AA; using black</translation>
    </message>
    <message>
        <source>这个色组没有颜色，无法应用到模板</source>
        <translation>This palette has no colors to apply to the template</translation>
    </message>
    <message>
        <source>把最近应用的色组配到当前设计的每个图层</source>
        <translation>Put the palette applied last on every layer of this design</translation>
    </message>
    <message>
        <source>在色组、色轮、照片卡片或色阶上选择“应用到模板”</source>
        <translation>Choose “Apply to template” on a saved palette, the wheel, a photo card or a scale</translation>
    </message>
    <message>
        <source>试下一种配法</source>
        <translation>Try the next-best assignment</translation>
    </message>
    <message>
        <source>这个色组没有别的合适配法</source>
        <translation>This palette has no other suitable assignment</translation>
    </message>
</context>
<context>
    <name>GradientMapView</name>
    <message>
        <source>0% = 原图, 100% = 完全映射</source>
        <translation>0% = Original, 100% = Full Map</translation>
    </message>
    <message>
        <source>0% = 饱和度不影响映射, 100% = 完全按饱和度曲线混合</source>
        <translation>0% = saturation has no effect, 100% = full saturation curve blending</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>All Files (*)</translation>
    </message>
    <message>
        <source>Ctrl+单击复制HEX, Shift+单击复制RGB</source>
        <translation>Ctrl+click to copy HEX, Shift+click to copy RGB</translation>
    </message>
    <message>
        <source>Image Files (*.png *.jpg *.jpeg *.gif *.bmp *.tiff *.webp *.ico *.cr2 *.cr3 *.nef *.nrw *.arw *.srf *.orf *.raf *.rw2 *.pef *.dng *.raw *.srw *.x3f *.3fr *.iiq *.rwl *.kdc *.dcr *.erf)</source>
        <translation>Image Files (*.png *.jpg *.jpeg *.gif *.bmp *.tiff *.webp *.ico *.cr2 *.cr3 *.nef *.nrw *.arw *.srf *.orf *.raf *.rw2 *.pef *.dng *.raw *.srw *.x3f *.3fr *.iiq *.rwl *.kdc *.dcr *.erf)</translation>
    </message>
    <message>
        <source>Image Files (*.png *.jpg *.jpeg *.gif *.bmp *.tiff *.webp *.ico)</source>
        <translation>Image Files (*.png *.jpg *.jpeg *.gif *.bmp *.tiff *.webp *.ico)</translation>
    </message>
    <message>
        <source>JSON Files (*.json);;All Files (*)</source>
        <translation>JSON Files (*.json);;All Files (*)</translation>
    </message>
    <message>
        <source>PNG Image (*.png);;JPEG Image (*.jpg *.jpeg);;All Files (*)</source>
        <translation>PNG Image (*.png);;JPEG Image (*.jpg *.jpeg);;All Files (*)</translation>
    </message>
    <message>
        <source>RAW Files (*.cr2 *.cr3 *.nef *.nrw *.arw *.srf *.orf *.raf *.rw2 *.pef *.dng *.raw *.srw *.x3f *.3fr *.iiq *.rwl *.kdc *.dcr *.erf)</source>
        <translation>RAW Files (*.cr2 *.cr3 *.nef *.nrw *.arw *.srf *.orf *.raf *.rw2 *.pef *.dng *.raw *.srw *.x3f *.3fr *.iiq *.rwl *.kdc *.dcr *.erf)</translation>
    </message>
    <message>
        <source>上传图片</source>
        <translation>Upload Image</translation>
    </message>
    <message>
        <source>上方</source>
        <translation>Top</translation>
    </message>
    <message>
        <source>下方</source>
        <translation>Bottom</translation>
    </message>
    <message>
        <source>仅图</source>
        <translation>Image Only</translation>
    </message>
    <message>
        <source>仅色条</source>
        <translation>Bar Only</translation>
    </message>
    <message>
        <source>插值:</source>
        <translation>Interpolation:</translation>
    </message>
    <message>
        <source>色标之间的过渡方式：RGB 直接混合数值；OKLab 在感知均匀的色彩空间中混合，互补色之间不会变得灰暗浑浊</source>
        <translation>How colors blend between stops: RGB mixes the values directly; OKLab mixes in a perceptually uniform color space, so opposite colors do not turn dull and muddy between them</translation>
    </message>
    <message>
        <source>保留色相</source>
        <translation>Preserve Hue</translation>
    </message>
    <message>
        <source>全局调整</source>
        <translation>Global</translation>
    </message>
    <message>
        <source>全部复原</source>
        <translation>Reset All</translation>
    </message>
    <message>
        <source>删除图片</source>
        <translation>Delete Image</translation>
    </message>
    <message>
        <source>剪贴板中没有图片</source>
        <translation>No image in clipboard</translation>
    </message>
    <message>
        <source>原图导出</source>
        <translation>Export Original</translation>
    </message>
    <message>
        <source>原图导出失败</source>
        <translation>Original export failed</translation>
    </message>
    <message>
        <source>原图导出成功</source>
        <translation>Original exported successfully</translation>
    </message>
    <message>
        <source>右侧</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>启用后以色相叠加方式渲染，等同于 Photoshop 渐变映射色相混合模式</source>
        <translation>Renders using hue overlay, equivalent to Photoshop gradient map hue blend mode</translation>
    </message>
    <message>
        <source>启用后，映射结果中饱和度为零的区域将保留原图颜色</source>
        <translation>When enabled, areas with zero saturation in the mapped result will keep the original color</translation>
    </message>
    <message>
        <source>吸取原图颜色自动切换到对应色调通道</source>
        <translation>Pick color from image to auto-switch to its hue channel</translation>
    </message>
    <message>
        <source>品红范围</source>
        <translation>Magenta Range</translation>
    </message>
    <message>
        <source>复原</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>导入配置</source>
        <translation>Import Profile</translation>
    </message>
    <message>
        <source>导出</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>导出原图</source>
        <translation>Export Original</translation>
    </message>
    <message>
        <source>导出失败</source>
        <translation>Export failed</translation>
    </message>
    <message>
        <source>导出失败，无法写入文件</source>
        <translation>Export failed, cannot write file</translation>
    </message>
    <message>
        <source>导出成功</source>
        <translation>Export successful</translation>
    </message>
    <message>
        <source>导出渐变映射图片</source>
        <translation>Export Gradient Map</translation>
    </message>
    <message>
        <source>导出配置</source>
        <translation>Export Profile</translation>
    </message>
    <message>
        <source>左侧</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>带HEX</source>
        <translation>Show HEX</translation>
    </message>
    <message>
        <source>带图</source>
        <translation>With Image</translation>
    </message>
    <message>
        <source>拖入的文件不是支持的图片格式</source>
        <translation>Dropped file is not a supported image format</translation>
    </message>
    <message>
        <source>拖动滑块对比原图与映射效果</source>
        <translation>Drag to compare original and mapped</translation>
    </message>
    <message>
        <source>拖拽图片到此处，点击上传，或使用 Ctrl+V 粘贴</source>
        <translation>Drag image here, click to upload, or Ctrl+V to paste</translation>
    </message>
    <message>
        <source>提取颜色:</source>
        <translation>Colors:</translation>
    </message>
    <message>
        <source>无法加载原图</source>
        <translation>Cannot load original image</translation>
    </message>
    <message>
        <source>无法加载图片: %1</source>
        <translation>Cannot load image: %1</translation>
    </message>
    <message>
        <source>无法提取原图颜色</source>
        <translation>Cannot extract original image colors</translation>
    </message>
    <message>
        <source>无法提取颜色数据</source>
        <translation>Cannot extract color data</translation>
    </message>
    <message>
        <source>明度强度:</source>
        <translation>Luminosity:</translation>
    </message>
    <message>
        <source>橙色范围</source>
        <translation>Orange Range</translation>
    </message>
    <message>
        <source>混合强度:</source>
        <translation>Blend:</translation>
    </message>
    <message>
        <source>紫色范围</source>
        <translation>Purple Range</translation>
    </message>
    <message>
        <source>红色范围</source>
        <translation>Red Range</translation>
    </message>
    <message>
        <source>绿色范围</source>
        <translation>Green Range</translation>
    </message>
    <message>
        <source>色条位置:</source>
        <translation>Bar Position:</translation>
    </message>
    <message>
        <source>色条宽度:</source>
        <translation>Bar Width:</translation>
    </message>
    <message>
        <source>色条长度:</source>
        <translation>Bar Length:</translation>
    </message>
    <message>
        <source>色相模式</source>
        <translation>Hue Mode</translation>
    </message>
    <message>
        <source>蒙版画笔不透明度 (1-100%)</source>
        <translation>Mask brush opacity (1-100%)</translation>
    </message>
    <message>
        <source>蒙版画笔不透明度:</source>
        <translation>Mask Brush Opacity:</translation>
    </message>
    <message>
        <source>蓝色范围</source>
        <translation>Blue Range</translation>
    </message>
    <message>
        <source>请先上传图片</source>
        <translation>Please upload an image first</translation>
    </message>
    <message>
        <source>选择图片</source>
        <translation>Select Image</translation>
    </message>
    <message>
        <source>青色范围</source>
        <translation>Cyan Range</translation>
    </message>
    <message>
        <source>颜色强度:</source>
        <translation>Color:</translation>
    </message>
    <message>
        <source>饱和度影响:</source>
        <translation>Sat. Influence:</translation>
    </message>
    <message>
        <source>黄绿范围</source>
        <translation>Yellow-Green Range</translation>
    </message>
    <message>
        <source>删除色标</source>
        <translation>Delete Stop</translation>
    </message>
    <message>
        <source>画笔</source>
        <translation>Brush</translation>
    </message>
    <message>
        <source>在预览上绘制当前通道的蒙版</source>
        <translation>Paint the current channel's mask on the preview</translation>
    </message>
    <message>
        <source>橡皮擦</source>
        <translation>Eraser</translation>
    </message>
    <message>
        <source>在预览上擦除当前通道的蒙版</source>
        <translation>Erase the current channel's mask on the preview</translation>
    </message>
    <message>
        <source>大小:</source>
        <translation>Size:</translation>
    </message>
    <message>
        <source>硬度:</source>
        <translation>Hardness:</translation>
    </message>
    <message>
        <source>Alt：绘制蒙版 · Alt + 右键：擦除 · [ ]：大小</source>
        <translation>Alt: paint mask · Alt + right button: erase · [ ]: size</translation>
    </message>
    <message>
        <source>颜色强度为 0% 时色标不改变画面，调高颜色强度即可看到效果</source>
        <translation>Stops change nothing while Color is 0%: raise Color to see them</translation>
    </message>
    <message>
        <source>原图颜色</source>
        <translation>Original colors</translation>
    </message>
    <message>
        <source>映射颜色</source>
        <translation>Mapped colors</translation>
    </message>
</context>
<context>
    <name>ImageCard</name>
    <message>
        <source>Ctrl+单击复制HEX, Shift+单击复制RGB</source>
        <translation>Ctrl+click to copy HEX, Shift+click to copy RGB</translation>
    </message>
    <message>
        <source>加载中...</source>
        <translation>Loading...</translation>
    </message>
    <message>
        <source>等待颜色提取...</source>
        <translation>Extracting colors...</translation>
    </message>
    <message>
        <source>无法提取颜色数据</source>
        <translation>Could not extract color data</translation>
    </message>
    <message>
        <source>文件不存在</source>
        <translation>file not found</translation>
    </message>
    <message>
        <source>不是普通文件</source>
        <translation>not a regular file</translation>
    </message>
    <message>
        <source>文件为空</source>
        <translation>empty file</translation>
    </message>
    <message>
        <source>文件大于 %1 GB</source>
        <translation>file larger than %1 GB</translation>
    </message>
    <message>
        <source>不是图像</source>
        <translation>not an image</translation>
    </message>
    <message>
        <source>大于 %1 百万像素</source>
        <translation>larger than %1 megapixels</translation>
    </message>
    <message>
        <source>文件被截断</source>
        <translation>file is truncated</translation>
    </message>
    <message>
        <source>图像数据已损坏</source>
        <translation>damaged image data</translation>
    </message>
    <message>
        <source>内存不足</source>
        <translation>not enough memory</translation>
    </message>
    <message>
        <source>RAW 插件不可用：颜色取自内嵌预览</source>
        <translation>Camera RAW plugin unavailable: colors come from the embedded preview</translation>
    </message>
    <message>
        <source>仅内嵌预览</source>
        <translation>Embedded preview only</translation>
    </message>
    <message>
        <source>文件被截断：颜色取自能读出的部分</source>
        <translation>File is truncated: colors come from the part that could be read</translation>
    </message>
    <message>
        <source>无法读取此文件：%1</source>
        <translation>Could not read this file: %1</translation>
    </message>
    <message>
        <source>无法预览</source>
        <translation>No preview</translation>
    </message>
    <message>
        <source>对比度…</source>
        <translation>Contrast…</translation>
    </message>
    <message>
        <source>在照片上编辑调色板…</source>
        <translation>Edit palette on photo…</translation>
    </message>
    <message>
        <source>应用到模板</source>
        <translation>Apply to template</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>就绪</source>
        <translation>Ready</translation>
    </message>
    <message>
        <source>[警告] </source>
        <translation>[Warning] </translation>
    </message>
    <message>
        <source>[错误] </source>
        <translation>[Error] </translation>
    </message>
    <message>
        <source>这些色组已在色轮的存档中</source>
        <translation>These palettes are already saved on the wheel</translation>
    </message>
    <message>
        <source>已存入 %1 个色组；存档已满 %2 个，最早的 %3 个已被替换</source>
        <translation>Saved %1 palette(s); the wheel keeps %2, so the oldest %3 were replaced</translation>
    </message>
    <message>
        <source>已存入 %1 个色组到色轮存档</source>
        <translation>Saved %1 palette(s) to the wheel</translation>
    </message>
</context>
<context>
    <name>ModuleNavigator</name>
    <message>
        <source>照片配色</source>
        <translation>Photo Color</translation>
    </message>
    <message>
        <source>配色工具</source>
        <translation>Color Tools</translation>
    </message>
    <message>
        <source>设计模板</source>
        <translation>Design Templates</translation>
    </message>
</context>
<context>
    <name>NavButton</name>
    <message>
        <source>配色</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>工具</source>
        <translation>Tools</translation>
    </message>
    <message>
        <source>模板</source>
        <translation>Template</translation>
    </message>
</context>
<context>
    <name>PersistentColorPanel</name>
    <message>
        <source>全部复原</source>
        <translation>Reset All</translation>
    </message>
    <message>
        <source>复原</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>拾色器</source>
        <translation>Color Picker</translation>
    </message>
    <message>
        <source>调色板</source>
        <translation>Color Wheel</translation>
    </message>
    <message>
        <source>色阶</source>
        <translation>Scale</translation>
    </message>
    <message>
        <source>生成当前颜色从 50 到 950 的色阶</source>
        <translation>Make a 50–950 shade scale of the current color</translation>
    </message>
</context>
<context>
    <name>PhotoColorModule</name>
    <message>
        <source>All Files (*)</source>
        <translation>All Files (*)</translation>
    </message>
    <message>
        <source>Image Files (*.png *.jpg *.jpeg *.gif *.bmp *.tiff *.webp *.ico *.cr2 *.cr3 *.nef *.nrw *.arw *.srf *.orf *.raf *.rw2 *.pef *.dng *.raw *.srw *.x3f *.3fr *.iiq *.rwl *.kdc *.dcr *.erf)</source>
        <translation>Image Files (*.png *.jpg *.jpeg *.gif *.bmp *.tiff *.webp *.ico *.cr2 *.cr3 *.nef *.nrw *.arw *.srf *.orf *.raf *.rw2 *.pef *.dng *.raw *.srw *.x3f *.3fr *.iiq *.rwl *.kdc *.dcr *.erf)</translation>
    </message>
    <message>
        <source>Image Files (*.png *.jpg *.jpeg *.gif *.bmp *.tiff *.webp *.ico)</source>
        <translation>Image Files (*.png *.jpg *.jpeg *.gif *.bmp *.tiff *.webp *.ico)</translation>
    </message>
    <message>
        <source>PNG Image (*.png);;JPEG Image (*.jpg *.jpeg);;All Files (*)</source>
        <translation>PNG Image (*.png);;JPEG Image (*.jpg *.jpeg);;All Files (*)</translation>
    </message>
    <message>
        <source>RAW Files (*.cr2 *.cr3 *.nef *.nrw *.arw *.srf *.orf *.raf *.rw2 *.pef *.dng *.raw *.srw *.x3f *.3fr *.iiq *.rwl *.kdc *.dcr *.erf)</source>
        <translation>RAW Files (*.cr2 *.cr3 *.nef *.nrw *.arw *.srf *.orf *.raf *.rw2 *.pef *.dng *.raw *.srw *.x3f *.3fr *.iiq *.rwl *.kdc *.dcr *.erf)</translation>
    </message>
    <message>
        <source>上传图片</source>
        <translation>Upload Images</translation>
    </message>
    <message>
        <source>上方</source>
        <translation>Top</translation>
    </message>
    <message>
        <source>下方</source>
        <translation>Bottom</translation>
    </message>
    <message>
        <source>仅色条</source>
        <translation>Bar Only</translation>
    </message>
    <message>
        <source>保存色组</source>
        <translation>Save Palette</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>共 %1 张图片，已选中 %2 张</source>
        <translation>%1 images, %2 selected</translation>
    </message>
    <message>
        <source>删除选中</source>
        <translation>Delete Selected</translation>
    </message>
    <message>
        <source>剪贴板中没有图片</source>
        <translation>No image in clipboard</translation>
    </message>
    <message>
        <source>剪贴板中没有有效图片</source>
        <translation>No valid image in clipboard</translation>
    </message>
    <message>
        <source>取消全选</source>
        <translation>Deselect All</translation>
    </message>
    <message>
        <source>右侧</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>导出</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>导出中...</source>
        <translation>Exporting...</translation>
    </message>
    <message>
        <source>导出图片</source>
        <translation>Export Image</translation>
    </message>
    <message>
        <source>导出失败</source>
        <translation>Export failed</translation>
    </message>
    <message>
        <source>导出完成，成功 %1 张</source>
        <translation>Done, %1 exported</translation>
    </message>
    <message>
        <source>导出成功</source>
        <translation>Export successful</translation>
    </message>
    <message>
        <source>导出进度: %1/%2</source>
        <translation>Progress: %1/%2</translation>
    </message>
    <message>
        <source>左侧</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>已跳过 %1 个不支持的文件</source>
        <translation>Skipped %1 unsupported file(s)</translation>
    </message>
    <message>
        <source>带HEX</source>
        <translation>Show HEX</translation>
    </message>
    <message>
        <source>带图</source>
        <translation>With Image</translation>
    </message>
    <message>
        <source>开始导出 %1 张图片...</source>
        <translation>Exporting %1 images...</translation>
    </message>
    <message>
        <source>拖拽图片到此处，点击上传，或使用 Ctrl+V 粘贴</source>
        <translation>Drag images here, click to upload, or Ctrl+V to paste</translation>
    </message>
    <message>
        <source>清除全部</source>
        <translation>Clear All</translation>
    </message>
    <message>
        <source>自动</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>色条位置:</source>
        <translation>Bar Position:</translation>
    </message>
    <message>
        <source>色条宽度:</source>
        <translation>Bar Width:</translation>
    </message>
    <message>
        <source>色条长度:</source>
        <translation>Bar Length:</translation>
    </message>
    <message>
        <source>请先上传图片</source>
        <translation>Please upload images first</translation>
    </message>
    <message>
        <source>请先选择要保存的图片</source>
        <translation>Please select images to save</translation>
    </message>
    <message>
        <source>请先选择要导出的图片</source>
        <translation>Please select images to export</translation>
    </message>
    <message>
        <source>选择图片</source>
        <translation>Select Images</translation>
    </message>
    <message>
        <source>选择导出目录</source>
        <translation>Select Export Directory</translation>
    </message>
    <message>
        <source>颜色数量:</source>
        <translation>Colors:</translation>
    </message>
    <message>
        <source>导出色组…</source>
        <translation>Export Palette…</translation>
    </message>
    <message>
        <source>导出色组</source>
        <translation>Export Palette</translation>
    </message>
    <message>
        <source>色组导出失败: %1</source>
        <translation>Palette export failed: %1</translation>
    </message>
    <message>
        <source>已清除 1 张照片 — Ctrl+Z 撤销</source>
        <translation>Cleared 1 photo — Ctrl+Z to undo</translation>
    </message>
    <message>
        <source>已清除 %1 张照片 — Ctrl+Z 撤销</source>
        <translation>Cleared %1 photos — Ctrl+Z to undo</translation>
    </message>
    <message>
        <source>导出色组：%1 张照片存入一个文件，每张一组</source>
        <translation>Export Palettes: %1 photos into one file, a palette each</translation>
    </message>
    <message>
        <source>已导出 %1</source>
        <translation>Exported %1</translation>
    </message>
    <message>
        <source>已导出 %1，其余未导出: %2</source>
        <translation>Exported %1; not included: %2</translation>
    </message>
</context>
<context>
    <name>SwatchWidget</name>
    <message>
        <source>复制HEX</source>
        <translation>Copy HEX</translation>
    </message>
    <message>
        <source>复制RGB</source>
        <translation>Copy RGB</translation>
    </message>
    <message>
        <source>复制为OKLCH</source>
        <translation>Copy as OKLCH</translation>
    </message>
</context>
<context>
    <name>GradientProfileFile</name>
    <message>
        <source>无法读取配置文件: %1</source>
        <translation>Cannot read the profile: %1</translation>
    </message>
    <message>
        <source>配置文件过大，未导入</source>
        <translation>The profile is too large and was not imported</translation>
    </message>
    <message>
        <source>配置文件为空，未导入</source>
        <translation>The profile is empty and was not imported</translation>
    </message>
    <message>
        <source>配置文件不是有效的 JSON，未导入</source>
        <translation>The profile is not valid JSON and was not imported</translation>
    </message>
    <message>
        <source>配置文件格式不正确，未导入</source>
        <translation>The profile has the wrong format and was not imported</translation>
    </message>
    <message>
        <source>配置文件中的数值无效 (%1)，未导入</source>
        <translation>The profile holds an invalid value (%1) and was not imported</translation>
    </message>
    <message>
        <source>配置文件中的色标过多 (%1)，未导入</source>
        <translation>The profile holds too many stops (%1) and was not imported</translation>
    </message>
    <message>
        <source>无法写入配置文件: %1</source>
        <translation>Cannot write the profile: %1</translation>
    </message>
</context>
<context>
    <name>PaletteFormats</name>
    <message>
        <source>无法识别的色板文件（支持 .ase、.gpl、JSON、.aco、.swatches、.act 和 .hex）</source>
        <translation>Unrecognized palette file (.ase, .gpl, JSON, .aco, .swatches, .act and .hex are supported)</translation>
    </message>
    <message>
        <source>ASE 文件不完整或已损坏</source>
        <translation>The ASE file is incomplete or damaged</translation>
    </message>
    <message>
        <source>不支持的 ASE 版本 %1.%2</source>
        <translation>Unsupported ASE version %1.%2</translation>
    </message>
    <message>
        <source>ASE 文件中的名称已损坏</source>
        <translation>A name in the ASE file is damaged</translation>
    </message>
    <message>
        <source>不支持的 ASE 颜色模式 “%1”</source>
        <translation>Unsupported ASE color model “%1”</translation>
    </message>
    <message>
        <source>ASE 文件中的颜色值无效</source>
        <translation>The ASE file holds an invalid color value</translation>
    </message>
    <message>
        <source>文件中的颜色过多（最多 %1 个）</source>
        <translation>Too many colors in the file (at most %1)</translation>
    </message>
    <message>
        <source>ASE 文件中有未知的数据块</source>
        <translation>The ASE file holds an unknown block</translation>
    </message>
    <message>
        <source>ASE 文件中的数据块长度不符</source>
        <translation>A block length in the ASE file does not match its contents</translation>
    </message>
    <message>
        <source>文件中没有颜色</source>
        <translation>The file holds no colors</translation>
    </message>
    <message>
        <source>文件不是有效的 UTF-8 文本</source>
        <translation>The file is not valid UTF-8 text</translation>
    </message>
    <message>
        <source>不是 GIMP 调色板文件</source>
        <translation>Not a GIMP palette file</translation>
    </message>
    <message>
        <source>第 %1 行不是颜色：%2</source>
        <translation>Line %1 is not a color: %2</translation>
    </message>
    <message>
        <source>JSON 格式错误：%1</source>
        <translation>JSON error: %1</translation>
    </message>
    <message>
        <source>JSON 中没有 “colors” 颜色列表</source>
        <translation>The JSON has no “colors” list</translation>
    </message>
    <message>
        <source>第 %1 个颜色无效</source>
        <translation>Color %1 is not valid</translation>
    </message>
    <message>
        <source>无法读取文件：%1</source>
        <translation>Cannot read the file: %1</translation>
    </message>
    <message>
        <source>文件过大（最大 %1 MB）</source>
        <translation>The file is too large (at most %1 MB)</translation>
    </message>
    <message>
        <source>没有可写入的内容</source>
        <translation>Nothing to write</translation>
    </message>
    <message>
        <source>Adobe 色板交换文件 (*.ase)</source>
        <translation>Adobe Swatch Exchange (*.ase)</translation>
    </message>
    <message>
        <source>GIMP 调色板 (*.gpl)</source>
        <translation>GIMP palette (*.gpl)</translation>
    </message>
    <message>
        <source>CSS 自定义属性 (*.css)</source>
        <translation>CSS custom properties (*.css)</translation>
    </message>
    <message>
        <source>JSON 配色方案 (*.json)</source>
        <translation>JSON palette (*.json)</translation>
    </message>
    <message>
        <source>PNG 色卡 (*.png)</source>
        <translation>PNG swatch sheet (*.png)</translation>
    </message>
    <message>
        <source>色板文件 (*.ase *.gpl *.json *.aco *.swatches *.act *.hex)</source>
        <translation>Palette files (*.ase *.gpl *.json *.aco *.swatches *.act *.hex)</translation>
    </message>
    <message>
        <source>.%1 文件最多容纳 %2 个颜色，这里有 %3 个</source>
        <translation>A .%1 file holds at most %2 colors; this palette has %3</translation>
    </message>
    <message>
        <source>无法写入 zip 压缩包：%1</source>
        <translation>Cannot write the zip archive: %1</translation>
    </message>
    <message>
        <source>Photoshop 色板 (*.aco)</source>
        <translation>Photoshop swatches (*.aco)</translation>
    </message>
    <message>
        <source>Procreate 色板 (*.swatches)</source>
        <translation>Procreate swatches (*.swatches)</translation>
    </message>
    <message>
        <source>Adobe 颜色表 (*.act)</source>
        <translation>Adobe Color Table (*.act)</translation>
    </message>
    <message>
        <source>十六进制颜色列表 (*.hex)</source>
        <translation>Hex color list (*.hex)</translation>
    </message>
    <message>
        <source>ACO 文件不完整或已损坏</source>
        <translation>The ACO file is incomplete or damaged</translation>
    </message>
    <message>
        <source>ACO 文件中的颜色值无效</source>
        <translation>The ACO file holds an invalid color value</translation>
    </message>
    <message>
        <source>不支持的 ACO 色彩空间 %1</source>
        <translation>Unsupported ACO color space %1</translation>
    </message>
    <message>
        <source>不支持的 ACO 版本 %1</source>
        <translation>Unsupported ACO version %1</translation>
    </message>
    <message>
        <source>ACO 文件的颜色之后有多余的数据</source>
        <translation>The ACO file holds extra data after its colors</translation>
    </message>
    <message>
        <source>ACO 文件两部分的颜色数量不一致（%1 与 %2）</source>
        <translation>The two parts of the ACO file hold different numbers of colors (%1 and %2)</translation>
    </message>
    <message>
        <source>Adobe 颜色表应为 768 或 772 字节，这个文件有 %1 字节</source>
        <translation>An Adobe Color Table has 768 or 772 bytes; this file has %1</translation>
    </message>
    <message>
        <source>Adobe 颜色表声明了 %1 个颜色（最多 256 个）</source>
        <translation>The Adobe Color Table declares %1 colors (at most 256)</translation>
    </message>
    <message>
        <source>Procreate 色板文件已损坏（不是完好的 zip 压缩包）</source>
        <translation>The Procreate swatches file is damaged (not an intact zip archive)</translation>
    </message>
    <message>
        <source>Procreate 色板文件中没有 Swatches.json</source>
        <translation>The Procreate swatches file holds no Swatches.json</translation>
    </message>
    <message>
        <source>Procreate 色板文件中的 Swatches.json 解压后有 %1 字节，超过上限 %2 字节</source>
        <translation>Swatches.json in the Procreate swatches file unpacks to %1 bytes, more than the limit of %2</translation>
    </message>
    <message>
        <source>无法读取 zip 压缩包：%1</source>
        <translation>Cannot read the zip archive: %1</translation>
    </message>
    <message>
        <source>Swatches.json 格式错误：%1</source>
        <translation>Swatches.json error: %1</translation>
    </message>
    <message>
        <source>Swatches.json 中没有色板列表</source>
        <translation>Swatches.json holds no palette list</translation>
    </message>
    <message>
        <source>Swatches.json 中没有 “swatches” 颜色列表</source>
        <translation>Swatches.json has no “swatches” list</translation>
    </message>
    <message>
        <source>第 %1 个颜色的色彩空间不受支持</source>
        <translation>Color %1 is in an unsupported color space</translation>
    </message>
    <message>
        <source>Tailwind 颜色 (*.tailwind.js *.js)</source>
        <translation>Tailwind Colors (*.tailwind.js *.js)</translation>
    </message>
    <message>
        <source>第 %1 行不完整：%2</source>
        <translation>Line %1 is incomplete: %2</translation>
    </message>
</context>
<context>
    <name>PaletteTransfer</name>
    <message>
        <source>文件有 %1 个色组，只导入前 %2 个</source>
        <translation>The file holds %1 palettes; only the first %2 are imported</translation>
    </message>
    <message>
        <source>“%1”少于 2 个颜色，已跳过</source>
        <translation>“%1” has fewer than 2 colors and was skipped</translation>
    </message>
    <message>
        <source>“%1”有 %2 个颜色，只保留前 %3 个</source>
        <translation>“%1” has %2 colors; only the first %3 are kept</translation>
    </message>
    <message>
        <source>文件中没有可导入的色组（每个色组至少需要 2 个颜色）</source>
        <translation>Nothing to import: every palette needs at least 2 colors</translation>
    </message>
    <message>
        <source>已导入 %1 个色组</source>
        <translation>Palettes imported: %1</translation>
    </message>
    <message>
        <source>没有新的色组：这些色组已经保存过</source>
        <translation>No new palettes: these are already saved</translation>
    </message>
    <message>
        <source>另有 %1 条说明，见详细信息</source>
        <translation>%1 more notes under Show Details</translation>
    </message>
</context>
<context>
    <name>PhotoPaletteExport</name>
    <message>
        <source>“%1”还没有颜色</source>
        <translation>“%1” has no colors yet</translation>
    </message>
</context>
<context>
    <name>SavedPaletteRow</name>
    <message>
        <source>导出色组…</source>
        <translation>Export palette…</translation>
    </message>
    <message>
        <source>双击色条载入，双击名称重命名，拖动排序，右键查看更多</source>
        <translation>Double-click the colors to load, the name to rename; drag to reorder; right-click for more</translation>
    </message>
    <message>
        <source>重命名</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>用作渐变映射</source>
        <translation>Use as gradient map</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>应用到模板</source>
        <translation>Apply to template</translation>
    </message>
</context>
<context>
    <name>TemplatePreview</name>
    <message>
        <source>模板预览不可用：无法加载网页组件。</source>
        <translation>Template preview unavailable: the web component could not be loaded.</translation>
    </message>
</context>
<context>
    <name>ColorCopy</name>
    <message>
        <source>已复制 %1</source>
        <translation>Copied %1</translation>
    </message>
</context>
<context>
    <name>TemplateTexts</name>
    <message>
        <source>网页模板</source>
        <translation>Web Templates</translation>
    </message>
    <message>
        <source>SaaS 平台 - 企业仪表盘</source>
        <translation>SaaS Platform - Enterprise Dashboard</translation>
    </message>
    <message>
        <source>时尚电商 - 极简</source>
        <translation>Fashion E-commerce - Minimalist</translation>
    </message>
    <message>
        <source>创意机构 - 粗野主义</source>
        <translation>Creative Agency - Brutalism</translation>
    </message>
    <message>
        <source>海报模板</source>
        <translation>Poster Templates</translation>
    </message>
    <message>
        <source>赛博朋克音乐节</source>
        <translation>Cyberpunk Music Fest</translation>
    </message>
    <message>
        <source>瑞士极简展览</source>
        <translation>Swiss Minimalist Exhibition</translation>
    </message>
    <message>
        <source>自然有机露营</source>
        <translation>Organic Nature Camp</translation>
    </message>
    <message>
        <source>方形广告 (1:1)</source>
        <translation>Square Ads (1:1)</translation>
    </message>
    <message>
        <source>极客科技数码</source>
        <translation>Geek Tech Gadget</translation>
    </message>
    <message>
        <source>高端护肤</source>
        <translation>Premium Skincare</translation>
    </message>
    <message>
        <source>横版广告 (4:3)</source>
        <translation>Landscape Ads (4:3)</translation>
    </message>
    <message>
        <source>电影感汽车</source>
        <translation>Cinematic Automotive</translation>
    </message>
    <message>
        <source>杂志风室内设计</source>
        <translation>Magazine Style Interior</translation>
    </message>
    <message>
        <source>竖版广告 (3:4)</source>
        <translation>Portrait Ads (3:4)</translation>
    </message>
    <message>
        <source>街头潮流球鞋</source>
        <translation>Streetwear Sneakers</translation>
    </message>
    <message>
        <source>劲爆快餐</source>
        <translation>Explosive Fast Food</translation>
    </message>
    <message>
        <source>移动应用模板</source>
        <translation>Mobile App Templates</translation>
    </message>
    <message>
        <source>加密钱包 - 暗黑霓虹</source>
        <translation>Crypto Wallet - Dark Neon</translation>
    </message>
    <message>
        <source>健身追踪 - 柔和界面</source>
        <translation>Fitness Tracker - Soft UI</translation>
    </message>
    <message>
        <source>智能家居 - 玻璃拟态</source>
        <translation>Smart Home - Glassmorphism</translation>
    </message>
    <message>
        <source>基础背景</source>
        <translation>Base Background</translation>
    </message>
    <message>
        <source>环境光晕 1</source>
        <translation>Ambient Glow 1</translation>
    </message>
    <message>
        <source>环境光晕 2</source>
        <translation>Ambient Glow 2</translation>
    </message>
    <message>
        <source>表面纹理</source>
        <translation>Surface Texture</translation>
    </message>
    <message>
        <source>容器背景</source>
        <translation>Container Bg</translation>
    </message>
    <message>
        <source>轮廓/边框</source>
        <translation>Outline/Border</translation>
    </message>
    <message>
        <source>主要文字</source>
        <translation>Primary Text</translation>
    </message>
    <message>
        <source>次要文字</source>
        <translation>Secondary Text</translation>
    </message>
    <message>
        <source>强调高光</source>
        <translation>Accent Highlight</translation>
    </message>
    <message>
        <source>主按钮</source>
        <translation>Primary Button</translation>
    </message>
    <message>
        <source>按钮文字</source>
        <translation>Button Text</translation>
    </message>
    <message>
        <source>次按钮</source>
        <translation>Secondary Button</translation>
    </message>
    <message>
        <source>成功指示</source>
        <translation>Success Indicator</translation>
    </message>
    <message>
        <source>图表渐变</source>
        <translation>Chart Gradient</translation>
    </message>
    <message>
        <source>深色阴影</source>
        <translation>Deep Shadow</translation>
    </message>
    <message>
        <source>纸白 (底色)</source>
        <translation>Paper White (Base)</translation>
    </message>
    <message>
        <source>米白 (浅背景)</source>
        <translation>Off White (Light Bg)</translation>
    </message>
    <message>
        <source>暖沙 (沙色)</source>
        <translation>Warm Sand (Sand)</translation>
    </message>
    <message>
        <source>深灰烬 (纹理)</source>
        <translation>Dark Ash (Texture)</translation>
    </message>
    <message>
        <source>纯白 (容器)</source>
        <translation>Pure White (Container)</translation>
    </message>
    <message>
        <source>柔和边框 (边框)</source>
        <translation>Soft Border (Border)</translation>
    </message>
    <message>
        <source>墨黑 (一级标题)</source>
        <translation>Ink Black (H1)</translation>
    </message>
    <message>
        <source>炭灰 (正文)</source>
        <translation>Charcoal (P)</translation>
    </message>
    <message>
        <source>焦糖 (强调)</source>
        <translation>Caramel (Accent)</translation>
    </message>
    <message>
        <source>纯黑 (主按钮)</source>
        <translation>Solid Black (Pri Btn)</translation>
    </message>
    <message>
        <source>白色文字 (按钮文字)</source>
        <translation>White Text (Btn Txt)</translation>
    </message>
    <message>
        <source>浅灰 (次按钮)</source>
        <translation>Light Gray (Sec Btn)</translation>
    </message>
    <message>
        <source>摩卡 (装饰 1)</source>
        <translation>Mocha (Deco 1)</translation>
    </message>
    <message>
        <source>米色 (装饰 2)</source>
        <translation>Beige (Deco 2)</translation>
    </message>
    <message>
        <source>柔和阴影 (阴影)</source>
        <translation>Soft Shadow (Shadow)</translation>
    </message>
    <message>
        <source>淡灰 (底色)</source>
        <translation>Pale Gray (Base)</translation>
    </message>
    <message>
        <source>浅灰 (浅色块)</source>
        <translation>Light Gray (Light Block)</translation>
    </message>
    <message>
        <source>中灰 (中色块)</source>
        <translation>Mid Gray (Mid Block)</translation>
    </message>
    <message>
        <source>网格线 (网格)</source>
        <translation>Grid Lines (Grid)</translation>
    </message>
    <message>
        <source>粗黑 (粗边框)</source>
        <translation>Thick Black (Thick Border)</translation>
    </message>
    <message>
        <source>巨黑 (大字)</source>
        <translation>Giant Black (Big Text)</translation>
    </message>
    <message>
        <source>深灰 (文字)</source>
        <translation>Dark Gray (Text)</translation>
    </message>
    <message>
        <source>亮粉 (强调)</source>
        <translation>Hot Pink (Accent)</translation>
    </message>
    <message>
        <source>霓虹黄 (霓虹按钮)</source>
        <translation>Neon Yellow (Neon Btn)</translation>
    </message>
    <message>
        <source>黑色文字 (按钮文字)</source>
        <translation>Black Text (Btn Text)</translation>
    </message>
    <message>
        <source>米白 (次背景)</source>
        <translation>Off White (Sec Bg)</translation>
    </message>
    <message>
        <source>电光蓝 (蓝色装饰)</source>
        <translation>Electric Blue (Blue Deco)</translation>
    </message>
    <message>
        <source>纯黑 (黑色装饰)</source>
        <translation>Solid Black (Black Deco)</translation>
    </message>
    <message>
        <source>实心阴影</source>
        <translation>Solid Shadow (Solid Shadow)</translation>
    </message>
    <message>
        <source>深空 (底色背景)</source>
        <translation>Deep Space (Base Bg)</translation>
    </message>
    <message>
        <source>深紫 (光晕)</source>
        <translation>Deep Purple (Glow)</translation>
    </message>
    <message>
        <source>深青 (光晕)</source>
        <translation>Deep Cyan (Glow)</translation>
    </message>
    <message>
        <source>暗紫 (容器)</source>
        <translation>Dark Purple (Container)</translation>
    </message>
    <message>
        <source>半透明遮罩 (叠加)</source>
        <translation>Semi Mask (Overlay)</translation>
    </message>
    <message>
        <source>霓虹粉 (粉色边框)</source>
        <translation>Neon Pink (Pink Border)</translation>
    </message>
    <message>
        <source>青色文字</source>
        <translation>Cyan Text (Cyan Text)</translation>
    </message>
    <message>
        <source>浅灰色</source>
        <translation>Light Gray (Light Gray)</translation>
    </message>
    <message>
        <source>霓虹黄 (黄色强调)</source>
        <translation>Neon Yellow (Yellow Acc)</translation>
    </message>
    <message>
        <source>粉色块</source>
        <translation>Pink Block (Pink Block)</translation>
    </message>
    <message>
        <source>纯白 (白色文字)</source>
        <translation>Pure White (White Text)</translation>
    </message>
    <message>
        <source>青色背景</source>
        <translation>Cyan Bg (Cyan Bg)</translation>
    </message>
    <message>
        <source>亮紫 (紫色装饰)</source>
        <translation>Bright Purple (Purple Deco)</translation>
    </message>
    <message>
        <source>桃粉 (桃色装饰)</source>
        <translation>Peach Pink (Peach Deco)</translation>
    </message>
    <message>
        <source>霓虹光晕</source>
        <translation>Neon Glow (Neon Glow)</translation>
    </message>
    <message>
        <source>米白</source>
        <translation>Off White</translation>
    </message>
    <message>
        <source>浅灰</source>
        <translation>Light Gray</translation>
    </message>
    <message>
        <source>中灰</source>
        <translation>Mid Gray</translation>
    </message>
    <message>
        <source>深灰</source>
        <translation>Dark Gray</translation>
    </message>
    <message>
        <source>纯白</source>
        <translation>Pure White</translation>
    </message>
    <message>
        <source>黑色边框</source>
        <translation>Black Border</translation>
    </message>
    <message>
        <source>主文字</source>
        <translation>Main Text</translation>
    </message>
    <message>
        <source>副文字</source>
        <translation>Sub Text</translation>
    </message>
    <message>
        <source>朱红</source>
        <translation>Vermilion</translation>
    </message>
    <message>
        <source>黑色按钮</source>
        <translation>Black Btn</translation>
    </message>
    <message>
        <source>白色文字</source>
        <translation>White Text</translation>
    </message>
    <message>
        <source>灰色方块</source>
        <translation>Gray Box</translation>
    </message>
    <message>
        <source>红色图形</source>
        <translation>Red Shape</translation>
    </message>
    <message>
        <source>蓝灰</source>
        <translation>Blue Gray</translation>
    </message>
    <message>
        <source>柔和阴影</source>
        <translation>Soft Shadow</translation>
    </message>
    <message>
        <source>深绿</source>
        <translation>Dark Green</translation>
    </message>
    <message>
        <source>森林绿</source>
        <translation>Forest Green</translation>
    </message>
    <message>
        <source>苔藓绿</source>
        <translation>Moss Green</translation>
    </message>
    <message>
        <source>松绿</source>
        <translation>Pine Green</translation>
    </message>
    <message>
        <source>奶油色</source>
        <translation>Cream</translation>
    </message>
    <message>
        <source>鼠尾草边框</source>
        <translation>Sage Border</translation>
    </message>
    <message>
        <source>奶油色文字</source>
        <translation>Cream Text</translation>
    </message>
    <message>
        <source>卡其色文字</source>
        <translation>Khaki Text</translation>
    </message>
    <message>
        <source>土棕</source>
        <translation>Soil Brown</translation>
    </message>
    <message>
        <source>叶绿</source>
        <translation>Leaf Green</translation>
    </message>
    <message>
        <source>半透明奶油色</source>
        <translation>Trans Cream</translation>
    </message>
    <message>
        <source>草地浅绿</source>
        <translation>Grass Light</translation>
    </message>
    <message>
        <source>阳光黄</source>
        <translation>Sun Yellow</translation>
    </message>
    <message>
        <source>暗影</source>
        <translation>Dark Shadow</translation>
    </message>
    <message>
        <source>漆黑</source>
        <translation>Pitch Black</translation>
    </message>
    <message>
        <source>碳灰</source>
        <translation>Carbon Gray</translation>
    </message>
    <message>
        <source>金属灰</source>
        <translation>Metal Gray</translation>
    </message>
    <message>
        <source>深色网格</source>
        <translation>Dark Grid</translation>
    </message>
    <message>
        <source>发光块</source>
        <translation>Glow Block</translation>
    </message>
    <message>
        <source>银色边框</source>
        <translation>Silver Border</translation>
    </message>
    <message>
        <source>灰色文字</source>
        <translation>Gray Text</translation>
    </message>
    <message>
        <source>激光红</source>
        <translation>Laser Red</translation>
    </message>
    <message>
        <source>红色按钮</source>
        <translation>Red Btn</translation>
    </message>
    <message>
        <source>按钮字色</source>
        <translation>Btn Text</translation>
    </message>
    <message>
        <source>深色按钮</source>
        <translation>Dark Btn</translation>
    </message>
    <message>
        <source>冰蓝</source>
        <translation>Ice Blue</translation>
    </message>
    <message>
        <source>光环紫</source>
        <translation>Aura Purp</translation>
    </message>
    <message>
        <source>纯黑</source>
        <translation>Pure Black</translation>
    </message>
    <message>
        <source>珍珠白</source>
        <translation>Pearl White</translation>
    </message>
    <message>
        <source>柔和薄荷</source>
        <translation>Soft Mint</translation>
    </message>
    <message>
        <source>水蓝</source>
        <translation>Water Blue</translation>
    </message>
    <message>
        <source>冰灰</source>
        <translation>Ice Gray</translation>
    </message>
    <message>
        <source>磨砂玻璃</source>
        <translation>Frost Glass</translation>
    </message>
    <message>
        <source>银色线条</source>
        <translation>Silver Line</translation>
    </message>
    <message>
        <source>海军灰</source>
        <translation>Navy Gray</translation>
    </message>
    <message>
        <source>柔灰</source>
        <translation>Soft Gray</translation>
    </message>
    <message>
        <source>青绿强调</source>
        <translation>Teal Accent</translation>
    </message>
    <message>
        <source>青绿按钮</source>
        <translation>Teal Btn</translation>
    </message>
    <message>
        <source>光环底色</source>
        <translation>Aura Base</translation>
    </message>
    <message>
        <source>天空水滴</source>
        <translation>Sky Drop</translation>
    </message>
    <message>
        <source>紫罗兰光晕</source>
        <translation>Violet Glow</translation>
    </message>
    <message>
        <source>水影</source>
        <translation>Water Shadow</translation>
    </message>
    <message>
        <source>石板灰</source>
        <translation>Slate Gray</translation>
    </message>
    <message>
        <source>钢蓝</source>
        <translation>Steel Blue</translation>
    </message>
    <message>
        <source>哑光灰</source>
        <translation>Matte Gray</translation>
    </message>
    <message>
        <source>夜蓝</source>
        <translation>Night Blue</translation>
    </message>
    <message>
        <source>深色遮罩</source>
        <translation>Dark Overlay</translation>
    </message>
    <message>
        <source>金属边框</source>
        <translation>Metal Border</translation>
    </message>
    <message>
        <source>钛白</source>
        <translation>Titanium White</translation>
    </message>
    <message>
        <source>浅石板色</source>
        <translation>Light Slate</translation>
    </message>
    <message>
        <source>运动蓝</source>
        <translation>Sport Blue</translation>
    </message>
    <message>
        <source>白色按钮</source>
        <translation>White Btn</translation>
    </message>
    <message>
        <source>幽灵按钮</source>
        <translation>Ghost Btn</translation>
    </message>
    <message>
        <source>深海</source>
        <translation>Deep Sea</translation>
    </message>
    <message>
        <source>天空光晕</source>
        <translation>Sky Glow</translation>
    </message>
    <message>
        <source>漆黑阴影</source>
        <translation>Pitch Shadow</translation>
    </message>
    <message>
        <source>燕麦底色</source>
        <translation>Oatmeal Base</translation>
    </message>
    <message>
        <source>浅陶土</source>
        <translation>Light Clay</translation>
    </message>
    <message>
        <source>拿铁棕</source>
        <translation>Latte Brown</translation>
    </message>
    <message>
        <source>奶油色网格</source>
        <translation>Cream Grid</translation>
    </message>
    <message>
        <source>半透明白</source>
        <translation>Trans White</translation>
    </message>
    <message>
        <source>卡其色线条</source>
        <translation>Khaki Line</translation>
    </message>
    <message>
        <source>橄榄色文字</source>
        <translation>Olive Text</translation>
    </message>
    <message>
        <source>焦糖</source>
        <translation>Caramel</translation>
    </message>
    <message>
        <source>绿色按钮</source>
        <translation>Green Btn</translation>
    </message>
    <message>
        <source>琥珀色块</source>
        <translation>Amber Block</translation>
    </message>
    <message>
        <source>焦糖装饰</source>
        <translation>Caramel Deco</translation>
    </message>
    <message>
        <source>浅鼠尾草</source>
        <translation>Sage Light</translation>
    </message>
    <message>
        <source>暖色阴影</source>
        <translation>Warm Shadow</translation>
    </message>
    <message>
        <source>沥青黑</source>
        <translation>Asphalt Black</translation>
    </message>
    <message>
        <source>混凝土灰</source>
        <translation>Concrete Gray</translation>
    </message>
    <message>
        <source>银灰</source>
        <translation>Silver Gray</translation>
    </message>
    <message>
        <source>警示黄</source>
        <translation>Warning Yellow</translation>
    </message>
    <message>
        <source>黑色线条</source>
        <translation>Black Line</translation>
    </message>
    <message>
        <source>霓虹黄</source>
        <translation>Neon Yellow</translation>
    </message>
    <message>
        <source>深色次要</source>
        <translation>Dark Sec</translation>
    </message>
    <message>
        <source>警报红</source>
        <translation>Alert Red</translation>
    </message>
    <message>
        <source>电光蓝</source>
        <translation>Elec Blue</translation>
    </message>
    <message>
        <source>黄色光晕</source>
        <translation>Yellow Glow</translation>
    </message>
    <message>
        <source>辣椒红</source>
        <translation>Chili Red</translation>
    </message>
    <message>
        <source>暗红</source>
        <translation>Dark Red</translation>
    </message>
    <message>
        <source>深红</source>
        <translation>Crimson</translation>
    </message>
    <message>
        <source>栗色</source>
        <translation>Maroon</translation>
    </message>
    <message>
        <source>芝士橙</source>
        <translation>Cheese Orange</translation>
    </message>
    <message>
        <source>亮黄</source>
        <translation>Bright Yellow</translation>
    </message>
    <message>
        <source>粉白</source>
        <translation>Pink White</translation>
    </message>
    <message>
        <source>黄色强调</source>
        <translation>Yellow Acc</translation>
    </message>
    <message>
        <source>橙色按钮</source>
        <translation>Orange Btn</translation>
    </message>
    <message>
        <source>暗红文字</source>
        <translation>Dark Red Txt</translation>
    </message>
    <message>
        <source>深色块</source>
        <translation>Dark Block</translation>
    </message>
    <message>
        <source>生菜绿</source>
        <translation>Lettuce Green</translation>
    </message>
    <message>
        <source>番茄红</source>
        <translation>Tomato Red</translation>
    </message>
    <message>
        <source>浓重阴影</source>
        <translation>Heavy Shadow</translation>
    </message>
    <message>
        <source>深黑 (底色)</source>
        <translation>Deep Black (Base)</translation>
    </message>
    <message>
        <source>深灰 (卡片底色)</source>
        <translation>Dark Gray (Card Base)</translation>
    </message>
    <message>
        <source>浅灰 (光晕)</source>
        <translation>Light Gray (Glow)</translation>
    </message>
    <message>
        <source>淡绿 (环境光)</source>
        <translation>Faint Green (Ambient)</translation>
    </message>
    <message>
        <source>深色表面 (容器)</source>
        <translation>Dark Surface (Container)</translation>
    </message>
    <message>
        <source>轮廓 (边框)</source>
        <translation>Outline (Border)</translation>
    </message>
    <message>
        <source>纯白 (主文字)</source>
        <translation>Pure White (Main Text)</translation>
    </message>
    <message>
        <source>柔灰 (副文字)</source>
        <translation>Muted Gray (Sub Text)</translation>
    </message>
    <message>
        <source>霓虹绿 (强调)</source>
        <translation>Neon Green (Accent)</translation>
    </message>
    <message>
        <source>霓虹绿 (主按钮)</source>
        <translation>Neon Green (Pri Btn)</translation>
    </message>
    <message>
        <source>黑色 (按钮文字)</source>
        <translation>Black (Btn Text)</translation>
    </message>
    <message>
        <source>表面色 (次按钮)</source>
        <translation>Surface (Sec Btn)</translation>
    </message>
    <message>
        <source>警报红 (装饰 1)</source>
        <translation>Alert Red (Deco 1)</translation>
    </message>
    <message>
        <source>信息蓝 (装饰 2)</source>
        <translation>Info Blue (Deco 2)</translation>
    </message>
    <message>
        <source>黑色阴影</source>
        <translation>Black Shadow</translation>
    </message>
    <message>
        <source>米白 (底色)</source>
        <translation>Off White (Base)</translation>
    </message>
    <message>
        <source>纯白 (高光)</source>
        <translation>Pure White (Highlight)</translation>
    </message>
    <message>
        <source>浅蓝灰</source>
        <translation>Light Blue-Gray</translation>
    </message>
    <message>
        <source>柔橙 (纹理)</source>
        <translation>Soft Orange (Texture)</translation>
    </message>
    <message>
        <source>白色 (容器)</source>
        <translation>White (Container)</translation>
    </message>
    <message>
        <source>浅灰 (边框)</source>
        <translation>Light Gray (Border)</translation>
    </message>
    <message>
        <source>深石板色 (主文字)</source>
        <translation>Dark Slate (Main Text)</translation>
    </message>
    <message>
        <source>石板色 (副文字)</source>
        <translation>Slate (Sub Text)</translation>
    </message>
    <message>
        <source>活力橙 (强调)</source>
        <translation>Vibrant Orange (Accent)</translation>
    </message>
    <message>
        <source>活力橙 (主按钮)</source>
        <translation>Vibrant Orange (Pri Btn)</translation>
    </message>
    <message>
        <source>白色 (按钮文字)</source>
        <translation>White (Btn Text)</translation>
    </message>
    <message>
        <source>淡橙 (次按钮)</source>
        <translation>Pale Orange (Sec Btn)</translation>
    </message>
    <message>
        <source>成功绿</source>
        <translation>Success Green</translation>
    </message>
    <message>
        <source>紫罗兰</source>
        <translation>Violet</translation>
    </message>
    <message>
        <source>柔和投影</source>
        <translation>Soft Drop Shadow</translation>
    </message>
    <message>
        <source>深海军蓝 (底色)</source>
        <translation>Deep Navy (Base)</translation>
    </message>
    <message>
        <source>电光蓝 (光晕)</source>
        <translation>Electric Blue (Glow)</translation>
    </message>
    <message>
        <source>深色纹理</source>
        <translation>Dark Texture</translation>
    </message>
    <message>
        <source>玻璃 (容器)</source>
        <translation>Glass (Container)</translation>
    </message>
    <message>
        <source>柔和玻璃 (边框)</source>
        <translation>Soft Glass (Border)</translation>
    </message>
    <message>
        <source>白色 (主文字)</source>
        <translation>White (Main Text)</translation>
    </message>
    <message>
        <source>浅灰 (副文字)</source>
        <translation>Light Gray (Sub Text)</translation>
    </message>
    <message>
        <source>亮蓝 (强调)</source>
        <translation>Bright Blue (Accent)</translation>
    </message>
    <message>
        <source>亮蓝 (激活按钮)</source>
        <translation>Bright Blue (Active Btn)</translation>
    </message>
    <message>
        <source>深色玻璃 (未激活)</source>
        <translation>Dark Glass (Inactive)</translation>
    </message>
    <message>
        <source>暖橙 (灯光)</source>
        <translation>Warm Orange (Lamp)</translation>
    </message>
    <message>
        <source>青色 (空调)</source>
        <translation>Cyan (AC)</translation>
    </message>
    <message>
        <source>玻璃阴影</source>
        <translation>Glass Shadow</translation>
    </message>
</context>
<context>
    <name>LayerRow</name>
    <message>
        <source> (底色)</source>
        <translation> (Base)</translation>
    </message>
    <message>
        <source> (容器)</source>
        <translation> (Container)</translation>
    </message>
    <message>
        <source> (边框)</source>
        <translation> (Border)</translation>
    </message>
    <message>
        <source> (文字)</source>
        <translation> (Text)</translation>
    </message>
    <message>
        <source> (操作)</source>
        <translation> (Action)</translation>
    </message>
</context>
<context>
    <name>VisionMenu</name>
    <message>
        <source>程度</source>
        <translation>Severity</translation>
    </message>
</context>
<context>
    <name>VisionSimulation</name>
    <message>
        <source>正常色觉</source>
        <translation>Normal vision</translation>
    </message>
    <message>
        <source>红色盲</source>
        <translation>Protanopia</translation>
    </message>
    <message>
        <source>绿色盲</source>
        <translation>Deuteranopia</translation>
    </message>
    <message>
        <source>蓝色盲</source>
        <translation>Tritanopia</translation>
    </message>
    <message>
        <source>全色盲</source>
        <translation>Achromatopsia</translation>
    </message>
    <message>
        <source>正在模拟红色盲（%1 %）</source>
        <translation>Simulating protanopia (%1 %)</translation>
    </message>
    <message>
        <source>正在模拟绿色盲（%1 %）</source>
        <translation>Simulating deuteranopia (%1 %)</translation>
    </message>
    <message>
        <source>正在模拟蓝色盲（%1 %）</source>
        <translation>Simulating tritanopia (%1 %)</translation>
    </message>
    <message>
        <source>正在模拟全色盲（%1 %）</source>
        <translation>Simulating achromatopsia (%1 %)</translation>
    </message>
</context>
<context>
    <name>OklchEditor</name>
    <message>
        <source>已裁剪</source>
        <translation>clipped</translation>
    </message>
    <message>
        <source>此颜色超出 sRGB 色域，已映射到色域内：明度与色相不变，彩度降低</source>
        <translation>Outside sRGB: mapped into it, keeping lightness and hue and lowering chroma</translation>
    </message>
    <message>
        <source>明度</source>
        <translation>Lightness</translation>
    </message>
    <message>
        <source>彩度</source>
        <translation>Chroma</translation>
    </message>
    <message>
        <source>色相</source>
        <translation>Hue</translation>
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
        <translation>%1: %2 (base)</translation>
    </message>
</context>
<context>
    <name>ShadeScaleRow</name>
    <message>
        <source>%1 的色阶</source>
        <translation>Scale of %1</translation>
    </message>
    <message>
        <source>复制 CSS</source>
        <translation>Copy CSS</translation>
    </message>
    <message>
        <source>复制 Tailwind</source>
        <translation>Copy Tailwind</translation>
    </message>
    <message>
        <source>存为色组</source>
        <translation>Save as Palette</translation>
    </message>
    <message>
        <source>关闭色阶</source>
        <translation>Close the scale</translation>
    </message>
    <message>
        <source>应用到模板</source>
        <translation>Apply to template</translation>
    </message>
</context>
<context>
    <name>PaletteOnPhotoDialog</name>
    <message>
        <source>这张照片已不在页面上。</source>
        <translation>This photo is no longer on the page.</translation>
    </message>
    <message>
        <source>无法读取这张照片。</source>
        <translation>This photo cannot be read.</translation>
    </message>
    <message>
        <source>在照片上编辑调色板 — %1</source>
        <translation>Edit palette on photo — %1</translation>
    </message>
    <message>
        <source>区域</source>
        <translation>Region</translation>
    </message>
    <message>
        <source>在照片上拖出一个矩形，只从这一部分提取调色板（也可按住 Shift 拖动）</source>
        <translation>Drag a rectangle on the photo to extract the palette from that part only (or drag with Shift)</translation>
    </message>
    <message>
        <source>整张照片</source>
        <translation>Whole photo</translation>
    </message>
    <message>
        <source>恢复为提取值</source>
        <translation>Reset to extracted</translation>
    </message>
    <message>
        <source>选中的标记恢复为提取的颜色；未选中标记时恢复所有移动过的标记</source>
        <translation>Restores the selected marker to its extracted color; with no marker selected, every moved marker</translation>
    </message>
    <message>
        <source>适合窗口</source>
        <translation>Fit</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>正在读取照片…</source>
        <translation>Reading the photo…</translation>
    </message>
    <message>
        <source>拖动标记，从照片上取色；滚轮缩放，拖动空白处平移。</source>
        <translation>Drag a marker to pick its color from the photo. The wheel zooms; dragging elsewhere pans.</translation>
    </message>
</context>
<context>
    <name>DesignRenderer</name>
    <message>
        <source>设计未能在规定时间内绘制完成。</source>
        <translation>The design did not finish drawing in time.</translation>
    </message>
    <message>
        <source>无法加载网页组件：%1</source>
        <translation>The web component cannot be loaded: %1</translation>
    </message>
    <message>
        <source>设计文档无法加载。</source>
        <translation>The design document could not be loaded.</translation>
    </message>
</context>
<context>
    <name>PaletteLibrary</name>
    <message>
        <source>色组 %1</source>
        <translation>Palette %1</translation>
    </message>
</context>
<context>
    <name>PaletteLibraryFile</name>
    <message>
        <source>JSON 格式错误：%1</source>
        <translation>JSON error: %1</translation>
    </message>
    <message>
        <source>不是色组库文件</source>
        <translation>not a palette library file</translation>
    </message>
    <message>
        <source>文件来自更新的版本</source>
        <translation>written by a newer version</translation>
    </message>
    <message>
        <source>%1 个色组已损坏</source>
        <translation>damaged palettes: %1</translation>
    </message>
    <message>
        <source>色组多于 %1 个</source>
        <translation>more than %1 palettes</translation>
    </message>
    <message>
        <source>文件过大</source>
        <translation>file too large</translation>
    </message>
    <message>
        <source>色组库 %1 %2；本次运行不保存色组</source>
        <translation>The palette library %1 %2; palettes are not saved in this session</translation>
    </message>
    <message>
        <source>色组库 %1 无法读取（%2）；本次运行不保存色组</source>
        <translation>The palette library %1 cannot be read (%2); palettes are not saved in this session</translation>
    </message>
    <message>
        <source>色组库 %1 无法读取（%2），也无法另存；本次运行不保存色组</source>
        <translation>The palette library %1 cannot be read (%2) nor kept aside; palettes are not saved in this session</translation>
    </message>
    <message>
        <source>色组库 %1 无法完整读取（%2），原文件已另存为 %3</source>
        <translation>The palette library %1 could not be read completely (%2); the file was kept as %3</translation>
    </message>
    <message>
        <source>已读出的色组：%1</source>
        <translation>Palettes recovered: %1</translation>
    </message>
</context>
<context>
    <name>SavedPalettesPanel</name>
    <message>
        <source>按名称或 HEX 筛选</source>
        <translation>Filter by name or HEX</translation>
    </message>
    <message>
        <source>没有匹配的色组</source>
        <translation>No matching palettes</translation>
    </message>
</context>
</TS>
