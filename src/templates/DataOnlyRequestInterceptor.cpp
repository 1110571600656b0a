/*
 * Blocks each request whose URL scheme is not data, compared without regard to case, and reports
 * its URL through requestBlocked().
 */
#include "templates/DataOnlyRequestInterceptor.h"

#include <QWebEngineUrlRequestInfo>

bool DataOnlyRequestInterceptor::isAllowed(const QUrl &url)
{
    return url.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) == 0;
}

void DataOnlyRequestInterceptor::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    if (isAllowed(info.requestUrl()))
        return;
    info.block(true);
    emit requestBlocked(info.requestUrl());
}
