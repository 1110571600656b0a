#pragma once

#include <QColor>
#include <QObject>
#include <QString>

// The colour panel's way into the photo palettes: forwards each edit to ColorDataStore.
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
