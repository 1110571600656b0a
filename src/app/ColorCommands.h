#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The colour commands of "tinzel": convert (a colour in every notation), contrast (WCAG ratio
// and verdicts), simulate (colour-vision deficiencies, of colours or of an image) and scale (a
// 50-950 shade scale). They answer with what to print and the exit code, and leave the streams
// to the caller. Exit codes as CommandLine's: 2 for bad usage, which includes a colour that
// does not parse; 1 for an image that cannot be read or written.
namespace ColorCommands {

struct Outcome
{
    int exitCode = 0;
    QByteArray out; // for the standard output
    QString err; // for the standard error, each line ending in a newline
};

// The command words, in the order the overview lists them.
const QStringList &names();

// Runs command on args, which hold the program name followed by the command's own arguments.
Outcome run(const QString &command, const QStringList &args);

} // namespace ColorCommands
