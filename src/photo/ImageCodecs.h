#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <opencv2/core.hpp>

#include <cstddef>

// OpenCV's image decoders, reached through a plugin loaded on the first decode. The codec
// library pulls in dozens of others (GDAL, HDF5, ...) whose loading would otherwise delay
// every start of the program, window and command line alike.
class ImageCodecs
{
public:
    enum class Channels {
        Colour, // 8-bit BGR, whatever the file holds
        Unchanged // as stored: grey, alpha and 16 bits kept
    };

    // The entry point the plugin exports: decodes size bytes at data into *out. On failure it
    // returns false and writes a message of at most errorCapacity bytes, terminated, to error.
    using DecodeFunction = bool (*)(const unsigned char *data, std::size_t size, int channels,
                                    cv::Mat *out, char *error, std::size_t errorCapacity);
    static constexpr const char *PluginName = "tinzel_codecs";
    static constexpr const char *DecodeSymbol = "tinzel_decode_image_v1";

    // Loads the plugin from directories; when that fails, says why in the debug log and
    // decodes nothing.
    explicit ImageCodecs(const QStringList &directories);

    // The program's codecs, loaded from PluginLoader's directories on the first call.
    // Thread-safe.
    static const ImageCodecs &instance();

    bool isLoaded() const { return m_decode != nullptr; }
    // Why the plugin could not be loaded; empty when it was.
    QString errorString() const { return m_error; }

    // The decoded image, or an empty matrix when the bytes are not an image OpenCV reads or the
    // plugin is not loaded. A decoder that failed on malformed bytes says why in *error.
    // Never throws. Any thread.
    cv::Mat decode(const QByteArray &bytes, Channels channels, QString *error = nullptr) const;

private:
    DecodeFunction m_decode = nullptr;
    QString m_error;
};
