#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

class QMimeData;

// How a photograph reaches the gradient page: which files it takes, and what it finds on the
// clipboard (files, image data, or HTML holding an embedded image). Web addresses are never
// fetched.
namespace GradientImageInput {

QStringList supportedSuffixes();
// By suffix, case-insensitive; folders never count.
bool isSupportedImageFile(const QString &path);
// The first local file among urls that is supported, empty for none.
QString firstSupportedLocalFile(const QList<QUrl> &urls);

// The source of the first image tag, as the case-insensitive expression
//   <img[^>]+src\s*=\s*["']([^"']+)["']
// would capture it, found in time linear in the text, so that megabytes of HTML without a
// closing ">" cannot stall the page. Empty when there is none.
QString htmlImageSource(const QString &html);

// The image of a "data:image/...;base64," source; null for anything else, web addresses
// included.
QImage decodeDataImage(const QString &source);

// The file a paste should load, by the first rule that applies: a supported local file among
// the URLs, image data, an embedded data: image in HTML. Empty when there is nothing usable.
QString pastedImagePath(const QMimeData *mime);

} // namespace GradientImageInput
