#pragma once

#include <QColor>
#include <QDataStream>
#include <QDebug>
#include <QList>
#include <QMetaType>
#include <QString>

// One colour of a photo's palette and the share of the image it covers.
struct ColorInfo
{
    QString hex; // "#RRGGBB", upper case
    int r = 0;
    int g = 0;
    int b = 0;
    double ratio = 0.0; // fraction 0..1 of the image's samples, not per cent

    static ColorInfo fromRgb(int red, int green, int blue, double share)
    {
        return {QColor(red, green, blue).name(QColor::HexRgb).toUpper(), red, green, blue, share};
    }

    QColor color() const { return QColor(r, g, b); }

    friend bool operator==(const ColorInfo &a, const ColorInfo &b)
    {
        return a.hex == b.hex && a.r == b.r && a.g == b.g && a.b == b.b && a.ratio == b.ratio;
    }
    friend bool operator!=(const ColorInfo &a, const ColorInfo &b) { return !(a == b); }
};

inline QDebug operator<<(QDebug debug, const ColorInfo &info)
{
    QDebugStateSaver saver(debug);
    debug.nospace() << "ColorInfo(" << info.hex << ", " << info.ratio << ')';
    return debug;
}

inline QDataStream &operator<<(QDataStream &out, const ColorInfo &info)
{
    return out << info.hex << qint32(info.r) << qint32(info.g) << qint32(info.b) << info.ratio;
}

inline QDataStream &operator>>(QDataStream &in, ColorInfo &info)
{
    qint32 r = 0, g = 0, b = 0;
    in >> info.hex >> r >> g >> b >> info.ratio;
    info.r = r;
    info.g = g;
    info.b = b;
    return in;
}

Q_DECLARE_METATYPE(ColorInfo)

// Palettes travel between threads in queued signals; both types must be known by name.
inline void registerColorInfoMetaTypes()
{
    qRegisterMetaType<ColorInfo>("ColorInfo");
    qRegisterMetaType<QList<ColorInfo>>("QList<ColorInfo>");
}
