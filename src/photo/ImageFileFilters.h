#pragma once

#include <QString>

// The filters of the dialogs that open and save images. The open filter lists the suffixes the
// image cache reads; each part is translated in the asking page's context, where the catalogue
// holds it whole (the built texts are listed for the catalogue update in kept_messages).
namespace ImageFileFilters {

// "Image Files (*.png … *.erf);;RAW Files (*.cr2 … *.erf);;All Files (*)"
QString open(const char *context);
// "PNG Image (*.png);;JPEG Image (*.jpg *.jpeg);;All Files (*)"
QString save(const char *context);

} // namespace ImageFileFilters
