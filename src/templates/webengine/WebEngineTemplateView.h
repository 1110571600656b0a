#pragma once

#include "templates/TemplateWebView.h"

#include <QPointer>

class QWebEngineProfile;
class QWebEngineView;

// TemplateWebView on a QWebEngineView with a private off-the-record profile, so that the
// request interceptor governs every request of the documents and nothing is written to disk.
class WebEngineTemplateView : public TemplateWebView
{
public:
    WebEngineTemplateView(QWidget *parent, const Handlers &handlers);
    ~WebEngineTemplateView() override;

    QWidget *widget() const override;
    void setHtml(const QString &html) override;
    void setPageBackground(const QColor &color) override;
    QColor pageBackground() const override;
    void setZoomFactor(qreal factor) override;
    void runJavaScript(const QString &script,
                       const std::function<void(const QVariant &)> &done) override;

private:
    QWebEngineProfile *m_profile = nullptr;
    QPointer<QWebEngineView> m_view;
};
