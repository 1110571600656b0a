// The baseline of the command line's start-up: a Qt Core program that parses its arguments
// and prints its version, as "tinzel --version" does.
#include <QCommandLineParser>
#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0"));
    QCommandLineParser parser;
    parser.addVersionOption();
    parser.process(app);
    return 0;
}
