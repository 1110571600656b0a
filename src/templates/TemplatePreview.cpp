/*
 * Keeps the current document, page colour and palette, and mirrors them into a web view made on
 * demand. Documents enter through setTemplateHtml() and are loaded at once or held until
 * createView(); colours and the vision filter then travel as scripts run in the loaded document.
 * m_loaded marks the span between a successful load and the next document, and scripts are sent
 * only then. If the factory yields no view, a label takes its place.
 */
#include "templates/TemplatePreview.h"

#include "core/VisionSimulation.h"
#include "templates/TemplateEngine.h"
#include "templates/TemplateViewPlugin.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QtDebug>

#include <algorithm>

namespace {

// The texts end up inside single-quoted script strings.
QString scriptString(QString text)
{
    // Backslashes are doubled first; the other order would also double the ones added before
    // quotes. For example, a'b becomes a\'b.
    return text.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('\''), QLatin1String("\\'"));
}

} // namespace

TemplatePreview::TemplatePreview(QWidget *parent, ViewFactory factory)
    : QWidget(parent)
    , m_factory(factory ? std::move(factory) : ViewFactory(TemplateViewPlugin::createView))
{
    setObjectName(QStringLiteral("TemplatePreview"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_html = placeholderDocument(true);
    connect(&VisionSimulation::instance(), &VisionSimulation::changed, this,
            &TemplatePreview::applyVision);
}

TemplatePreview::~TemplatePreview()
{
    // Before the widget's children go: the view owns its widget and its profile.
    m_view.reset();
}

void TemplatePreview::createView()
{
    // A failed attempt is not repeated: the label it leaves blocks further calls just as an
    // existing view does.
    if (m_view || m_unavailable)
        return;
    TemplateWebView::Handlers handlers;
    handlers.loadFinished = [this](bool ok) {
        m_loaded = ok;
        // The filter lives inside the document, so a newly loaded one starts without it. It is
        // sent before listeners hear documentLoaded().
        if (ok)
            applyVision();
        emit documentLoaded(ok);
    };
    handlers.requestBlocked = [this](const QUrl &url) {
        emit requestBlocked(url);
    };
    QString error;
    m_view.reset(m_factory(this, handlers, &error));
    if (!m_view) {
        qWarning("No web view for the template preview: %s", qPrintable(error));
        showUnavailable();
        return;
    }
    m_view->setPageBackground(m_background);
    m_layout->addWidget(m_view->widget());
    loadCurrentDocument();
}

void TemplatePreview::showUnavailable()
{
    m_loaded = false;
    m_unavailable = new QLabel(this);
    m_unavailable->setObjectName(QStringLiteral("TemplatePreviewUnavailable"));
    m_unavailable->setAlignment(Qt::AlignCenter);
    m_unavailable->setWordWrap(true);
    m_unavailable->setMargin(24);
    // Readable on both page backgrounds.
    m_unavailable->setStyleSheet(QStringLiteral("color: #8a8a8a;"));
    m_layout->addWidget(m_unavailable);
    // Gives the label its text, which is set in one place so that a language change can set it
    // again.
    retranslateUi();
    update();
}

void TemplatePreview::retranslateUi()
{
    if (m_unavailable)
        m_unavailable->setText(tr("模板预览不可用：无法加载网页组件。"));
}

void TemplatePreview::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

void TemplatePreview::setTemplateHtml(const QString &html, bool dark)
{
    m_loaded = false;
    m_background = dark ? QColor(17, 17, 17) : QColor(255, 255, 255);
    // An empty document stands for no template: the placeholder is loaded instead and applyCss()
    // skips it.
    m_placeholder = html.isEmpty();
    m_html = m_placeholder ? placeholderDocument(dark) : html;
    if (m_view) {
        m_view->setPageBackground(m_background);
        loadCurrentDocument();
    } else {
        update();
    }
}

void TemplatePreview::loadCurrentDocument()
{
    m_loaded = false;
    m_view->setHtml(m_html);
}

// A palette given while a document is loading is only stored, since the load handler sends no
// colours.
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

// Shows colours without storing them, so paletteColors() still returns the last palette set.
// Position decides the variable: the first colour becomes --c1.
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
    m_view->runJavaScript(recolorScript(cssColors));
}

// Unlike applyCss(), this also runs on the placeholder, because the filter sits on the root
// element and needs no tpl-wrap.
void TemplatePreview::applyVision()
{
    if (!m_view || !m_loaded)
        return;
    const VisionSimulation &simulation = VisionSimulation::instance();
    m_view->runJavaScript(visionScript(simulation.vision(), simulation.severity()));
}

QString TemplatePreview::visionMatrixValues(Vision vision, double severity)
{
    const ColorScience::Matrix3 m = ColorScience::visionMatrix(vision, severity);
    QStringList values;
    // Each output row takes three colour factors, then 0 for alpha and 0 for the constant offset.
    // The matrix is read row by row, so row 1, column 2 is m[5].
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            values.append(QString::number(m[size_t(row * 3 + column)], 'g', 10));
        values << QStringLiteral("0") << QStringLiteral("0");
    }
    // The fourth row passes alpha through unchanged and brings the total to 20 numbers, four rows
    // of five.
    values << QStringLiteral("0 0 0 1 0");
    return values.join(QLatin1Char(' '));
}

QString TemplatePreview::visionScript(Vision vision, double severity)
{
    // The earlier SVG is removed first, so repeated changes do not pile up filters or leave two
    // elements with the same id.
    QString script = QStringLiteral(
        "(function(){var old=document.getElementById('tinzel-vision');if(old)old.remove();"
        "var root=document.documentElement;");
    // The negated comparison also sends a NaN severity down the path that clears the filter.
    if (vision == Vision::Normal || !(severity > 0.0))
        return script + QStringLiteral("root.style.removeProperty('filter');})();");
    // A zero-size SVG holding the filter; the root element then draws through it.
    script += QStringLiteral(
                  "var ns='http://www.w3.org/2000/svg';var svg=document.createElementNS(ns,'svg');"
                  "svg.id='tinzel-vision';svg.setAttribute('width','0');"
                  "svg.setAttribute('height','0');svg.style.position='absolute';"
                  "var f=document.createElementNS(ns,'filter');f.id='tinzel-vision-filter';"
                  "f.setAttribute('color-interpolation-filters','linearRGB');"
                  "var m=document.createElementNS(ns,'feColorMatrix');"
                  "m.setAttribute('type','matrix');m.setAttribute('values','%1');"
                  "f.appendChild(m);svg.appendChild(f);"
                  "(document.body||root).appendChild(svg);"
                  "root.style.setProperty('filter','url(#tinzel-vision-filter)');})();")
                  .arg(visionMatrixValues(vision, severity));
    return script;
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
    // Extra entries are dropped and missing ones leave their variables as they are: 18 texts set
    // --c1 to --c15, 5 texts set --c1 to --c5.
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
    // Also reached when the view could not be made, so the label has the page colour behind it.
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
}
