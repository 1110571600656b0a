#include "core/ErrorHandler.h"

#include <QMetaType>

ErrorHandler &ErrorHandler::instance()
{
    static ErrorHandler handler;
    return handler;
}

ErrorHandler::ErrorHandler()
{
    // Lets a report from a worker thread reach the status bar through a queued connection.
    qRegisterMetaType<ErrorHandler::Severity>("ErrorHandler::Severity");
}

void ErrorHandler::report(ErrorHandler::Severity severity, const QString &message)
{
    emit errorOccurred(severity, message);
}
