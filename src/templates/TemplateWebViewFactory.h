#pragma once

#include "templates/TemplateWebView.h"

#include <QtPlugin>

// The interface of the plugin that implements TemplateWebView.
class TemplateWebViewFactory
{
public:
    static constexpr const char *PluginName = "tinzel_webview";

    virtual ~TemplateWebViewFactory() = default;

    // A new view whose widget is a child of parent, with a private profile of its own that
    // writes nothing to disk. GUI thread only.
    virtual TemplateWebView *create(QWidget *parent, const TemplateWebView::Handlers &handlers) = 0;
};

#define TemplateWebViewFactory_iid "org.tinzel.TemplateWebViewFactory/2"
Q_DECLARE_INTERFACE(TemplateWebViewFactory, TemplateWebViewFactory_iid)
