#pragma once

#include <QColor>
#include <QObject>
#include <QString>

// The main window's way into the photo palettes: it routes each colour-panel edit, reset and
// reset-all of a photo colour through here to ColorDataStore, whose change signal then brings
// the photo page up to date.
class ColorAdjuster : public QObject
{
    Q_OBJECT
public:
    static ColorAdjuster &instance();

    void setColor(const QString &imagePath, int index, const QColor &color);
    void resetColor(const QString &imagePath, int index);
    void resetAllColors(const QString &imagePath);

private:
    ColorAdjuster() = default;
};
