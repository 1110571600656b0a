#pragma once

#include <QColor>
#include <QList>
#include <QMetaType>

// One stop of a gradient. Only red, green and blue of the colour are used.
struct ColorStop
{
    double position = 0.0; // 0 = darkest input, 1 = brightest input
    QColor color;
    bool endpoint = false; // one of the two fixed end stops

    friend bool operator==(const ColorStop &a, const ColorStop &b)
    {
        return a.position == b.position && a.color == b.color && a.endpoint == b.endpoint;
    }
    friend bool operator!=(const ColorStop &a, const ColorStop &b) { return !(a == b); }
};

Q_DECLARE_METATYPE(ColorStop)

// Registers ColorStop and QList<ColorStop> by name so that they can travel through queued
// connections and variants; safe to call more than once.
inline void registerColorStopMetaTypes()
{
    qRegisterMetaType<ColorStop>("ColorStop");
    qRegisterMetaType<QList<ColorStop>>("QList<ColorStop>");
}
