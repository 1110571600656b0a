#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>

// The one-file zip archives Procreate keeps swatches in. libzip lives in a plugin loaded on
// first use, so that start-up does not load it and the libraries it pulls in.
class SwatchZip
{
public:
    enum class Result { Done, NotAnArchive, MissingEntry, TooLarge, Unavailable };

    // Kept for the life of the process, as its plugin.
    static const SwatchZip &instance();

    // Empty when the plugin is loaded; why not otherwise.
    QString unavailableReason() const { return m_pack && m_unpack ? QString() : m_error; }

    // `content` deflated into an archive as its only entry, `entryName`.
    Result pack(const QByteArray &entryName, const QByteArray &content, QByteArray *archive,
                QString *detail) const;
    // The bytes of entry `entryName`. An entry that declares more than maxBytes is refused
    // before anything is inflated, with the declared size in *declaredBytes.
    Result unpack(const QByteArray &archive, const QByteArray &entryName, qint64 maxBytes,
                  QByteArray *content, qint64 *declaredBytes, QString *detail) const;

    // The plugin's entry points; the suffix is the version of their signatures.
    static constexpr const char *PluginName = "tinzel_zip";
    static constexpr const char *PackSymbol = "tinzel_zip_pack_v1";
    static constexpr const char *UnpackSymbol = "tinzel_zip_unpack_v1";
    using PackFunction = int (*)(const QByteArray &entryName, const QByteArray &content,
                                 QByteArray *archive, char *detail, std::size_t detailCapacity);
    using UnpackFunction = int (*)(const QByteArray &archive, const QByteArray &entryName,
                                   qint64 maxBytes, QByteArray *content, qint64 *declaredBytes,
                                   char *detail, std::size_t detailCapacity);

private:
    explicit SwatchZip(const QStringList &directories);

    PackFunction m_pack = nullptr;
    UnpackFunction m_unpack = nullptr;
    QString m_error;
};
