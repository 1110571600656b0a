#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>

#include <opencv2/core.hpp>

#include <cstddef>

// LibRaw, reached through a plugin loaded on the first camera RAW decode: linked into the
// program, it and the colour-management and JPEG libraries it pulls in would load with every
// start, window and command line alike.
class RawCodec
{
public:
    enum class Result {
        Decoded,
        Refused, // the file declares more pixels than allowed: no decoder is to try it
        Failed // not a RAW file LibRaw reads, broken, or the plugin is missing
    };

    // The entry point the plugin exports: decodes the file at path into *rgb (8-bit RGB, one or
    // three channels as the sensor gives, in a buffer of its own) and returns a Result. With
    // box sides above zero, a photo whose half size still covers the box is decoded at half
    // size. Files declaring more than maxPixels are refused. A message of at most
    // errorCapacity bytes, terminated, goes to error when it does not decode.
    using DecodeFunction
        = int (*)(const char *path, int boxWidth, int boxHeight, long long maxPixels, cv::Mat *rgb,
                  char *error, std::size_t errorCapacity);
    static constexpr const char *PluginName = "tinzel_raw";
    static constexpr const char *DecodeSymbol = "tinzel_decode_raw_v1";

    // Loads the plugin from directories; when that fails, says why in the debug log and
    // decodes nothing.
    explicit RawCodec(const QStringList &directories);

    // The program's RAW decoder, loaded from PluginLoader's directories on the first call.
    // Thread-safe.
    static const RawCodec &instance();

    bool isLoaded() const { return m_decode != nullptr; }
    QString errorString() const { return m_error; }

    // Decodes the file at localPath (a name the C library can open) to 8-bit RGB in *rgb;
    // with a valid display box, at half size when that still covers it. Says why in *error
    // when it does not decode. Never throws. Any thread.
    Result decode(const QByteArray &localPath, const QSize &displayBox, qint64 maxPixels,
                  cv::Mat *rgb, QString *error = nullptr) const;

private:
    DecodeFunction m_decode = nullptr;
    QString m_error;
};
