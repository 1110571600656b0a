#include "templates/DesignRenderer.h"

#include "templates/TemplateViewPlugin.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

constexpr int PollMs = 40;
// Below the design the view has a strip that shows which frame of the document it is drawn
// from: a frame is drawn whole, so the design above a marker of a frame later than the one in
// which its layout was complete is the finished design. The strip is cut off.
constexpr int StripCss = 4;
constexpr int MarkerBlue = 77;

const char kFrameCounter[] = R"HTML(<style>
html, body { align-items: flex-start !important; }
#tinzel-frame { position: fixed; left: 0; bottom: 0; width: 100%; height: 4px; z-index: 2147483647; }
</style>
<script>
var tinzelFrame = 0;
document.addEventListener('DOMContentLoaded', function() {
    var marker = document.createElement('div');
    marker.id = 'tinzel-frame';
    document.documentElement.appendChild(marker);
    function tick() {
        tinzelFrame = (tinzelFrame + 1) % 65536;
        marker.style.background = 'rgb(' + (tinzelFrame % 256) + ',' + Math.floor(tinzelFrame / 256) + ',77)';
        requestAnimationFrame(tick);
    }
    tick();
});
</script>
)HTML";

QString withFrameCounter(const QString &html)
{
    QString document = html;
    const qsizetype head = document.indexOf(QLatin1String("</head>"), 0, Qt::CaseInsensitive);
    document.insert(head < 0 ? 0 : head, QString::fromLatin1(kFrameCounter));
    return document;
}

// The frame number the strip shows, -1 when it shows none.
int markedFrame(const QImage &image, int y)
{
    if (y >= image.height())
        return -1;
    const QRgb marker = image.pixel(image.width() / 2, y);
    if (qBlue(marker) != MarkerBlue)
        return -1;
    return qRed(marker) + 256 * qGreen(marker);
}

} // namespace

DesignRenderer::DesignRenderer(TemplatePreview::ViewFactory factory, QObject *parent)
    : QObject(parent)
    , m_factory(factory ? std::move(factory)
                        : TemplatePreview::ViewFactory(TemplateViewPlugin::createView))
{
    m_poll.setInterval(PollMs);
    connect(&m_poll, &QTimer::timeout, this, &DesignRenderer::poll);
    m_deadline.setSingleShot(true);
    m_deadline.setInterval(TimeoutMs);
    connect(&m_deadline, &QTimer::timeout, this,
            [this] { finish(QImage(), tr("设计未能在规定时间内绘制完成。")); });
}

DesignRenderer::~DesignRenderer()
{
    // The view owns its widget, a child of the host.
    m_view.reset();
}

void DesignRenderer::render(const QString &html, QSize cssSize, int scale)
{
    m_poll.stop();
    m_view.reset();
    m_host.reset();
    m_layoutFrame = -1;
    m_scale = std::clamp(scale, 1, 3);
    m_pixelSize = cssSize * m_scale;

    // Laid out as a window of its own that the window system never maps.
    m_host = std::make_unique<QWidget>();
    m_host->setAttribute(Qt::WA_DontShowOnScreen);
    const QSize viewSize(m_pixelSize.width(), m_pixelSize.height() + StripCss * m_scale);
    m_host->resize(viewSize);
    TemplateWebView::Handlers handlers;
    handlers.loadFinished = [this](bool ok) {
        onLoaded(ok);
    };
    QString error;
    m_view.reset(m_factory(m_host.get(), handlers, &error));
    if (!m_view) {
        m_host.reset();
        const QString reason = error;
        // Always later, as promised.
        QMetaObject::invokeMethod(
            this, [this, reason] { finish(QImage(), tr("无法加载网页组件：%1").arg(reason)); },
            Qt::QueuedConnection);
        return;
    }
    m_view->widget()->setGeometry(QRect(QPoint(0, 0), viewSize));
    m_view->setZoomFactor(m_scale);
    m_view->setHtml(withFrameCounter(html));
    m_host->show();
    m_deadline.start();
}

void DesignRenderer::onLoaded(bool ok)
{
    if (!ok) {
        finish(QImage(), tr("设计文档无法加载。"));
        return;
    }
    // A new document may start at the default zoom.
    m_view->setZoomFactor(m_scale);
    checkLayout();
}

void DesignRenderer::checkLayout()
{
    // The design is fitted to the window by the document's own script, which finds no window
    // while the view is still being laid out; fitted again here, it must fill the window.
    static const QString script = QStringLiteral(
        "(function() {"
        "  if (typeof fitTemplate === 'function') fitTemplate();"
        "  var wrap = document.getElementById('tpl-wrap');"
        "  var box = wrap ? wrap.getBoundingClientRect()"
        "                 : {width: window.innerWidth, height: window.innerHeight};"
        "  return [window.innerWidth, window.innerHeight, box.width, box.height, tinzelFrame];"
        "})()");
    const QSize expected = m_pixelSize / m_scale;
    m_view->runJavaScript(script, [this, expected](const QVariant &result) {
        const QVariantList sizes = result.toList();
        const auto near = [&sizes](int index, int value) {
            return sizes.size() == 5 && std::abs(sizes.at(index).toDouble() - value) < 1.0;
        };
        if (!m_deadline.isActive())
            return;
        if (near(0, expected.width()) && near(1, expected.height() + StripCss)
            && near(2, expected.width()) && near(3, expected.height())) {
            m_layoutFrame = sizes.at(4).toInt();
            m_poll.start();
            return;
        }
        QTimer::singleShot(PollMs, this, [this] {
            if (m_view && m_deadline.isActive())
                checkLayout();
        });
    });
}

void DesignRenderer::poll()
{
    if (!m_view || m_layoutFrame < 0)
        return;
    const QImage image = m_view->widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (image.width() != m_pixelSize.width())
        return;
    const int frame = markedFrame(image, m_pixelSize.height() + StripCss * m_scale / 2);
    // Two frames on, allowing for the counter starting again at 0.
    const int since = (frame - m_layoutFrame + 65536) % 65536;
    if (frame < 0 || since < 2 || since > 30000)
        return;
    QImage design = image.copy(QRect(QPoint(0, 0), m_pixelSize));
    design.setDevicePixelRatio(1.0);
    finish(design, QString());
}

void DesignRenderer::finish(const QImage &image, const QString &error)
{
    m_poll.stop();
    m_deadline.stop();
    // The engine may be inside a call into the view now; it goes once control is back in the
    // event loop, unless another render has begun by then.
    QTimer::singleShot(0, this, [this] {
        if (!m_deadline.isActive()) {
            m_view.reset();
            m_host.reset();
        }
    });
    emit finished(image, error);
}
