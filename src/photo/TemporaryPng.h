#pragma once

#include <QImage>
#include <QString>

// Where a pasted image is kept so that the pages can load it like any file.
namespace TemporaryPng {

// Writes image as a new PNG named from "XXXXXX.png" in the working directory, or in the
// temporary folder when the working directory takes no new file, and keeps it. Returns the
// absolute path; empty for a null image or when neither folder takes it, leaving no file behind.
QString write(const QImage &image);

} // namespace TemporaryPng
