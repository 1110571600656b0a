/*
 * Resolves the plugin's decode function once, in the constructor, and wraps the C-style call in Qt
 * types. The pointer and its error text are written only there, so decode() reads them without a
 * lock, and the shared object from instance() can serve several threads at once.
 */
#include "photo/RawCodec.h"

#include "core/PluginLoader.h"

#include <QtDebug>

RawCodec::RawCodec(const QStringList &directories)
{
    m_decode = reinterpret_cast<DecodeFunction>(PluginLoader::resolve(
        QString::fromLatin1(PluginName), DecodeSymbol, directories, &m_error));
    if (!m_decode)
        qWarning("Camera RAW decoding unavailable: %s", qPrintable(m_error));
}

const RawCodec &RawCodec::instance()
{
    // Never destroyed (nor its plugin unloaded): a decode on a background thread may still be
    // inside the plugin while the process ends.
    static const auto *codec = new RawCodec(PluginLoader::searchDirectories());
    return *codec;
}

RawCodec::Result RawCodec::decode(const QByteArray &localPath, const QSize &displayBox,
                                  qint64 maxPixels, cv::Mat *rgb, QString *error) const
{
    rgb->release();
    if (!m_decode) {
        if (error)
            *error = QStringLiteral("the RAW decoder is not available: ") + m_error;
        return Result::Failed;
    }
    char message[256] = {};
    const int boxWidth = displayBox.isValid() ? displayBox.width() : 0;
    const int boxHeight = displayBox.isValid() ? displayBox.height() : 0;
    const int result = m_decode(localPath.constData(), boxWidth, boxHeight, maxPixels, rgb, message,
                                sizeof message);
    // The plugin answers with a plain number. Decoded with an empty matrix counts as a failure,
    // and so does a number outside the enum, because below only Refused is told apart.
    if (result == int(Result::Decoded) && !rgb->empty())
        return Result::Decoded;
    rgb->release();
    if (error)
        *error = QString::fromUtf8(message);
    return result == int(Result::Refused) ? Result::Refused : Result::Failed;
}
