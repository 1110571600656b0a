#pragma once

#include <QByteArray>

// Encoder settings of the exported files.
namespace ImageEncoding {

// PNG through the image writer's quality, which it maps onto zlib's level (100 -> 0, 0 -> 9);
// 80 is level 1. Exports are photographs, whose noise leaves zlib little to find past level 1:
// the writer's default (level 6) takes four to five times as long for files 13 % (a camera
// photo) to 23 % (a smooth, upscaled picture) smaller. Level 0 would store them uncompressed.
constexpr int DefaultPngQuality = 80;

// The writer quality for a format; -1 (the writer's default) for all but PNG, so JPEG keeps
// its usual quality.
int writerQuality(const QByteArray &format);

// Process-wide PNG quality, so that a benchmark can compare settings in one run.
int pngQuality();
void setPngQuality(int quality);

} // namespace ImageEncoding
