#pragma once

#include "templates/TemplateEngine.h"

#include <QList>

// The fixed list of designs with their colour roles; bodies are read separately from disk.
QList<TemplateInfo> builtInTemplates();
