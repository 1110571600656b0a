#pragma once

#include "templates/TemplatePreview.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QTimer>

#include <memory>

class QWidget;

// Draws a template document into a picture by the web engine, in a view of its own that is
// never shown on screen. The document is laid out at cssSize and drawn `scale` times larger,
// so text and edges are sharp at 2× and 3× rather than enlarged.
class DesignRenderer : public QObject
{
    Q_OBJECT
public:
    // factory defaults to the web-engine plugin.
    explicit DesignRenderer(TemplatePreview::ViewFactory factory = {}, QObject *parent = nullptr);
    ~DesignRenderer() override;

    // Starts drawing; finished() follows once, later, on this thread. A render still running is
    // abandoned.
    void render(const QString &html, QSize cssSize, int scale);

    // Fails the render when the document has not settled by then.
    static constexpr int TimeoutMs = 20000;

signals:
    // A null image and the reason on failure.
    void finished(const QImage &image, const QString &error);

private:
    void onLoaded(bool ok);
    void checkLayout();
    void poll();
    void finish(const QImage &image, const QString &error);

    TemplatePreview::ViewFactory m_factory;
    std::unique_ptr<QWidget> m_host;
    std::unique_ptr<TemplateWebView> m_view;
    QSize m_pixelSize;
    int m_scale = 1;
    int m_layoutFrame = -1; // the document's frame in which its layout was checked
    QTimer m_poll;
    QTimer m_deadline;
};
