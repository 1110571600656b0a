#pragma once

#include <QByteArray>

// Encoder settings of the exported files.
namespace ImageEncoding {

// PNG through the image writer's quality, which it maps onto zlib's level (100 -> 0, 0 -> 9).
// Exports are photographs: past level 1 zlib finds little more to squeeze out of their noise,
// yet the default level (6) takes about five times as long for files only ~13 % smaller.
constexpr int DefaultPngQuality = 80;

// The writer quality for a format; -1 (the writer's default) for all but PNG, so JPEG keeps
// its usual quality.
int writerQuality(const QByteArray &format);

// Process-wide PNG quality, so that a benchmark can compare settings in one run.
int pngQuality();
void setPngQuality(int quality);

} // namespace ImageEncoding
