#pragma once

#include "templates/TemplateWebViewFactory.h"

#include <QObject>

// The plugin's root object: makes the web-engine views of the template preview.
class WebEngineTemplatePlugin : public QObject, public TemplateWebViewFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TemplateWebViewFactory_iid)
    Q_INTERFACES(TemplateWebViewFactory)
public:
    TemplateWebView *create(QWidget *parent, const TemplateWebView::Handlers &handlers) override;
};
