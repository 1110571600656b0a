// The plugin behind RawCodec: the only code of the program that links LibRaw.
#include "photo/RawCodec.h"

#include <QtGlobal>

#include <libraw/libraw.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <type_traits>

namespace {

void describe(char *error, std::size_t capacity, const char *text)
{
    if (error && capacity > 0)
        std::snprintf(error, capacity, "%s", text);
}

bool withinBudget(long long width, long long height, long long maxPixels)
{
    return width > 0 && height > 0 && width * height <= maxPixels;
}

// Frees LibRaw's processed image however the decode ends.
struct ProcessedImage
{
    libraw_processed_image_t *image = nullptr;
    ~ProcessedImage()
    {
        if (image)
            LibRaw::dcraw_clear_mem(image);
    }
};

int decodeFile(const char *path, int boxWidth, int boxHeight, long long maxPixels, cv::Mat *rgb,
               char *error, std::size_t errorCapacity)
{
    constexpr int Decoded = int(RawCodec::Result::Decoded);
    constexpr int Refused = int(RawCodec::Result::Refused);
    constexpr int Failed = int(RawCodec::Result::Failed);
    // The LibRaw object is large (hundreds of KB), so it lives on the heap.
    auto raw = std::make_unique<LibRaw>();
    if (raw->open_file(path) != LIBRAW_SUCCESS) {
        describe(error, errorCapacity, "not a camera RAW file LibRaw reads");
        return Failed;
    }
    const libraw_image_sizes_t &sizes = raw->imgdata.sizes;
    if (!withinBudget(sizes.raw_width, sizes.raw_height, maxPixels)
        || !withinBudget(sizes.width, sizes.height, maxPixels)) {
        char text[96];
        std::snprintf(text, sizeof text, "it declares %d x %d pixels", int(sizes.raw_width),
                      int(sizes.raw_height));
        describe(error, errorCapacity, text);
        return Refused;
    }
    // A photo whose half size still covers the display box is decoded at half size: each
    // 2 x 2 block of photosites becomes one pixel instead of being demosaiced, which gives the
    // same colours several times faster.
    if (boxWidth > 0 && boxHeight > 0) {
        const int shorter = std::min<int>(sizes.width, sizes.height);
        raw->imgdata.params.half_size = shorter / 2 >= std::max(boxWidth, boxHeight) ? 1 : 0;
    }
    if (raw->unpack() != LIBRAW_SUCCESS) {
        describe(error, errorCapacity, "its raw data could not be read");
        return Failed;
    }
    raw->imgdata.params.use_camera_wb = 1;
    raw->imgdata.params.output_color = 1; // sRGB
    raw->imgdata.params.output_bps = 8;
    if (raw->dcraw_process() != LIBRAW_SUCCESS) {
        describe(error, errorCapacity, "its raw data could not be processed");
        return Failed;
    }
    int status = LIBRAW_SUCCESS;
    ProcessedImage processed;
    processed.image = raw->dcraw_make_mem_image(&status);
    const libraw_processed_image_t *image = processed.image;
    if (status != LIBRAW_SUCCESS || !image || image->type != LIBRAW_IMAGE_BITMAP || image->bits != 8
        || image->width == 0 || image->height == 0 || (image->colors != 1 && image->colors != 3)
        || image->data_size < std::size_t(image->width) * image->height * image->colors) {
        describe(error, errorCapacity, "it gave no 8-bit image");
        return Failed;
    }
    const int type = image->colors == 3 ? CV_8UC3 : CV_8UC1;
    // A copy of its own: LibRaw's buffer goes with the decoder.
    cv::Mat(image->height, image->width, type, const_cast<unsigned char *>(image->data),
            std::size_t(image->width) * image->colors)
        .copyTo(*rgb);
    return Decoded;
}

} // namespace

extern "C" Q_DECL_EXPORT int tinzel_decode_raw_v1(const char *path, int boxWidth, int boxHeight,
                                                  long long maxPixels, cv::Mat *rgb, char *error,
                                                  std::size_t errorCapacity)
{
    static_assert(std::is_same_v<decltype(&tinzel_decode_raw_v1), RawCodec::DecodeFunction>);
    if (!path || !rgb) {
        describe(error, errorCapacity, "no file to decode");
        return int(RawCodec::Result::Failed);
    }
    try {
        return decodeFile(path, boxWidth, boxHeight, maxPixels, rgb, error, errorCapacity);
    } catch (const std::exception &e) {
        describe(error, errorCapacity, e.what());
    } catch (...) {
        describe(error, errorCapacity, "unknown failure");
    }
    rgb->release();
    return int(RawCodec::Result::Failed);
}
