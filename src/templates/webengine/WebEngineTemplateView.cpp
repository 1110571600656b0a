/*
 * Implements the template view with a web-engine widget on a profile of its own. The constructor
 * installs the request filter before the widget exists, so no document can load ahead of it, and
 * then connects the handlers. The other methods forward to the widget or its page while there is
 * one.
 */
#include "WebEngineTemplateView.h"

#include "DataOnlyRequestInterceptor.h"

#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

WebEngineTemplateView::WebEngineTemplateView(QWidget *parent, const Handlers &handlers)
    : m_profile(new QWebEngineProfile)
{
    // A child of the profile, so it is deleted along with it.
    auto *interceptor = new DataOnlyRequestInterceptor(m_profile);
    m_profile->setUrlRequestInterceptor(interceptor);
    // Handlers are optional, and an empty function must not be connected because calling it would
    // throw.
    if (handlers.requestBlocked)
        QObject::connect(interceptor, &DataOnlyRequestInterceptor::requestBlocked, interceptor,
                         handlers.requestBlocked);

    m_view = new QWebEngineView(m_profile, parent);
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    m_view->page()->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, false);
    if (handlers.loadFinished)
        QObject::connect(m_view, &QWebEngineView::loadFinished, m_view, handlers.loadFinished);
}

WebEngineTemplateView::~WebEngineTemplateView()
{
    // The page must go before the profile it was created with.
    delete m_view;
    delete m_profile;
}

QWidget *WebEngineTemplateView::widget() const
{
    return m_view;
}

void WebEngineTemplateView::setHtml(const QString &html)
{
    if (m_view)
        m_view->setHtml(html, QUrl());
}

void WebEngineTemplateView::setPageBackground(const QColor &color)
{
    if (m_view)
        m_view->page()->setBackgroundColor(color);
}

QColor WebEngineTemplateView::pageBackground() const
{
    // An invalid colour is returned when there is no view.
    return m_view ? m_view->page()->backgroundColor() : QColor();
}

void WebEngineTemplateView::setZoomFactor(qreal factor)
{
    if (m_view)
        m_view->setZoomFactor(factor);
}

void WebEngineTemplateView::runJavaScript(const QString &script,
                                          const std::function<void(const QVariant &)> &done)
{
    if (!m_view)
        return;
    // An empty callback is not passed on; the script then runs without reporting a result.
    if (done)
        m_view->page()->runJavaScript(script, done);
    else
        m_view->page()->runJavaScript(script);
}
