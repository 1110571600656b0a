/*
 * Checks the English and Japanese translations of the interface texts from three sides: the pairs
 * listed in the arrays below, the .ts files in the source tree, and the texts lupdate extracts
 * from the program's sources. A text is identified by its context and its Chinese source text
 * together. The arrays are joined by allMessages() for the per-text tests and turned into a set
 * for the comparisons, while readTs() brings .ts files into the same key form. The compiled
 * catalogues are loaded once in initTestCase() and then shared by the test functions that look up
 * renderings. A new text therefore has to be added both to an array here and to both .ts files.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

using MessageKey = QPair<QString, QString>; // context, source text

// One listed text as plain pointers to string literals, so the arrays need no construction at
// start-up. The bytes are taken as UTF-8 wherever they are turned into a QString.
struct Message
{
    // The same source text may appear under several contexts, for example "导出成功" under
    // PhotoColorModule, GradientMapView and ColorWheelDraft. Each such pair is a separate entry
    // and needs its own rendering.
    const char *context;
    // Has to match the text in the program to the last character, including trailing spaces, line
    // breaks and full-width punctuation, since lookup goes by the exact text.
    const char *source;
};

// Every text of the interface catalogue, by context and source text.
const Message Catalogue[] = {
    {"MainWindow", "就绪"},
    {"MainWindow", "[警告] "},
    {"MainWindow", "[错误] "},
    {"CustomTitleBar", "关闭"},
    {"CustomTitleBar", "最大化"},
    {"CustomTitleBar", "最小化"},
    {"CustomTitleBar", "还原"},
    {"CustomTitleBar", "切换主题"},
    {"ModuleNavigator", "照片配色"},
    {"ModuleNavigator", "配色工具"},
    {"ModuleNavigator", "设计模板"},
    {"NavButton", "配色"},
    {"NavButton", "工具"},
    {"NavButton", "模板"},
    {"PhotoColorModule", "All Files (*)"},
    {"PhotoColorModule",
     "Image Files (*.png *.jpg *.jpeg *.gif *.bmp *.tiff *.webp *.ico *.cr2 *.cr3 *.nef *.nrw "
     "*.arw *.srf *.orf *.raf *.rw2 *.pef *.dng *.raw *.srw *.x3f *.3fr *.iiq *.rwl *.kdc *.dcr "
     "*.erf)"},
    {"PhotoColorModule", "Image Files (*.png *.jpg *.jpeg *.gif *.bmp *.tiff *.webp *.ico)"},
    {"PhotoColorModule", "PNG Image (*.png);;JPEG Image (*.jpg *.jpeg);;All Files (*)"},
    {"PhotoColorModule",
     "RAW Files (*.cr2 *.cr3 *.nef *.nrw *.arw *.srf *.orf *.raf *.rw2 *.pef *.dng *.raw *.srw "
     "*.x3f *.3fr *.iiq *.rwl *.kdc *.dcr *.erf)"},
    {"PhotoColorModule", "上传图片"},
    {"PhotoColorModule", "上方"},
    {"PhotoColorModule", "下方"},
    {"PhotoColorModule", "仅色条"},
    {"PhotoColorModule", "保存色组"},
    {"PhotoColorModule", "全选"},
    {"PhotoColorModule", "共 %1 张图片，已选中 %2 张"},
    {"PhotoColorModule", "删除选中"},
    {"PhotoColorModule", "剪贴板中没有图片"},
    {"PhotoColorModule", "剪贴板中没有有效图片"},
    {"PhotoColorModule", "取消全选"},
    {"PhotoColorModule", "右侧"},
    {"PhotoColorModule", "导出"},
    {"PhotoColorModule", "导出中..."},
    {"PhotoColorModule", "导出图片"},
    {"PhotoColorModule", "导出失败"},
    {"PhotoColorModule", "导出完成，成功 %1 张"},
    {"PhotoColorModule", "导出成功"},
    {"PhotoColorModule", "导出进度: %1/%2"},
    {"PhotoColorModule", "左侧"},
    {"PhotoColorModule", "已跳过 %1 个不支持的文件"},
    {"PhotoColorModule", "带HEX"},
    {"PhotoColorModule", "带图"},
    {"PhotoColorModule", "开始导出 %1 张图片..."},
    {"PhotoColorModule", "拖拽图片到此处，点击上传，或使用 Ctrl+V 粘贴"},
    {"PhotoColorModule", "清除全部"},
    {"PhotoColorModule", "自动"},
    {"PhotoColorModule", "色条位置:"},
    {"PhotoColorModule", "色条宽度:"},
    {"PhotoColorModule", "色条长度:"},
    {"PhotoColorModule", "请先上传图片"},
    {"PhotoColorModule", "请先选择要保存的图片"},
    {"PhotoColorModule", "请先选择要导出的图片"},
    {"PhotoColorModule", "选择图片"},
    {"PhotoColorModule", "选择导出目录"},
    {"PhotoColorModule", "颜色数量:"},
    {"ImageCard", "Ctrl+单击复制HEX, Shift+单击复制RGB"},
    {"ImageCard", "加载中..."},
    {"ImageCard", "等待颜色提取..."},
    {"GradientMapView", "0% = 原图, 100% = 完全映射"},
    {"GradientMapView", "0% = 饱和度不影响映射, 100% = 完全按饱和度曲线混合"},
    {"GradientMapView", "All Files (*)"},
    {"GradientMapView", "Ctrl+单击复制HEX, Shift+单击复制RGB"},
    {"GradientMapView",
     "Image Files (*.png *.jpg *.jpeg *.gif *.bmp *.tiff *.webp *.ico *.cr2 *.cr3 *.nef *.nrw "
     "*.arw *.srf *.orf *.raf *.rw2 *.pef *.dng *.raw *.srw *.x3f *.3fr *.iiq *.rwl *.kdc *.dcr "
     "*.erf)"},
    {"GradientMapView", "Image Files (*.png *.jpg *.jpeg *.gif *.bmp *.tiff *.webp *.ico)"},
    {"GradientMapView", "JSON Files (*.json);;All Files (*)"},
    {"GradientMapView", "PNG Image (*.png);;JPEG Image (*.jpg *.jpeg);;All Files (*)"},
    {"GradientMapView",
     "RAW Files (*.cr2 *.cr3 *.nef *.nrw *.arw *.srf *.orf *.raf *.rw2 *.pef *.dng *.raw *.srw "
     "*.x3f *.3fr *.iiq *.rwl *.kdc *.dcr *.erf)"},
    {"GradientMapView", "上传图片"},
    {"GradientMapView", "上方"},
    {"GradientMapView", "下方"},
    {"GradientMapView", "仅图"},
    {"GradientMapView", "仅色条"},
    {"GradientMapView", "保留色相"},
    {"GradientMapView", "全局调整"},
    {"GradientMapView", "全部复原"},
    {"GradientMapView", "删除图片"},
    {"GradientMapView", "剪贴板中没有图片"},
    {"GradientMapView", "原图导出"},
    {"GradientMapView", "原图导出失败"},
    {"GradientMapView", "原图导出成功"},
    {"GradientMapView", "右侧"},
    {"GradientMapView", "启用后以色相叠加方式渲染，等同于 Photoshop 渐变映射色相混合模式"},
    {"GradientMapView", "启用后，映射结果中饱和度为零的区域将保留原图颜色"},
    {"GradientMapView", "吸取原图颜色自动切换到对应色调通道"},
    {"GradientMapView", "品红范围"},
    {"GradientMapView", "复原"},
    {"GradientMapView", "导入配置"},
    {"GradientMapView", "导出"},
    {"GradientMapView", "导出原图"},
    {"GradientMapView", "导出失败"},
    {"GradientMapView", "导出失败，无法写入文件"},
    {"GradientMapView", "导出成功"},
    {"GradientMapView", "导出渐变映射图片"},
    {"GradientMapView", "导出配置"},
    {"GradientMapView", "左侧"},
    {"GradientMapView", "带HEX"},
    {"GradientMapView", "带图"},
    {"GradientMapView", "拖入的文件不是支持的图片格式"},
    {"GradientMapView", "拖动滑块对比原图与映射效果"},
    {"GradientMapView", "拖拽图片到此处，点击上传，或使用 Ctrl+V 粘贴"},
    {"GradientMapView", "提取颜色:"},
    {"GradientMapView", "无法加载原图"},
    {"GradientMapView", "无法加载图片: %1"},
    {"GradientMapView", "无法提取原图颜色"},
    {"GradientMapView", "无法提取颜色数据"},
    {"GradientMapView", "明度强度:"},
    {"GradientMapView", "橙色范围"},
    {"GradientMapView", "混合强度:"},
    {"GradientMapView", "紫色范围"},
    {"GradientMapView", "红色范围"},
    {"GradientMapView", "绿色范围"},
    {"GradientMapView", "色条位置:"},
    {"GradientMapView", "色条宽度:"},
    {"GradientMapView", "色条长度:"},
    {"GradientMapView", "色相模式"},
    {"GradientMapView", "蒙版画笔不透明度 (1-100%)"},
    {"GradientMapView", "蒙版画笔不透明度:"},
    {"GradientMapView", "蓝色范围"},
    {"GradientMapView", "请先上传图片"},
    {"GradientMapView", "选择图片"},
    {"GradientMapView", "青色范围"},
    {"GradientMapView", "颜色强度:"},
    {"GradientMapView", "饱和度影响:"},
    {"GradientMapView", "黄绿范围"},
    {"GradientMapView", "删除色标"},
    {"GradientMapView", "画笔"},
    {"GradientMapView", "在预览上绘制当前通道的蒙版"},
    {"GradientMapView", "橡皮擦"},
    {"GradientMapView", "在预览上擦除当前通道的蒙版"},
    {"GradientMapView", "大小:"},
    {"GradientMapView", "硬度:"},
    {"GradientMapView", "Alt：绘制蒙版 · Alt + 右键：擦除 · [ ]：大小"},
    {"GradientMapView", "颜色强度为 0% 时色标不改变画面，调高颜色强度即可看到效果"},
    {"GradientMapView", "原图颜色"},
    {"GradientMapView", "映射颜色"},
    {"DesignTemplateModule", "中"},
    {"DesignTemplateModule", "主图"},
    {"DesignTemplateModule", "多"},
    {"DesignTemplateModule", "少"},
    {"DesignTemplateModule", "海报"},
    {"DesignTemplateModule", "网页"},
    {"DesignTemplateModule", "设计模板配色"},
    {"DesignTemplateModule", "重置配色"},
    {"ColorWheelDraft", "+ 添加"},
    {"ColorWheelDraft", "B"},
    {"ColorWheelDraft", "G"},
    {"ColorWheelDraft", "H"},
    {"ColorWheelDraft", "HEX"},
    {"ColorWheelDraft", "R"},
    {"ColorWheelDraft", "S"},
    {"ColorWheelDraft", "一键排布"},
    {"ColorWheelDraft", "三原色"},
    {"ColorWheelDraft", "从屏幕任意位置吸取颜色到色轮"},
    {"ColorWheelDraft", "保存"},
    {"ColorWheelDraft", "保存当前配色方案"},
    {"ColorWheelDraft", "分割补色"},
    {"ColorWheelDraft", "删除失败"},
    {"ColorWheelDraft", "单色"},
    {"ColorWheelDraft", "复合"},
    {"ColorWheelDraft", "存入备用色组"},
    {"ColorWheelDraft", "导出失败"},
    {"ColorWheelDraft", "导出成功"},
    {"ColorWheelDraft", "已复制 HEX: %1"},
    {"ColorWheelDraft", "已复制 RGB: %1"},
    {"ColorWheelDraft", "已达到 12 个颜色的上限！"},
    {"ColorWheelDraft", "无法写入文件"},
    {"ColorWheelDraft", "暂无存档\n点击上方按钮保存"},
    {"ColorWheelDraft", "正方形"},
    {"ColorWheelDraft", "浓度"},
    {"ColorWheelDraft", "添加失败"},
    {"ColorWheelDraft", "添加新颜色（最多12个）"},
    {"ColorWheelDraft", "类比"},
    {"ColorWheelDraft", "自定义"},
    {"ColorWheelDraft", "色组至少需保留 2 个颜色！"},
    {"ColorWheelDraft", "补色"},
    {"ColorWheelDraft", "配色方案已保存到草稿"},
    {"ColorWheelDraft", "配色方案已导出"},
    {"ColorWheelDraft", "重新应用当前配色规则"},
    {"SwatchWidget", "复制HEX"},
    {"SwatchWidget", "复制RGB"},
    {"ColorPicker", "B"},
    {"ColorPicker", "Ctrl+点击复制HEX\nShift+点击复制RGB\nCtrl+Shift+点击复制为OKLCH"},
    {"ColorPicker", "G"},
    {"ColorPicker", "H"},
    {"ColorPicker", "HEX"},
    {"ColorPicker", "R"},
    {"ColorPicker", "S"},
    {"ColorPicker", "从屏幕任意位置吸取颜色到拾色器"},
    {"ColorPreviewWidget", "已复制 HEX: %1"},
    {"ColorPreviewWidget", "已复制 RGB: %1"},
    {"ColorPreviewWidget", "点击复制HEX"},
    {"ColorPreviewWidget", "点击复制RGB"},
    {"PersistentColorPanel", "全部复原"},
    {"PersistentColorPanel", "复原"},
    {"PersistentColorPanel", "拾色器"},
    {"PersistentColorPanel", "调色板"},
    {"OklchEditor", "已裁剪"},
    {"OklchEditor", "此颜色超出 sRGB 色域，已映射到色域内：明度与色相不变，彩度降低"},
    {"OklchEditor", "明度"},
    {"OklchEditor", "彩度"},
    {"OklchEditor", "色相"},
    {"ColorPreviewWidget", "点击复制为OKLCH"},
    {"ColorPreviewWidget", "已复制 OKLCH: %1"},
    {"ColorPreviewWidget", "复制HEX"},
    {"ColorPreviewWidget", "复制RGB"},
    {"ColorPreviewWidget", "复制为OKLCH"},
    {"SwatchWidget", "复制为OKLCH"},
    {"OklchEditor", "OKLCH"},
    {"OklchEditor", "L"},
    {"OklchEditor", "C"},
    {"OklchEditor", "h"},
    {"ShadeScaleStrip", "%1：%2（基色）"},
    {"ShadeScaleRow", "%1 的色阶"},
    {"ShadeScaleRow", "复制 CSS"},
    {"ShadeScaleRow", "复制 Tailwind"},
    {"ShadeScaleRow", "存为色组"},
    {"ShadeScaleRow", "关闭色阶"},
    {"PersistentColorPanel", "色阶"},
    {"PersistentColorPanel", "生成当前颜色从 50 到 950 的色阶"},
    {"ImageCard", "在照片上编辑调色板…"},
    {"PaletteOnPhotoDialog", "这张照片已不在页面上。"},
    {"PaletteOnPhotoDialog", "无法读取这张照片。"},
    {"PaletteOnPhotoDialog", "在照片上编辑调色板 — %1"},
    {"PaletteOnPhotoDialog", "区域"},
    {"PaletteOnPhotoDialog", "在照片上拖出一个矩形，只从这一部分提取调色板（也可按住 Shift 拖动）"},
    {"PaletteOnPhotoDialog", "整张照片"},
    {"PaletteOnPhotoDialog", "恢复为提取值"},
    {"PaletteOnPhotoDialog", "选中的标记恢复为提取的颜色；未选中标记时恢复所有移动过的标记"},
    {"PaletteOnPhotoDialog", "适合窗口"},
    {"PaletteOnPhotoDialog", "关闭"},
    {"PaletteOnPhotoDialog", "正在读取照片…"},
    {"PaletteOnPhotoDialog", "拖动标记，从照片上取色；滚轮缩放，拖动空白处平移。"},
    {"DesignTemplateModule", "应用到模板"},
    {"DesignTemplateModule", "换一种"},
    {"DesignTemplateModule", "色组中没有颜色达到 AA，改用白色"},
    {"DesignTemplateModule", "色组中没有颜色达到 AA，改用黑色"},
    {"DesignTemplateModule", "这个色组没有颜色，无法应用到模板"},
    {"DesignTemplateModule", "把最近应用的色组配到当前设计的每个图层"},
    {"DesignTemplateModule", "在色组、色轮、照片卡片或色阶上选择“应用到模板”"},
    {"DesignTemplateModule", "试下一种配法"},
    {"DesignTemplateModule", "这个色组没有别的合适配法"},
    {"ImageCard", "应用到模板"},
    {"SavedPaletteRow", "应用到模板"},
    {"ShadeScaleRow", "应用到模板"},
    {"ColorWheelDraft", "应用到模板"},
};

// Texts the program shows beyond the catalogue above (status messages of newer features).
const Message Additions[] = {
    {"MainWindow", "这些色组已在色轮的存档中"},
    {"MainWindow", "已存入 %1 个色组；存档已满 %2 个，最早的 %3 个已被替换"},
    {"MainWindow", "已存入 %1 个色组到色轮存档"},
    {"GradientProfileFile", "无法读取配置文件: %1"},
    {"GradientProfileFile", "配置文件过大，未导入"},
    {"GradientProfileFile", "配置文件为空，未导入"},
    {"GradientProfileFile", "配置文件不是有效的 JSON，未导入"},
    {"GradientProfileFile", "配置文件格式不正确，未导入"},
    {"GradientProfileFile", "配置文件中的数值无效 (%1)，未导入"},
    {"GradientProfileFile", "配置文件中的色标过多 (%1)，未导入"},
    {"GradientProfileFile", "无法写入配置文件: %1"},
    {"ImageCard", "无法提取颜色数据"},
    {"PaletteFormats",
     "无法识别的色板文件（支持 .ase、.gpl、JSON、.aco、.swatches、.act 和 .hex）"},
    {"PaletteFormats", "ASE 文件不完整或已损坏"},
    {"PaletteFormats", "不支持的 ASE 版本 %1.%2"},
    {"PaletteFormats", "ASE 文件中的名称已损坏"},
    {"PaletteFormats", "不支持的 ASE 颜色模式 “%1”"},
    {"PaletteFormats", "ASE 文件中的颜色值无效"},
    {"PaletteFormats", "文件中的颜色过多（最多 %1 个）"},
    {"PaletteFormats", "ASE 文件中有未知的数据块"},
    {"PaletteFormats", "ASE 文件中的数据块长度不符"},
    {"PaletteFormats", "文件中没有颜色"},
    {"PaletteFormats", "文件不是有效的 UTF-8 文本"},
    {"PaletteFormats", "不是 GIMP 调色板文件"},
    {"PaletteFormats", "第 %1 行不是颜色：%2"},
    {"PaletteFormats", "JSON 格式错误：%1"},
    {"PaletteFormats", "JSON 中没有 “colors” 颜色列表"},
    {"PaletteFormats", "第 %1 个颜色无效"},
    {"PaletteFormats", "无法读取文件：%1"},
    {"PaletteFormats", "文件过大（最大 %1 MB）"},
    {"PaletteFormats", "没有可写入的内容"},
    {"PaletteFormats", "Adobe 色板交换文件 (*.ase)"},
    {"PaletteFormats", "GIMP 调色板 (*.gpl)"},
    {"PaletteFormats", "CSS 自定义属性 (*.css)"},
    {"PaletteFormats", "JSON 配色方案 (*.json)"},
    {"PaletteFormats", "PNG 色卡 (*.png)"},
    {"PaletteFormats", "色板文件 (*.ase *.gpl *.json *.aco *.swatches *.act *.hex)"},
    {"PaletteFormats", ".%1 文件最多容纳 %2 个颜色，这里有 %3 个"},
    {"PaletteFormats", "无法写入 zip 压缩包：%1"},
    {"PaletteFormats", "Photoshop 色板 (*.aco)"},
    {"PaletteFormats", "Procreate 色板 (*.swatches)"},
    {"PaletteFormats", "Adobe 颜色表 (*.act)"},
    {"PaletteFormats", "十六进制颜色列表 (*.hex)"},
    {"PaletteFormats", "ACO 文件不完整或已损坏"},
    {"PaletteFormats", "ACO 文件中的颜色值无效"},
    {"PaletteFormats", "不支持的 ACO 色彩空间 %1"},
    {"PaletteFormats", "不支持的 ACO 版本 %1"},
    {"PaletteFormats", "ACO 文件的颜色之后有多余的数据"},
    {"PaletteFormats", "ACO 文件两部分的颜色数量不一致（%1 与 %2）"},
    {"PaletteFormats", "Adobe 颜色表应为 768 或 772 字节，这个文件有 %1 字节"},
    {"PaletteFormats", "Adobe 颜色表声明了 %1 个颜色（最多 256 个）"},
    {"PaletteFormats", "Procreate 色板文件已损坏（不是完好的 zip 压缩包）"},
    {"PaletteFormats", "Procreate 色板文件中没有 Swatches.json"},
    {"PaletteFormats", "Procreate 色板文件中的 Swatches.json 解压后有 %1 字节，超过上限 %2 字节"},
    {"PaletteFormats", "无法读取 zip 压缩包：%1"},
    {"PaletteFormats", "Swatches.json 格式错误：%1"},
    {"PaletteFormats", "Swatches.json 中没有色板列表"},
    {"PaletteFormats", "Swatches.json 中没有 “swatches” 颜色列表"},
    {"PaletteFormats", "第 %1 个颜色的色彩空间不受支持"},
    {"PaletteTransfer", "文件有 %1 个色组，只导入前 %2 个"},
    {"PaletteTransfer", "“%1”少于 2 个颜色，已跳过"},
    {"PaletteTransfer", "“%1”有 %2 个颜色，只保留前 %3 个"},
    {"PaletteTransfer", "文件中没有可导入的色组（每个色组至少需要 2 个颜色）"},
    {"PhotoPaletteExport", "“%1”还没有颜色"},
    {"ColorWheelDraft", "导入色组…"},
    {"ColorWheelDraft", "从 .ase、.gpl、JSON、.aco、.swatches、.act 或 .hex 文件导入到备用色组"},
    {"ColorWheelDraft", "导出色组…"},
    {"ColorWheelDraft",
     "导出当前配色：ASE、GPL、CSS、Tailwind、JSON、PNG 色卡、ACO、Procreate、ACT 或 HEX"},
    {"ColorWheelDraft", "导入失败"},
    {"ColorWheelDraft", "已导入 %1 个色组"},
    {"ColorWheelDraft", "没有新的色组：这些色组已经保存过"},
    {"ColorWheelDraft", "导入色组"},
    {"SavedPaletteRow", "导出色组…"},
    {"TemplatePreview", "模板预览不可用：无法加载网页组件。"},
    {"PhotoColorModule", "导出色组…"},
    {"PhotoColorModule", "导出色组"},
    {"PhotoColorModule", "色组导出失败: %1"},
    {"PhotoColorModule", "已清除 1 张照片 — Ctrl+Z 撤销"},
    {"PhotoColorModule", "已清除 %1 张照片 — Ctrl+Z 撤销"},
    {"PhotoColorModule", "导出色组：%1 张照片存入一个文件，每张一组"},
    {"PhotoColorModule", "已导出 %1"},
    {"PhotoColorModule", "已导出 %1，其余未导出: %2"},
    {"PaletteFormats", "Tailwind 颜色 (*.tailwind.js *.js)"},
    {"ImageCard", "文件不存在"},
    {"ImageCard", "不是普通文件"},
    {"ImageCard", "文件为空"},
    {"ImageCard", "文件大于 %1 GB"},
    {"ImageCard", "不是图像"},
    {"ImageCard", "大于 %1 百万像素"},
    {"ImageCard", "文件被截断"},
    {"ImageCard", "图像数据已损坏"},
    {"ImageCard", "内存不足"},
    {"ImageCard", "RAW 插件不可用：颜色取自内嵌预览"},
    {"ImageCard", "仅内嵌预览"},
    {"ImageCard", "文件被截断：颜色取自能读出的部分"},
    {"ImageCard", "无法读取此文件：%1"},
    {"ImageCard", "无法预览"},
    {"ColorCopy", "已复制 %1"},
    {"AtomicFileWriter", "没有可写入的内容"},
    {"AtomicFileWriter", "没有程序在读取这个管道"},
    {"AtomicFileWriter", "不是普通文件"},
    {"PaletteFormats", "第 %1 行不完整：%2"},
    {"PaletteTransfer", "已导入 %1 个色组"},
    {"PaletteTransfer", "没有新的色组：这些色组已经保存过"},
    {"PaletteTransfer", "另有 %1 条说明，见详细信息"},
    {"ColorWheelDraft", "导出色组"},
    {"LayerRow", " (底色)"},
    {"LayerRow", " (容器)"},
    {"LayerRow", " (边框)"},
    {"LayerRow", " (文字)"},
    {"LayerRow", " (操作)"},
    {"GradientMapView", "插值:"},
    {"GradientMapView",
     "色标之间的过渡方式：RGB 直接混合数值；OKLab 在感知均匀的色彩空间中混合，"
     "互补色之间不会变得灰暗浑浊"},
    {"CustomTitleBar", "色觉模拟"},
    {"VisionMenu", "程度"},
    {"VisionSimulation", "正常色觉"},
    {"VisionSimulation", "红色盲"},
    {"VisionSimulation", "绿色盲"},
    {"VisionSimulation", "蓝色盲"},
    {"VisionSimulation", "全色盲"},
    {"VisionSimulation", "正在模拟红色盲（%1 %）"},
    {"VisionSimulation", "正在模拟绿色盲（%1 %）"},
    {"VisionSimulation", "正在模拟蓝色盲（%1 %）"},
    {"VisionSimulation", "正在模拟全色盲（%1 %）"},
    {"ContrastReadout", "白"},
    {"ContrastReadout", "黑"},
    {"ContrastReadout", "↺ 白 / 黑"},
    {"ContrastReadout", "点击以当前颜色作为背景"},
    {"ContrastReadout", "改回与白色和黑色对比"},
    {"ContrastReadout", "WCAG 对比度：AA 需 4.5:1，AAA 需 7:1（正文）"},
    {"ContrastGridDialog", "配色对比度"},
    {"ContrastGridDialog", "每行是文字颜色，每列是背景颜色。点击单元格复制其对比度。"},
    {"ContrastGridDialog", "关闭"},
    {"ContrastGridView", "AA 大字"},
    {"ContrastGridView", "不合格"},
    {"ColorWheelDraft", "对比度"},
    {"ColorWheelDraft", "查看色组中每两个颜色之间的对比度"},
    {"ImageCard", "对比度…"},
    {"DesignTemplateModule", "所有文字图层均达到 AA"},
    {"DesignTemplateModule", "%n 个文字图层未达到 AA"},
    {"DesignTemplateModule", "AA 通过"},
    {"DesignTemplateModule", "AA 未通过"},
    {"DesignTemplateModule", "最低对比度：%1 在 %2 上"},
    {"DesignTemplateModule", "导出设计…"},
    {"DesignTemplateModule", "将当前设计导出为 PNG 图片、HTML 文件或 CSS 变量"},
    {"DesignTemplateModule", "PNG 图片 1× (*.png)"},
    {"DesignTemplateModule", "PNG 图片 2× (*.png)"},
    {"DesignTemplateModule", "PNG 图片 3× (*.png)"},
    {"DesignTemplateModule", "HTML 网页 (*.html)"},
    {"DesignTemplateModule", "CSS 变量 (*.css)"},
    {"DesignTemplateModule", "导出设计"},
    {"DesignTemplateModule", "没有可导出的设计"},
    {"DesignTemplateModule", "上一个导出尚未完成"},
    {"DesignTemplateModule", "不支持的文件类型：请使用 .png、.html 或 .css"},
    {"DesignTemplateModule", "PNG 编码失败"},
    {"DesignTemplateModule", "正在绘制 %1…"},
    {"DesignTemplateModule", "已导出 %1"},
    {"DesignTemplateModule", "设计导出失败: %1"},
    {"DesignRenderer", "设计未能在规定时间内绘制完成。"},
    {"DesignRenderer", "无法加载网页组件：%1"},
    {"DesignRenderer", "设计文档无法加载。"},
    {"PaletteLibrary", "色组 %1"},
    {"PaletteLibraryFile", "JSON 格式错误：%1"},
    {"PaletteLibraryFile", "不是色组库文件"},
    {"PaletteLibraryFile", "文件来自更新的版本"},
    {"PaletteLibraryFile", "%1 个色组已损坏"},
    {"PaletteLibraryFile", "色组多于 %1 个"},
    {"PaletteLibraryFile", "文件过大"},
    {"PaletteLibraryFile", "色组库 %1 %2；本次运行不保存色组"},
    {"PaletteLibraryFile", "色组库 %1 无法读取（%2）；本次运行不保存色组"},
    {"PaletteLibraryFile", "色组库 %1 无法读取（%2），也无法另存；本次运行不保存色组"},
    {"PaletteLibraryFile", "色组库 %1 无法完整读取（%2），原文件已另存为 %3"},
    {"PaletteLibraryFile", "已读出的色组：%1"},
    {"ColorWheelDraft", "色组库无法保存：%1"},
    {"SavedPaletteRow", "双击色条载入，双击名称重命名，拖动排序，右键查看更多"},
    {"SavedPaletteRow", "重命名"},
    {"SavedPaletteRow", "用作渐变映射"},
    {"SavedPaletteRow", "删除"},
    {"SavedPalettesPanel", "按名称或 HEX 筛选"},
    {"SavedPalettesPanel", "没有匹配的色组"},
    {"ColorWheelDraft", "已删除“%1”，按 Ctrl+Z 撤销"},
    {"ColorWheelDraft", "色组库已满，最早的“%1”已被替换；按 Ctrl+Z 撤销"},
};

// The design catalogue's category, design and layer names: a data table in the sources, held
// against what lupdate finds there rather than listed twice.
const char *const DesignNamesContext = "TemplateTexts";

// Joins both arrays in listing order and keeps repeated pairs. catalogueFilesHoldTheList() relies
// on that, because the length of this list is what reveals a pair listed twice.
QList<Message> allMessages()
{
    QList<Message> all(std::begin(Catalogue), std::end(Catalogue));
    // The second array is wrapped in a list of its own so that one append() call adds the whole
    // range. The bounds come from the array itself, so a new entry needs no count to be updated.
    all.append(QList<Message>(std::begin(Additions), std::end(Additions)));
    return all;
}

// The same pairs as allMessages() in set form, for comparisons where order does not matter. A pair
// listed twice collapses into one key here, so this set alone can't show a repetition.
QSet<MessageKey> catalogueKeys()
{
    QSet<MessageKey> keys;
    // The list returned by allMessages() is a temporary, which the range-based loop keeps alive
    // until its last pass.
    for (const Message &m : allMessages())
        keys.insert({QString::fromUtf8(m.context), QString::fromUtf8(m.source)});
    return keys;
}

// The placeholders of a text, sorted, with its line breaks: a rendering keeps both.
QStringList markers(const QString &text)
{
    // The result has at least one element, since the line break entry is appended even when there
    // is nothing to report. For "导出进度: %1/%2" it is "%1", "%2" and an empty string.
    QStringList found;
    // Matches a percent sign followed directly by digits, so %12 is one marker and not %1 with a
    // trailing 2. A literal percent sign, as in "100% = 完全映射", is not followed by a digit and is
    // passed over, and so is the plural marker %n. Being static, the expression is built once and
    // reused for the many texts compared.
    static const QRegularExpression placeholder(QStringLiteral("%(\\d+)"));
    for (const QRegularExpressionMatch &match : placeholder.globalMatch(text))
        found.append(match.captured());
    // Another language may need its placeholders in a different order. Sorting makes a rendering
    // with %2 before %1 equal to a source with %1 before %2, while a missing or repeated
    // placeholder still changes the list.
    std::sort(found.begin(), found.end());
    // The number of line breaks is coded as the length of a run of the letter n, added after the
    // sort so that it stays the last element. Two line breaks, as in the ColorPicker hint on
    // copying, give "nn". A rendering with only one gives "n", and the lists differ.
    found.append(QString(text.count(QLatin1Char('\n')), QLatin1Char('n')));
    return found;
}

// One message element as read from a .ts file, whether that file belongs to the source tree or was
// just written by lupdate.
struct TsMessage
{
    // Built the same way as the keys from catalogueKeys(), context first and source text second,
    // so the two can be compared directly.
    MessageKey key;
    // For a plural message this holds the text of all its forms run together, which is enough to
    // read past them but not to tell them apart.
    QString translation;
    QString type; // empty when finished
};

// Reads a .ts file in one forward pass and returns its messages in file order, repeated keys
// included. It relies on the order of elements in the format: the name of a context comes before
// its messages, and within a message the source comes before the translation.
QList<TsMessage> readTs(const QString &path)
{
    QList<TsMessage> messages;
    QFile file(path);
    // A file that can't be opened gives an empty list and no message of its own. The callers
    // notice it through their comparisons: the key count in catalogueFilesHoldTheList(), and the
    // minimum of 100 texts or the design name comparison in programTextsAreTranslated().
    if (!file.open(QIODevice::ReadOnly))
        return messages;
    QXmlStreamReader xml(&file);
    // Outlives the single message, because a context names itself once and the messages that
    // follow all belong to it.
    QString context;
    TsMessage current;
    // atEnd() also becomes true after a parse error, so a damaged file ends the loop instead of
    // spinning in it.
    while (!xml.atEnd()) {
        xml.readNext();
        // Only opening tags matter. The text inside an element is fetched by readElementText(),
        // which moves the reader on to the matching end tag.
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            // Starting from an empty record keeps the source or type of the previous message from
            // leaking into one that lacks it.
            current = TsMessage();
            current.key.first = context;
        } else if (xml.name() == QLatin1String("source")) {
            // Child elements are not accepted here, unlike in the translation below. One inside a
            // source raises a parse error, which ends the loop and is reported at the end.
            current.key.second = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            // The attribute has to be read before the text. Fetching the text leaves the reader on
            // the end tag, where the attributes of the opening tag are no longer available. A
            // finished message has no such attribute and yields an empty string.
            current.type = xml.attributes().value(QLatin1String("type")).toString();
            // Plural messages hold their forms as child elements.
            current.translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            // The translation element completes the record, so a message without one never enters
            // the list.
            messages.append(current);
        }
    }
    // What was read before the error is still returned. The warning names the file, so that a
    // comparison failing afterwards on too few messages can be traced to its cause.
    if (xml.hasError())
        qWarning() << path << xml.errorString();
    return messages;
}

} // namespace

// The compiled English and Japanese catalogues against the texts the program shows.
class TestCatalogue : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this once before the other functions and skips them all if it fails, so none of
    // them has to check for an unloaded catalogue.
    void initTestCase()
    {
        // Both files come from the resources linked into the test program. They are the compiled
        // form of the .ts files that catalogueFilesHoldTheList() reads from disk.
        QVERIFY(m_english.load(QStringLiteral(":/i18n/app_en.qm")));
        QVERIFY(m_japanese.load(QStringLiteral(":/i18n/app_ja.qm")));
    }

    // Makes one row for each listed text, so a missing rendering is reported by its own context
    // and text and doesn't hide the ones after it.
    void everyMessageIsTranslated_data()
    {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("source");
        for (const Message &m : allMessages()) {
            const QString source = QString::fromUtf8(m.source);
            // Context and text are passed as arguments to the %s format. Percent signs inside a
            // text, as in "%1 的色阶", are therefore copied into the row name and not taken as format
            // directives.
            QTest::addRow("%s %s", m.context, m.source) << QString::fromUtf8(m.context) << source;
        }
    }

    // Runs once per row and tries both languages. The first language that fails ends the row, so a
    // text missing in English says nothing yet about Japanese.
    void everyMessageIsTranslated()
    {
        QFETCH(QString, context);
        QFETCH(QString, source);
        // translate() takes plain character pointers. Keeping the UTF-8 bytes in named variables
        // holds those pointers valid for both passes of the loop.
        const QByteArray c = context.toUtf8();
        const QByteArray s = source.toUtf8();
        for (const QTranslator *catalogue : {&m_english, &m_japanese}) {
            const QString rendering = catalogue->translate(c.constData(), s.constData());
            // Unfinished entries are left out of the compiled catalogue, so empty means missing.
            QVERIFY2(!rendering.isEmpty(), qPrintable(catalogue->language()));
            // Catches a rendering that would lose an argument at run time. If "已存入 %1 个色组到色轮存档"
            // were rendered without its number, the lists would be an empty string alone against
            // "%1" and an empty string.
            QCOMPARE(markers(rendering), markers(source));
        }
    }

    // Pins the exact wording of a few texts, which the test above leaves open since it accepts
    // whatever rendering keeps the markers.
    void renderings_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("rendering");
        QTest::newRow("status en") << "en"
                                   << "MainWindow"
                                   << "就绪"
                                   << "Ready";
        QTest::newRow("status ja") << "ja"
                                   << "MainWindow"
                                   << "就绪"
                                   << "準備完了";
        // The blank after the bracket is part of both texts. The comparison is exact, so a
        // rendering that drops it fails.
        QTest::newRow("error prefix ja") << "ja"
                                         << "MainWindow"
                                         << "[错误] "
                                         << "[エラー] ";
        QTest::newRow("caption en") << "en"
                                    << "NavButton"
                                    << "工具"
                                    << "Tools";
        QTest::newRow("caption ja") << "ja"
                                    << "NavButton"
                                    << "模板"
                                    << "テンプレ";
        QTest::newRow("gradient channel en") << "en"
                                             << "GradientMapView"
                                             << "红色范围"
                                             << "Red Range";
        // This row and the next share the source "上传图片" but expect "Upload Image" here and "Upload
        // Images" there. Together they show that the context takes part in the lookup.
        QTest::newRow("gradient upload en") << "en"
                                            << "GradientMapView"
                                            << "上传图片"
                                            << "Upload Image";
        QTest::newRow("photo upload en") << "en"
                                         << "PhotoColorModule"
                                         << "上传图片"
                                         << "Upload Images";
        QTest::newRow("progress ja") << "ja"
                                     << "PhotoColorModule"
                                     << "导出进度: %1/%2"
                                     << "進捗: %1/%2";
        // The source holds a real line break, so this row also covers how that character survives
        // the way through the .ts file into the compiled catalogue.
        QTest::newRow("two lines en") << "en"
                                      << "ColorWheelDraft"
                                      << "暂无存档\n点击上方按钮保存"
                                      << "No saved palettes\nClick the button above to save";
        QTest::newRow("template ja") << "ja"
                                     << "DesignTemplateModule"
                                     << "主图"
                                     << "メイン画像";
    }

    void renderings()
    {
        QFETCH(QString, language);
        QFETCH(QString, context);
        QFETCH(QString, source);
        QFETCH(QString, rendering);
        // Only "en" selects the English catalogue and every other value falls to the Japanese one.
        // A row for a third language would need a branch of its own.
        const QTranslator &catalogue = language == QLatin1String("en") ? m_english : m_japanese;
        // The byte arrays made by toUtf8() are temporaries that last until the end of the full
        // expression, so the pointers stay valid during the call.
        QCOMPARE(catalogue.translate(context.toUtf8().constData(), source.toUtf8().constData()),
                 rendering);
    }

    // The rows carry bare file names, and the test adds the directory.
    void catalogueFilesHoldTheList_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("en") << "app_en.ts";
        QTest::newRow("ja") << "app_ja.ts";
    }

    // Compares in both directions: a text listed here but missing from a .ts file fails, and so
    // does a .ts entry that is not listed here. Each language file is checked on its own.
    void catalogueFilesHoldTheList()
    {
        QFETCH(QString, file);
        // TINZEL_SOURCE_DIR is supplied by the build as a string literal and joined with the rest
        // at compile time. The source tree must therefore still be at that place when the test
        // runs.
        const QList<TsMessage> messages
            = readTs(QStringLiteral(TINZEL_SOURCE_DIR "/resources/i18n/") + file);
        QSet<MessageKey> live;
        for (const TsMessage &m : messages) {
            // A vanished or obsolete entry would not be compiled; nothing may be left half done.
            QVERIFY2(m.type.isEmpty(), qPrintable(m.key.first + " " + m.key.second + " " + m.type));
            // Looks for a key already met earlier in the file. Design names are not inserted
            // below, so this concerns the other contexts only.
            QVERIFY2(!live.contains(m.key), qPrintable(m.key.second));
            // Design names are not listed in the arrays and would show up as surplus keys in the
            // comparison. programTextsAreTranslated() handles them. Their type has been checked
            // above like that of any other entry.
            if (m.key.first != QLatin1String(DesignNamesContext))
                live.insert(m.key);
        }
        // The left side counts distinct keys and the right side counts listed entries, repeats
        // included. If one pair were listed twice among 500 entries, the file could match with 499
        // keys and the next comparison would pass, but 499 against 500 fails here.
        QCOMPARE(live.size(), int(allMessages().size()));
        QCOMPARE(live, catalogueKeys());
    }

    // What lupdate finds in the sources today, so that a text added to the program without
    // a rendering fails here.
    void programTextsAreTranslated()
    {
        // The directory and the extracted file in it are removed when this object goes out of
        // scope, also when a check returns early.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString ts = dir.filePath(QStringLiteral("extracted.ts"));
        QProcess lupdate;
        // lupdate may report a problem on either output channel. Merging them lets the single
        // readAll() below show it all in the failure message.
        lupdate.setProcessChannelMode(QProcess::MergedChannels);
        // The .ts file doesn't exist beforehand, so the result holds only what this scan finds and
        // no entries kept from an earlier run. Source locations are left out, as readTs() has no
        // use for them.
        lupdate.start(QStringLiteral(TINZEL_LUPDATE),
                      {QStringLiteral("-silent"), QStringLiteral("-locations"),
                       QStringLiteral("none"), QStringLiteral("-extensions"),
                       QStringLiteral("cpp,h"), QStringLiteral(TINZEL_SOURCE_DIR "/src"),
                       QStringLiteral("-ts"), ts});
        // Allows two minutes, given in milliseconds. The call also returns false when the program
        // can't be started, and errorString() then tells that case from a timeout.
        QVERIFY2(lupdate.waitForFinished(120000), qPrintable(lupdate.errorString()));
        // The exit code means something only after a normal exit, so both are tested.
        QVERIFY2(lupdate.exitStatus() == QProcess::NormalExit && lupdate.exitCode() == 0,
                 lupdate.readAll().constData());

        const QList<TsMessage> found = readTs(ts);
        // The photo page alone passes dozens of texts; a scan that found few went wrong.
        QVERIFY2(found.size() >= 100, qPrintable(QString::number(found.size())));
        // A copy that grows below by the design names, so it must not be taken for the plain list
        // after that point.
        QSet<MessageKey> catalogue = catalogueKeys();
        QSet<MessageKey> designNames;
        for (const TsMessage &m : found) {
            if (m.key.first == QLatin1String(DesignNamesContext))
                designNames.insert(m.key);
        }
        // Two empty sets would be equal, so the comparison below could pass without testing
        // anything. The lower bound makes a scan that misses the name table fail first.
        QVERIFY(designNames.size() > 200);
        QSet<MessageKey> designNamesInCatalogue;
        // Only the English file is compared by name. Japanese renderings of the design names are
        // checked through the compiled catalogue in the last loop.
        for (const TsMessage &m :
             readTs(QStringLiteral(TINZEL_SOURCE_DIR "/resources/i18n/app_en.ts"))) {
            if (m.key.first == QLatin1String(DesignNamesContext))
                designNamesInCatalogue.insert(m.key);
        }
        QCOMPARE(designNamesInCatalogue, designNames); // none missing, none left over
        // With the design names added, the membership test below passes for them, and what remains
        // to be tested is whether both languages render them.
        catalogue.unite(designNames);
        // Collects the failures instead of stopping at the first, so one run lists every text that
        // still needs work.
        QStringList missing;
        for (const TsMessage &m : found) {
            const QByteArray c = m.key.first.toUtf8();
            const QByteArray s = m.key.second.toUtf8();
            // Three things put a text on the list: it is absent from the arrays, it has no English
            // rendering, or it has no Japanese one. The loop runs over what lupdate found, so a
            // listed text that the program no longer uses is not reported here.
            if (!catalogue.contains(m.key) || m_english.translate(c, s).isEmpty()
                || m_japanese.translate(c, s).isEmpty())
                missing.append(m.key.first + QLatin1String(": ") + m.key.second);
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1String("; "))));
    }

private:
    // Neither translator is installed in the application. The tests query them directly, so both
    // languages can be examined side by side, and tr() calls are unaffected.
    QTranslator m_english;
    QTranslator m_japanese;
};

// Creates a QCoreApplication only, so the test runs without a display.
QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
