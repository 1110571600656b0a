/*
 * Blocks each request that DataOnlyRequests does not allow, then reports its URL through a signal.
 */
#include "DataOnlyRequestInterceptor.h"

#include "templates/DataOnlyRequests.h"

#include <QWebEngineUrlRequestInfo>

void DataOnlyRequestInterceptor::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    if (DataOnlyRequests::isAllowed(info.requestUrl()))
        return;
    info.block(true);
    emit requestBlocked(info.requestUrl());
}
