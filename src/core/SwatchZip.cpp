/*
 * Forwards packing and unpacking to two functions looked up by name in a plugin. The constructor
 * resolves both once, and each call checks the pair first, so a half-loaded plugin counts as
 * unavailable and the stored reason is handed out. Outputs are emptied before the call and again
 * on failure.
 */
#include "core/SwatchZip.h"

#include "core/PluginLoader.h"

#include <QtDebug>

SwatchZip::SwatchZip(const QStringList &directories)
{
    m_pack = reinterpret_cast<PackFunction>(
        PluginLoader::resolve(QString::fromLatin1(PluginName), PackSymbol, directories, &m_error));
    // Skipped after a failure, so a second lookup cannot replace the first reason in m_error.
    if (m_pack) {
        m_unpack = reinterpret_cast<UnpackFunction>(PluginLoader::resolve(
            QString::fromLatin1(PluginName), UnpackSymbol, directories, &m_error));
    }
    if (!m_pack || !m_unpack)
        qWarning("Zip archives unavailable: %s", qPrintable(m_error));
}

const SwatchZip &SwatchZip::instance()
{
    // Never deleted, so no destructor runs at exit while others may still use it.
    static const auto *zip = new SwatchZip(PluginLoader::searchDirectories());
    return *zip;
}

SwatchZip::Result SwatchZip::pack(const QByteArray &entryName, const QByteArray &content,
                                  QByteArray *archive, QString *detail) const
{
    archive->clear();
    if (!m_pack || !m_unpack) {
        *detail = m_error;
        return Result::Unavailable;
    }
    // Zeroed, so detail comes out empty when the plugin writes no message, as on success.
    char message[256] = {};
    const auto result = Result(m_pack(entryName, content, archive, message, sizeof message));
    *detail = QString::fromUtf8(message);
    if (result != Result::Done)
        archive->clear();
    return result;
}

SwatchZip::Result SwatchZip::unpack(const QByteArray &archive, const QByteArray &entryName,
                                    qint64 maxBytes, QByteArray *content, qint64 *declaredBytes,
                                    QString *detail) const
{
    content->clear();
    *declaredBytes = 0;
    if (!m_pack || !m_unpack) {
        *detail = m_error;
        return Result::Unavailable;
    }
    char message[256] = {};
    const auto result = Result(
        m_unpack(archive, entryName, maxBytes, content, declaredBytes, message, sizeof message));
    *detail = QString::fromUtf8(message);
    if (result != Result::Done)
        content->clear();
    return result;
}
