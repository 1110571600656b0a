#include "gradient/GradientImageInput.h"

#include "photo/ImageCache.h"
#include "photo/TemporaryPng.h"

#include <QByteArray>
#include <QFileInfo>
#include <QMimeData>

namespace GradientImageInput {

QStringList supportedSuffixes()
{
    // The photo page's list: a photo one page takes, the other takes too.
    return ImageCache::supportedSuffixes();
}

bool isSupportedImageFile(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || info.isDir())
        return false;
    return supportedSuffixes().contains(info.suffix().toLower());
}

QString firstSupportedLocalFile(const QList<QUrl> &urls)
{
    for (const QUrl &url : urls) {
        if (url.isLocalFile() && isSupportedImageFile(url.toLocalFile()))
            return url.toLocalFile();
    }
    return {};
}

namespace {

bool isSpace(QChar c)
{
    // \s of the expression without Unicode properties: ASCII white space only.
    const char16_t u = c.unicode();
    return u == ' ' || u == '\t' || u == '\n' || u == '\r' || u == '\f' || u == '\v';
}

bool isQuote(QChar c)
{
    return c == u'"' || c == u'\'';
}

// \s*=\s*["']([^"']+)["'] from `from`; the capture on success.
bool attributeValue(const QString &text, qsizetype from, QString *value)
{
    const qsizetype n = text.size();
    qsizetype i = from;
    while (i < n && isSpace(text.at(i)))
        ++i;
    if (i >= n || text.at(i) != u'=')
        return false;
    ++i;
    while (i < n && isSpace(text.at(i)))
        ++i;
    if (i >= n || !isQuote(text.at(i)))
        return false;
    const qsizetype start = ++i;
    while (i < n && !isQuote(text.at(i)))
        ++i;
    if (i >= n || i == start)
        return false;
    *value = text.mid(start, i - start);
    return true;
}

} // namespace

QString htmlImageSource(const QString &html)
{
    const qsizetype n = html.size();
    qsizetype pos = 0;
    while (pos < n) {
        const qsizetype tag = html.indexOf(QLatin1String("<img"), pos, Qt::CaseInsensitive);
        if (tag < 0)
            return {};
        // [^>]+ cannot pass the next '>', so everything before "src" lies in this span. A later
        // "<img" inside the same span sees a subset of the same candidates, so only the first
        // start of each span needs trying: that keeps the whole search linear.
        qsizetype end = html.indexOf(u'>', tag + 4);
        if (end < 0)
            end = n;
        // Greedy [^>]+ tries the last "src" first; it needs at least one character before it.
        for (qsizetype q = end - 3; q >= tag + 5; --q) {
            if (html.at(q).toLower() != u's' || html.at(q + 1).toLower() != u'r'
                || html.at(q + 2).toLower() != u'c')
                continue;
            QString value;
            if (attributeValue(html, q + 3, &value))
                return value;
        }
        pos = end;
    }
    return {};
}

QImage decodeDataImage(const QString &source)
{
    if (!source.startsWith(QLatin1String("data:image/"), Qt::CaseInsensitive))
        return {};
    const qsizetype comma = source.indexOf(u',');
    if (comma < 0)
        return {};
    const QByteArray bytes = QByteArray::fromBase64(source.mid(comma + 1).toLatin1());
    return QImage::fromData(bytes);
}

QString pastedImagePath(const QMimeData *mime)
{
    if (!mime)
        return {};
    if (mime->hasUrls()) {
        const QString path = firstSupportedLocalFile(mime->urls());
        if (!path.isEmpty())
            return path;
    }
    if (mime->hasImage()) {
        const QImage image = qvariant_cast<QImage>(mime->imageData());
        if (!image.isNull()) {
            const QString path = TemporaryPng::write(image);
            if (!path.isEmpty())
                return path;
        }
    }
    if (mime->hasHtml()) {
        const QImage image = decodeDataImage(htmlImageSource(mime->html()));
        if (!image.isNull())
            return TemporaryPng::write(image);
    }
    return {};
}

} // namespace GradientImageInput
