#pragma once

// Runs the built program (TINZEL_BINARY) as a child process for the command-line tests.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

struct TinzelRun
{
    int exitCode = -1; // -1: did not finish in time, -2: crashed
    QByteArray out;
    QString err;
};

inline TinzelRun finishedRun(QProcess &process)
{
    TinzelRun run;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    run.out = process.readAllStandardOutput();
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

inline TinzelRun tinzel(const QStringList &args, const QString &workingDir = QString())
{
    QProcess process;
    process.setWorkingDirectory(workingDir);
    process.start(QStringLiteral(TINZEL_BINARY), args);
    return finishedRun(process);
}
