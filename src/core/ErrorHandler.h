#pragma once

#include <QObject>
#include <QString>

// The program's channel for short status, warning and error messages.
// It keeps and shows nothing itself; the main window puts them in its status bar.
class ErrorHandler : public QObject
{
    Q_OBJECT
public:
    enum Severity { Info = 0, Warning = 1, Error = 2 };
    Q_ENUM(Severity)

    static ErrorHandler &instance();

    void report(ErrorHandler::Severity severity, const QString &message);

signals:
    void errorOccurred(ErrorHandler::Severity severity, const QString &message);

private:
    ErrorHandler();
};

Q_DECLARE_METATYPE(ErrorHandler::Severity)
