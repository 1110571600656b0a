/*
 * Hands out web views through a factory taken from a plugin. The first createView() call prepares
 * the OpenGL context, loads the plugin and keeps the outcome for the process; later calls reuse
 * it. prepareOffscreenProcess() is separate and has to run before the application object exists.
 */
#include "templates/TemplateViewPlugin.h"

#include "core/PluginLoader.h"
#include "templates/SharedGlContext.h"
#include "templates/TemplateWebViewFactory.h"

#include <QCoreApplication>
#include <QtDebug>

TemplateWebView *TemplateViewPlugin::createView(QWidget *parent,
                                                const TemplateWebView::Handlers &handlers,
                                                QString *error)
{
    struct Plugin
    {
        TemplateWebViewFactory *factory = nullptr;
        QString error;
    };
    // A failure is kept as well: later calls return null with the same text and do not retry.
    static const Plugin plugin = [] {
        // Before the engine loads, which looks for the context as if made at start-up.
        SharedGlContext::ensure();
        Plugin loaded;
        const QString name = QString::fromLatin1(TemplateWebViewFactory::PluginName);
        if (QObject *instance = PluginLoader::pluginInstance(
                name, PluginLoader::searchDirectories(), &loaded.error)) {
            // The cast goes by interface id, so a plugin declaring another id gives null here.
            loaded.factory = qobject_cast<TemplateWebViewFactory *>(instance);
            if (!loaded.factory)
                loaded.error = QStringLiteral("%1 is not a template view plugin").arg(name);
        }
        if (!loaded.factory)
            qWarning("Template preview unavailable: %s", qPrintable(loaded.error));
        return loaded;
    }();
    if (!plugin.factory) {
        if (error)
            *error = plugin.error;
        return nullptr;
    }
    return plugin.factory->create(parent, handlers);
}

void TemplateViewPlugin::prepareOffscreenProcess()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Flags already set in the environment are left alone.
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
}
