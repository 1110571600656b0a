#pragma once

#include <QLatin1String>
#include <QUrl>

// The rule that keeps template documents off the network and the disk: a document may only
// request what it carries inline, as data URLs.
namespace DataOnlyRequests {

inline bool isAllowed(const QUrl &url)
{
    return url.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) == 0;
}

} // namespace DataOnlyRequests
