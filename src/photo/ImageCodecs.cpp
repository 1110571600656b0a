/*
 * Looks up one decoding function in a plugin and calls it through a function pointer: the
 * constructor stores the pointer, or the reason it is null, and decode turns bytes into a matrix
 * with it. A null pointer is an ordinary state, in which every decode gives an empty matrix.
 */
#include "photo/ImageCodecs.h"

#include "core/PluginLoader.h"

#include <QtDebug>

#include <limits>

ImageCodecs::ImageCodecs(const QStringList &directories)
{
    m_decode = reinterpret_cast<DecodeFunction>(PluginLoader::resolve(
        QString::fromLatin1(PluginName), DecodeSymbol, directories, &m_error));
    if (!m_decode)
        qWarning("Image codecs unavailable, only the toolkit's readers will decode: %s",
                 qPrintable(m_error));
}

const ImageCodecs &ImageCodecs::instance()
{
    // Never destroyed (nor its plugin unloaded): a decode on a background thread may still be
    // inside the plugin while the process ends.
    static const auto *codecs = new ImageCodecs(PluginLoader::searchDirectories());
    return *codecs;
}

cv::Mat ImageCodecs::decode(const QByteArray &bytes, Channels channels, QString *error) const
{
    // These early returns leave *error untouched, so decodeBytes sees an empty matrix and throws
    // nothing.
    if (!m_decode || bytes.isEmpty() || bytes.size() > std::numeric_limits<int>::max())
        return {};
    cv::Mat image;
    char message[256] = {};
    if (!m_decode(reinterpret_cast<const unsigned char *>(bytes.constData()),
                  std::size_t(bytes.size()), int(channels), &image, message, sizeof message)) {
        if (error)
            *error = QString::fromUtf8(message);
        return {};
    }
    return image;
}
