#pragma once

#include "app/ColorCommands.h"

#include <QStringList>

// "tinzel template": a design with a palette put on it, as the template page's "Apply to
// template" does, written as a PNG (drawn offscreen by the web engine), an HTML page or CSS
// custom properties, chosen by the output's suffix. "--list" prints the designs.
namespace TemplateCommand {

// It answers as the colour commands do, leaving the streams to the caller.
using Outcome = ColorCommands::Outcome;

// args holds the program name followed by the command's own arguments. Needs a QApplication on
// a platform the web engine can draw on (offscreen will do), made after
// TemplateViewPlugin::prepareOffscreenProcess().
Outcome run(const QStringList &args);

} // namespace TemplateCommand
