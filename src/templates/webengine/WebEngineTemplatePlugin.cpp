/*
 * Creates a new web-engine view per call; the caller owns the returned object.
 */
#include "WebEngineTemplatePlugin.h"

#include "WebEngineTemplateView.h"

TemplateWebView *WebEngineTemplatePlugin::create(QWidget *parent,
                                                 const TemplateWebView::Handlers &handlers)
{
    return new WebEngineTemplateView(parent, handlers);
}
