#pragma once

#include "templates/TemplateWebView.h"

class QWidget;

namespace TemplateViewPlugin {

// A view from the web-engine plugin, which is loaded the first time one is asked for. Null,
// with *error saying why, when the plugin cannot be loaded. GUI thread only.
TemplateWebView *createView(QWidget *parent, const TemplateWebView::Handlers &handlers,
                            QString *error);

// For a process on the offscreen platform, before its application object: Chromium there has
// no GPU process and shares the toolkit's OpenGL contexts.
void prepareOffscreenProcess();

} // namespace TemplateViewPlugin
