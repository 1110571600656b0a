#pragma once

#include <QStringList>

class QCommandLineParser;

// Tinzel without its window: "tinzel extract" prints or writes each photo's palette, "tinzel
// export" writes photos with their colour bar as the photo page does, "tinzel template" a design
// with a palette put on it. They use the window's own engines, process the files in parallel and
// report in the order given. Exit codes: 0 all done, 1 some files failed (named on stderr), 2 bad
// usage.
class CommandLine
{
public:
    enum ExitCode { Success = 0, SomeFailed = 1, BadUsage = 2 };

    // True when the arguments ask for a command (or help, or the version) rather than the window.
    // Options of the toolkit itself ("-platform xcb") still start the window.
    static bool wanted(int argc, char **argv);

    // Creates the application object it needs (widgets only for "template", whose web engine
    // draws offscreen) and runs the command.
    static int run(int argc, char **argv);

    // A command's --help text from its parser, under "Usage: tinzel COMMAND".
    static QString helpText(const QCommandLineParser &parser, const QString &command);
    // The stderr text for bad usage: the message, then where to find help (the command's, or
    // the program's when command is empty).
    static QString usageText(const QString &command, const QString &message);
};
