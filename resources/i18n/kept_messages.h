// Not code: a list for lupdate, never compiled. The catalogue entries that no tr() call in
// src/ carries as a literal, so that updating the catalogues keeps them:
// - the image dialogs' filters, which ImageFileFilters builds from the image cache's suffixes
//   and translates whole in each page's context;
// - texts the catalogue holds without a user in the program.

#include <QtGlobal>

[[maybe_unused]] static const char *const keptMessages[] = {
    QT_TRANSLATE_NOOP("GradientMapView", "All Files (*)"),
    QT_TRANSLATE_NOOP("GradientMapView",
                      "Image Files (*.png *.jpg *.jpeg *.gif *.bmp *.tiff *.webp *.ico *.cr2 *.cr3 "
                      "*.nef *.nrw *.arw *.srf *.orf *.raf *.rw2 *.pef *.dng *.raw *.srw *.x3f "
                      "*.3fr *.iiq *.rwl *.kdc *.dcr *.erf)"),
    QT_TRANSLATE_NOOP("GradientMapView",
                      "Image Files (*.png *.jpg *.jpeg *.gif *.bmp *.tiff *.webp *.ico)"),
    QT_TRANSLATE_NOOP("GradientMapView",
                      "PNG Image (*.png);;JPEG Image (*.jpg *.jpeg);;All Files (*)"),
    QT_TRANSLATE_NOOP("GradientMapView",
                      "RAW Files (*.cr2 *.cr3 *.nef *.nrw *.arw *.srf *.orf *.raf *.rw2 *.pef "
                      "*.dng *.raw *.srw *.x3f *.3fr *.iiq *.rwl *.kdc *.dcr *.erf)"),
    QT_TRANSLATE_NOOP("PhotoColorModule", "All Files (*)"),
    QT_TRANSLATE_NOOP("PhotoColorModule",
                      "Image Files (*.png *.jpg *.jpeg *.gif *.bmp *.tiff *.webp *.ico *.cr2 *.cr3 "
                      "*.nef *.nrw *.arw *.srf *.orf *.raf *.rw2 *.pef *.dng *.raw *.srw *.x3f "
                      "*.3fr *.iiq *.rwl *.kdc *.dcr *.erf)"),
    QT_TRANSLATE_NOOP("PhotoColorModule",
                      "Image Files (*.png *.jpg *.jpeg *.gif *.bmp *.tiff *.webp *.ico)"),
    QT_TRANSLATE_NOOP("PhotoColorModule",
                      "PNG Image (*.png);;JPEG Image (*.jpg *.jpeg);;All Files (*)"),
    QT_TRANSLATE_NOOP("PhotoColorModule",
                      "RAW Files (*.cr2 *.cr3 *.nef *.nrw *.arw *.srf *.orf *.raf *.rw2 *.pef "
                      "*.dng *.raw *.srw *.x3f *.3fr *.iiq *.rwl *.kdc *.dcr *.erf)"),
    QT_TRANSLATE_NOOP("ColorWheelDraft", "保存"),
    QT_TRANSLATE_NOOP("ColorWheelDraft", "已复制 HEX: %1"),
    QT_TRANSLATE_NOOP("ColorWheelDraft", "已复制 RGB: %1"),
    QT_TRANSLATE_NOOP("ColorWheelDraft", "配色方案已保存到草稿"),
    QT_TRANSLATE_NOOP("DesignTemplateModule", "主图"),
    QT_TRANSLATE_NOOP("DesignTemplateModule", "海报"),
    QT_TRANSLATE_NOOP("DesignTemplateModule", "网页"),
    QT_TRANSLATE_NOOP("GradientMapView", "上方"),
    QT_TRANSLATE_NOOP("GradientMapView", "下方"),
    QT_TRANSLATE_NOOP("GradientMapView", "仅图"),
    QT_TRANSLATE_NOOP("GradientMapView", "仅色条"),
    QT_TRANSLATE_NOOP("GradientMapView", "右侧"),
    QT_TRANSLATE_NOOP("GradientMapView", "左侧"),
    QT_TRANSLATE_NOOP("GradientMapView", "带图"),
    QT_TRANSLATE_NOOP("GradientMapView", "提取颜色:"),
    QT_TRANSLATE_NOOP("GradientMapView", "色条位置:"),
    QT_TRANSLATE_NOOP("GradientMapView", "色条宽度:"),
    QT_TRANSLATE_NOOP("GradientMapView", "色条长度:"),
    QT_TRANSLATE_NOOP("PersistentColorPanel", "拾色器"),
    QT_TRANSLATE_NOOP("PersistentColorPanel", "调色板"),
};
