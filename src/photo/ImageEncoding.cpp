/*
 * Keeps the PNG quality in one process-wide atomic and picks the writer quality by format name.
 */
#include "photo/ImageEncoding.h"

#include <atomic>

namespace {

std::atomic<int> &pngSetting()
{
    static std::atomic<int> quality {ImageEncoding::DefaultPngQuality};
    return quality;
}

} // namespace

int ImageEncoding::writerQuality(const QByteArray &format)
{
    // The match is exact: "PNG" in capitals gets -1.
    return format == "png" ? pngQuality() : -1;
}

int ImageEncoding::pngQuality()
{
    // Relaxed order is enough, as no other data is published with this number.
    return pngSetting().load(std::memory_order_relaxed);
}

void ImageEncoding::setPngQuality(int quality)
{
    pngSetting().store(quality, std::memory_order_relaxed);
}
