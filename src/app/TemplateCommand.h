#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// "tinzel template": a design with a palette put on it, as the template page's "Apply to
// template" does, written as a PNG (drawn offscreen by the web engine), an HTML page or CSS
// custom properties, chosen by the output's suffix. "--list" prints the designs.
namespace TemplateCommand {

struct Outcome
{
    int exitCode = 0;
    QByteArray out; // for the standard output
    QString err; // for the standard error, each line ending in a newline
};

// args holds the program name followed by the command's own arguments. Needs a QApplication on
// a platform the web engine can draw on (offscreen will do), made after
// TemplateViewPlugin::prepareOffscreenProcess().
Outcome run(const QStringList &args);

} // namespace TemplateCommand
