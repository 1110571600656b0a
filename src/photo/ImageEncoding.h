#pragma once

#include <QByteArray>

// Encoder settings of the exported files.
namespace ImageEncoding {

// PNG through the image writer's quality, which it maps onto zlib's level ((100 - q) * 9 / 91);
// 60 is level 3. On a camera-like photo the writer's default (level 6) takes almost five times as
// long for files 8 % smaller. Level 3 is the fastest level whose files stay within 15 % of level
// 6 on smooth, upscaled pictures too; levels 1 and 2 save a little more time there for files
// 23 to 29 % larger. Level 0 would store them uncompressed.
constexpr int DefaultPngQuality = 60;

// The writer quality for a format; -1 (the writer's default) for all but PNG, so JPEG keeps
// its usual quality.
int writerQuality(const QByteArray &format);

// Process-wide PNG quality, so that a benchmark can compare settings in one run.
int pngQuality();
void setPngQuality(int quality);

} // namespace ImageEncoding
