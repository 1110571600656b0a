#pragma once

#include "core/ColorScience.h"

#include <QCache>
#include <QColor>
#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QString>

// The colour vision the window draws for: typical, or simulating a deficiency so that a
// designer sees a palette as colour-blind readers do. Display only: widgets pass the colours
// and images they paint through apply, while stored colours, fields, copies and files keep the
// true ones. Not persisted; every start shows typical vision.
class VisionSimulation : public QObject
{
    Q_OBJECT
public:
    // The severities the window offers for the three anomalous trichromacies; achromatopsia is
    // always full.
    static constexpr double Severities[3] = {1.0, 0.6, 0.3};

    static VisionSimulation &instance();

    Vision vision() const { return m_vision; }
    double severity() const { return m_severity; }
    // Whether painting differs from the true colours at all; false while suspended.
    bool isActive() const
    {
        return m_suspensions == 0 && m_vision != Vision::Normal && m_severity > 0.0;
    }

    // While one lives, painting shows the true colours; the mode itself stays as it was.
    // Emits changed as it starts and as it ends, so that widgets styled on that signal follow.
    // Meant to render the window's true colours off screen (QWidget::grab) between two turns
    // of the event loop: what is on the screen never changes.
    class Suspension
    {
    public:
        Suspension();
        ~Suspension();
        Suspension(const Suspension &) = delete;
        Suspension &operator=(const Suspension &) = delete;
    };

    // Severity is clamped to 0-1; Normal and Achroma ignore it (full). Emits changed when the
    // mode changes.
    void set(Vision vision, double severity = 1.0);

    QColor apply(const QColor &color) const;
    // The image as simulated, alpha kept; image itself when nothing is simulated. Images other
    // than 8-bit RGB/ARGB are converted first.
    QImage apply(const QImage &image) const;

    // As apply, but remembered per source image and mode, for widgets that paint the same
    // image on every repaint: switching modes back and forth then costs nothing. GUI thread only.
    QImage shown(const QImage &image) const;
    QPixmap shown(const QPixmap &pixmap) const;

    // A key that differs for every mode, for caches of simulated images.
    QString modeKey() const;
    // "Simulating deuteranopia (60 %)"; empty for typical vision.
    QString bannerText() const;
    // The deficiency's name: "Protanopia", ...; "Normal vision" for Normal.
    static QString visionName(Vision vision);

signals:
    void changed();

private:
    VisionSimulation() = default;

    Vision m_vision = Vision::Normal;
    double m_severity = 1.0;
    int m_suspensions = 0;
    // Cost in KiB; enough for the photo page's thumbnails and a few screen-sized images in
    // every mode.
    mutable QCache<QString, QImage> m_images {96 * 1024};
    mutable QCache<QString, QPixmap> m_pixmaps {256 * 1024};
};
