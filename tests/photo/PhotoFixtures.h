#pragma once

// Pictures and thread-pool control shared by the photo tests.

#include <QColor>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QSemaphore>
#include <QString>
#include <QThreadPool>

// A photo-like picture with many colours, so that palettes of different counts differ.
inline QString writeBusyPhoto(const QDir &dir, const QString &name, int seed)
{
    QImage image(240, 160, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 240, 160);
    sky.setColorAt(0, QColor::fromHsv((seed * 70) % 360, 160, 230));
    sky.setColorAt(1, QColor::fromHsv((seed * 70 + 150) % 360, 200, 90));
    painter.fillRect(image.rect(), sky);
    for (int i = 0; i < 6; ++i)
        painter.fillRect(20 + i * 35, 40 + (i * 17) % 60, 30, 50,
                         QColor::fromHsv((seed * 40 + i * 55) % 360, 220, 60 + i * 30));
    painter.end();
    const QString path = dir.filePath(name);
    return image.save(path) ? path : QString();
}

// Keeps every thread of the global pool busy while it lives, so that work queued there (a
// batch export) waits until the test has done what must happen first.
class GlobalPoolGate
{
public:
    GlobalPoolGate()
        : m_threads(QThreadPool::globalInstance()->maxThreadCount())
    {
        for (int i = 0; i < m_threads; ++i)
            QThreadPool::globalInstance()->start([this] {
                m_started.release();
                m_release.acquire();
            });
        m_started.acquire(m_threads);
    }
    ~GlobalPoolGate() { open(); }
    GlobalPoolGate(const GlobalPoolGate &) = delete;
    GlobalPoolGate &operator=(const GlobalPoolGate &) = delete;

    void open()
    {
        m_release.release(m_threads);
        m_threads = 0;
    }

private:
    int m_threads;
    QSemaphore m_started;
    QSemaphore m_release;
};
