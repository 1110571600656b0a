#pragma once

#include <QColor>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>

class QWidget;

// A web view that shows template documents, as TemplatePreview needs it. The implementation
// on the web engine lives in a plugin (TemplateWebViewFactory), so that the engine is loaded
// only when the first template is shown.
class TemplateWebView
{
public:
    // Called on the GUI thread: a document finished loading (ok is false when it failed), and
    // a request of the document was refused because it would have left the document.
    struct Handlers
    {
        std::function<void(bool ok)> loadFinished;
        std::function<void(const QUrl &url)> requestBlocked;
    };

    virtual ~TemplateWebView() = default;

    // The view's widget, a child of the parent it was created with. Deleting this object
    // deletes the widget.
    virtual QWidget *widget() const = 0;

    // Shows html as a document of its own; every request it makes that is not a data URL is
    // blocked.
    virtual void setHtml(const QString &html) = 0;

    // What shows where the document does not paint.
    virtual void setPageBackground(const QColor &color) = 0;
    virtual QColor pageBackground() const = 0;

    // Draws the document this many times larger: the layout keeps its size in CSS pixels and
    // the widget must be this many times larger to show all of it.
    virtual void setZoomFactor(qreal factor) = 0;

    // Runs script in the current document; done, if given, receives its result later on the
    // GUI thread, unless the view is gone by then.
    virtual void runJavaScript(const QString &script,
                               const std::function<void(const QVariant &)> &done = {})
        = 0;
};
