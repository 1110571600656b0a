/*
 * Turns clipboard or drop data into local file paths, trying the named files first and a temporary
 * PNG of the image second; paste fills either paths or problem.
 */
#include "photo/PhotoInput.h"

#include "photo/PhotoColorModule.h" // the texts are the page's, in its catalogue context
#include "photo/TemporaryPng.h"

#include <QImage>
#include <QMimeData>
#include <QUrl>

namespace PhotoInput {

QStringList localFiles(const QMimeData *mime)
{
    QStringList paths;
    if (!mime || !mime->hasUrls())
        return paths;
    for (const QUrl &url : mime->urls()) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    return paths;
}

Pasted paste(const QMimeData *mime)
{
    const QStringList paths = localFiles(mime);
    // Returning here leaves image data unread, so a copied file that also carries a picture is
    // used from its own path.
    if (!paths.isEmpty())
        return {paths, {}};
    if (mime && mime->hasImage()) {
        const QImage image = qvariant_cast<QImage>(mime->imageData());
        if (image.isNull())
            return {{}, PhotoColorModule::tr("剪贴板中没有有效图片")};
        const QString path = TemporaryPng::write(image);
        if (!path.isEmpty())
            return {{path}, {}};
    }
    return {{}, PhotoColorModule::tr("剪贴板中没有图片")};
}

} // namespace PhotoInput
