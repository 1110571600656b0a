#include "templates/TemplatePreview.h"

#include "templates/DataOnlyRequestInterceptor.h"
#include "templates/TemplateEngine.h"

#include <QPainter>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <algorithm>

namespace {

// The texts end up inside single-quoted script strings.
QString scriptString(QString text)
{
    return text.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('\''), QLatin1String("\\'"));
}

} // namespace

TemplatePreview::TemplatePreview(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TemplatePreview"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_html = placeholderDocument(true);
}

TemplatePreview::~TemplatePreview()
{
    // The page must go before the profile it was created with.
    delete m_view;
    m_view = nullptr;
}

void TemplatePreview::createView()
{
    if (m_view)
        return;
    // A private off-the-record profile, so the interceptor governs every request of our
    // documents and nothing is written to disk.
    m_profile = new QWebEngineProfile(this);
    m_interceptor = new DataOnlyRequestInterceptor(m_profile);
    connect(m_interceptor, &DataOnlyRequestInterceptor::requestBlocked, this,
            &TemplatePreview::requestBlocked);
    m_profile->setUrlRequestInterceptor(m_interceptor);

    m_view = new QWebEngineView(m_profile, this);
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    m_view->page()->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, false);
    m_view->page()->setBackgroundColor(m_background);
    connect(m_view, &QWebEngineView::loadFinished, this, [this](bool ok) {
        m_loaded = ok;
        emit documentLoaded(ok);
    });
    m_layout->addWidget(m_view);
    loadCurrentDocument();
}

void TemplatePreview::setTemplateHtml(const QString &html, bool dark)
{
    m_loaded = false;
    m_background = dark ? QColor(17, 17, 17) : QColor(255, 255, 255);
    m_placeholder = html.isEmpty();
    m_html = m_placeholder ? placeholderDocument(dark) : html;
    if (m_view) {
        m_view->page()->setBackgroundColor(m_background);
        loadCurrentDocument();
    } else {
        update();
    }
}

void TemplatePreview::loadCurrentDocument()
{
    m_loaded = false;
    m_view->setHtml(m_html, QUrl());
}

void TemplatePreview::setPalette(const QList<QColor> &colors, const QStringList &names)
{
    setPaletteQuietly(colors, names);
    if (m_loaded)
        applyColors(colors);
}

void TemplatePreview::setPaletteQuietly(const QList<QColor> &colors, const QStringList &names)
{
    m_colors = colors;
    m_names = names;
}

void TemplatePreview::applyColors(const QList<QColor> &colors)
{
    QStringList css;
    for (const QColor &color : colors)
        css.append(TemplateEngine::colorToCss(color));
    applyCss(css);
}

void TemplatePreview::applyCss(const QStringList &cssColors)
{
    // Nothing to recolour in the placeholder, and a document still loading (or one that
    // failed) would lose or misplace the update.
    if (!m_view || !m_loaded || m_placeholder)
        return;
    m_view->page()->runJavaScript(recolorScript(cssColors));
}

QString TemplatePreview::placeholderDocument(bool dark)
{
    return QStringLiteral("<html><body style='background:%1;display:flex;align-items:center;"
                          "justify-content:center;height:100vh;margin:0;font-family:sans-serif;"
                          "color:%2;'><p>选择一个模板以预览</p></body></html>")
        .arg(dark ? QStringLiteral("#1a1a2e") : QStringLiteral("#f5f5f5"),
             dark ? QStringLiteral("#666") : QStringLiteral("#999"));
}

QString TemplatePreview::recolorScript(const QStringList &cssColors)
{
    QString script
        = QStringLiteral("(function(){var w=document.getElementById('tpl-wrap');if(!w)return;");
    const int count = std::min(int(cssColors.size()), int(TemplateEngine::RoleCount));
    for (int i = 0; i < count; ++i) {
        script += QStringLiteral("w.style.setProperty('--c%1','%2');")
                      .arg(i + 1)
                      .arg(scriptString(cssColors.at(i)));
    }
    script += QStringLiteral("})();");
    return script;
}

void TemplatePreview::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    // Stands in for the web view's own background until the view exists.
    if (m_view)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
}
