// The plugin behind ImageCodecs: the only code of the program that links OpenCV's codecs.
#include "photo/ImageCodecs.h"

#include <QtGlobal>

#include <opencv2/imgcodecs.hpp>

#include <cstdio>
#include <exception>
#include <limits>
#include <type_traits>

namespace {

void describe(char *error, std::size_t capacity, const char *text)
{
    if (error && capacity > 0)
        std::snprintf(error, capacity, "%s", text);
}

} // namespace

extern "C" Q_DECL_EXPORT bool tinzel_decode_image_v1(const unsigned char *data, std::size_t size,
                                                     int channels, cv::Mat *out, char *error,
                                                     std::size_t errorCapacity)
{
    static_assert(std::is_same_v<decltype(&tinzel_decode_image_v1), ImageCodecs::DecodeFunction>);
    if (!out || !data || size == 0 || size > std::size_t(std::numeric_limits<int>::max())) {
        describe(error, errorCapacity, "no bytes to decode");
        return false;
    }
    const int flags = channels == int(ImageCodecs::Channels::Unchanged) ? cv::IMREAD_UNCHANGED
                                                                        : cv::IMREAD_COLOR;
    try {
        const cv::Mat buffer(1, int(size), CV_8UC1, const_cast<unsigned char *>(data));
        *out = cv::imdecode(buffer, flags);
        // Bytes OpenCV does not recognise are no error worth a message: other readers follow.
        return true;
    } catch (const std::exception &e) {
        // Malformed headers make OpenCV throw.
        describe(error, errorCapacity, e.what());
    } catch (...) {
        describe(error, errorCapacity, "unknown failure");
    }
    out->release();
    return false;
}
