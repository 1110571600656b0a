#pragma once

#include <QByteArray>

// Encoder settings of the exported files.
namespace ImageEncoding {

// PNG through the image writer's quality, which it maps onto zlib's level ((100 - q) * 9 / 91);
// 80 is level 1. On camera-like 12 MP photos the writer's default (level 6) takes seven times as
// long to encode, for files 12 % smaller. Levels 2 to 4 lie between (level 3: 9 % larger, five
// times as fast), but with decoding and composing counted only level 1 exports a batch three
// times as fast as level 6. Smooth, upscaled pictures gain more from level 6 (level 1 files are
// 29 % larger there). Level 0 would store them uncompressed.
constexpr int DefaultPngQuality = 80;

// The writer quality for a format; -1 (the writer's default) for all but PNG, so JPEG keeps
// its usual quality.
int writerQuality(const QByteArray &format);

// Process-wide PNG quality, so that a benchmark can compare settings in one run.
int pngQuality();
void setPngQuality(int quality);

} // namespace ImageEncoding
