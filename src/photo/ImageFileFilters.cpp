/*
 * Builds the filter strings of file dialogs, taking the open dialog's patterns from ImageCache's
 * suffix lists. The open filter is put together before it is translated, part by part, and the
 * parts are then joined with ";;".
 */
#include "photo/ImageFileFilters.h"

#include "photo/ImageCache.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

QString patterns(const QStringList &suffixes)
{
    // The suffixes png and jpg become "*.png *.jpg".
    QStringList list;
    for (const QString &suffix : suffixes)
        list.append(QStringLiteral("*.") + suffix);
    return list.join(QLatin1Char(' '));
}

QString translated(const char *context, const QString &text)
{
    // The finished text is itself the lookup key. translate returns it unchanged when the
    // catalogue has no such entry, so a changed suffix list shows in English until the catalogue
    // follows.
    return QCoreApplication::translate(context, text.toUtf8().constData());
}

QString imageFilesText()
{
    return QStringLiteral("Image Files (%1)").arg(patterns(ImageCache::supportedSuffixes()));
}

QString rawFilesText()
{
    return QStringLiteral("RAW Files (%1)").arg(patterns(ImageCache::rawSuffixList()));
}

} // namespace

namespace ImageFileFilters {

QString open(const char *context)
{
    return QStringList {translated(context, imageFilesText()), translated(context, rawFilesText()),
                        QCoreApplication::translate(context, "All Files (*)")}
        .join(QStringLiteral(";;"));
}

QString save(const char *context)
{
    return QCoreApplication::translate(
        context, "PNG Image (*.png);;JPEG Image (*.jpg *.jpeg);;All Files (*)");
}

} // namespace ImageFileFilters
