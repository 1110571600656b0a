/*
 * Holds one simulation mode for the whole window and turns true colours and pictures into what
 * that mode shows. The work is done by ColorScience; apply prepares pixels for it, and shown puts
 * a cache in front of apply, keyed by picture and mode. Everything asks isActive first, so typical
 * vision or a living Suspension hands the input back unchanged.
 */
#include "core/VisionSimulation.h"

#include "core/ColorScienceImage.h"

#include <QCoreApplication>
#include <QSysInfo>

#include <algorithm>
#include <cmath>

VisionSimulation &VisionSimulation::instance()
{
    static VisionSimulation simulation;
    return simulation;
}

void VisionSimulation::set(Vision vision, double severity)
{
    // NaN and infinities count as full severity. A stored NaN would never compare equal below, so
    // repeating the same mode would emit changed again.
    double s = std::isfinite(severity) ? std::clamp(severity, 0.0, 1.0) : 1.0;
    if (vision == Vision::Normal || vision == Vision::Achroma)
        s = 1.0;
    if (vision == m_vision && s == m_severity)
        return;
    m_vision = vision;
    m_severity = s;
    emit changed();
}

VisionSimulation::Suspension::Suspension()
{
    VisionSimulation &simulation = instance();
    // Read before the count goes up, since isActive is false from then on. A nested suspension
    // therefore emits nothing.
    const bool wasActive = simulation.isActive();
    ++simulation.m_suspensions;
    if (wasActive)
        emit simulation.changed();
}

VisionSimulation::Suspension::~Suspension()
{
    VisionSimulation &simulation = instance();
    --simulation.m_suspensions;
    // Still inactive while another suspension lives, so only the last to end emits.
    if (simulation.isActive())
        emit simulation.changed();
}

QColor VisionSimulation::apply(const QColor &color) const
{
    if (!isActive() || !color.isValid())
        return color;
    QColor seen = ColorScience::simulate(color, m_vision, m_severity);
    seen.setAlpha(color.alpha());
    return seen;
}

QImage VisionSimulation::apply(const QImage &image) const
{
    if (!isActive() || image.isNull())
        return image;
    // ARGB32 is B, G, R, A in memory on little-endian machines: OpenCV's BGRA. Not
    // premultiplied, so that translucent pixels keep their true colour values.
    const bool little = QSysInfo::ByteOrder == QSysInfo::LittleEndian;
    QImage work = image.convertToFormat(
        little ? (image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32)
               : QImage::Format_RGBA8888);
    if (!little)
        work = work.rgbSwapped();
    // The matrix borrows the image's memory with its row stride, so simulateImage writes straight
    // into work. Calling bits detaches work first, so the caller's image stays as it was even when
    // the conversion shared its data.
    cv::Mat pixels(work.height(), work.width(), CV_8UC4, work.bits(), size_t(work.bytesPerLine()));
    ColorScience::simulateImage(pixels, m_vision, m_severity);
    return little ? work : work.rgbSwapped();
}

namespace {

// The simulated copy of source in the current mode, made once by simulate.
template<typename Picture, typename Simulate>
Picture cachedCopy(QCache<QString, Picture> &cache, const Picture &source, const QString &mode,
                   Simulate simulate)
{
    // cacheKey changes when the picture is altered, so an edited picture misses the old copy.
    const QString key = QString::number(source.cacheKey()) + QLatin1Char('/') + mode;
    if (const Picture *cached = cache.object(key))
        return *cached;
    const Picture seen = simulate(source);
    // 1920 x 1080 at 32 bits is 8294400 bytes, a cost of 8100; a tiny picture still costs 1.
    const qint64 bytes = qint64(seen.width()) * seen.height() * seen.depth() / 8;
    // The cache deletes a picture at once when it costs more than the whole limit, so seen is
    // returned, not the cached pointer.
    cache.insert(key, new Picture(seen), std::max(1, int(bytes / 1024)));
    return seen;
}

} // namespace

QImage VisionSimulation::shown(const QImage &image) const
{
    if (!isActive() || image.isNull())
        return image;
    return cachedCopy(m_images, image, modeKey(), [this](const QImage &i) { return apply(i); });
}

QPixmap VisionSimulation::shown(const QPixmap &pixmap) const
{
    if (!isActive() || pixmap.isNull())
        return pixmap;
    return cachedCopy(m_pixmaps, pixmap, modeKey(), [this](const QPixmap &p) {
        QPixmap seen = QPixmap::fromImage(apply(p.toImage()));
        seen.setDevicePixelRatio(p.devicePixelRatio());
        return seen;
    });
}

QString VisionSimulation::modeKey() const
{
    if (!isActive())
        return QStringLiteral("normal");
    // Seventeen significant digits tell any two doubles apart.
    return QStringLiteral("%1:%2").arg(int(m_vision)).arg(m_severity, 0, 'g', 17);
}

QString VisionSimulation::bannerText() const
{
    if (!isActive())
        return {};
    // Whole sentences per deficiency, so that each language can inflect the name.
    QString text;
    switch (m_vision) {
    case Vision::Protan:
        text = tr("正在模拟红色盲（%1 %）");
        break;
    case Vision::Deutan:
        text = tr("正在模拟绿色盲（%1 %）");
        break;
    case Vision::Tritan:
        text = tr("正在模拟蓝色盲（%1 %）");
        break;
    case Vision::Achroma:
    // Not reached, as isActive is false for Normal.
    case Vision::Normal:
        text = tr("正在模拟全色盲（%1 %）");
        break;
    }
    // Rounded, because 0.29 * 100.0 falls just below 29 and a cast would give 28.
    return text.arg(int(std::lround(m_severity * 100.0)));
}

QString VisionSimulation::visionName(Vision vision)
{
    switch (vision) {
    case Vision::Protan:
        return tr("红色盲");
    case Vision::Deutan:
        return tr("绿色盲");
    case Vision::Tritan:
        return tr("蓝色盲");
    case Vision::Achroma:
        return tr("全色盲");
    case Vision::Normal:
        break;
    }
    return tr("正常色觉");
}
