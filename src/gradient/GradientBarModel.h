#pragma once

#include "gradient/ColorStop.h"
#include "gradient/GradientInterpolation.h"

#include <QColor>
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QRect>

// What the gradient bar tells the page, in the order it must be told.
struct GradientBarSignal
{
    // EditStarted: a change that is not a drag (a removal) is about to happen. SelectionCleared:
    // the current stop is gone.
    enum Kind {
        StopsChanged,
        StopSelected,
        DragStarted,
        DragFinished,
        EditStarted,
        SelectionCleared
    };

    Kind kind = StopsChanged;
    int index = -1; // StopSelected only
    QColor color; // StopSelected only

    friend bool operator==(const GradientBarSignal &a, const GradientBarSignal &b)
    {
        return a.kind == b.kind && a.index == b.index && a.color == b.color;
    }
};

// The gradient bar's stops, geometry and press / drag / release rules, without a widget. The
// widget feeds it mouse positions and emits the signals it collects, in order.
class GradientBarModel
{
public:
    using Signals = QList<GradientBarSignal>;

    static constexpr int Margin = 8; // strip inset on both sides
    static constexpr int StripHeight = 24;
    static constexpr int HandleY = 34;
    static constexpr int HandleRadius = 8;
    static constexpr int HitDistanceSquared = 69; // a press closer than this grabs a handle
    static constexpr int StripPressMaxY = 43; // presses below this add nothing
    static constexpr int DragThreshold = 4; // Manhattan distance before a press becomes a drag
    static constexpr int RemoveAboveY = -8; // a stop released above this is removed
    static constexpr int RemoveBelowY = 60; // ... or below this
    static constexpr double InnerMin = 0.001; // limits of stops that are not endpoints
    static constexpr double InnerMax = 0.999;

    GradientBarModel();

    // Black to white, both endpoints.
    static QList<ColorStop> defaultStops();
    // The colours spread evenly from end to end, the first and the last as end stops. One colour
    // fills the bar; none gives the default.
    static QList<ColorStop> evenStops(const QList<QColor> &colors);
    // Stable sort by position, so stops at one position keep their order.
    static void sortStops(QList<ColorStop> &stops);
    // stops made to follow the bar's own rules, for stops from outside (a profile file): exactly
    // two end stops, the first and the last by position, and every other stop within InnerMin
    // and InnerMax. The list keeps its order. Further end stops become ordinary ones; a missing end
    // gets an end stop of the colour the gradient already shows there, so the look is kept. No
    // stops at all: the default.
    static QList<ColorStop> conforming(QList<ColorStop> stops);

    void setWidth(int width) { m_width = width; }
    int width() const { return m_width; }

    const QList<ColorStop> &stops() const { return m_stops; }
    // Replaces the list (sorted) and forgets any press in progress.
    void setStops(const QList<ColorStop> &stops);
    // False when index is out of range.
    bool setStopColor(int index, const QColor &color);

    int selectedIndex() const { return m_selected; }
    // The stop last selected by a click or added by one, kept after the release and followed
    // through drags, until the list is replaced or that stop removed; -1 for none. Delete and
    // the context menu act on it.
    int currentIndex() const { return m_current; }
    // Makes index the current stop; false when out of range.
    bool setCurrentIndex(int index);
    // Endpoints stay.
    bool canRemoveCurrent() const;
    // Removes the current stop; false (and nothing collected) when there is none to remove.
    bool removeCurrent(Signals *out);
    bool isDragging() const { return m_dragging; }

    void setInterpolation(GradientInterpolation interpolation) { m_interpolation = interpolation; }
    GradientInterpolation interpolation() const { return m_interpolation; }

    QColor colorAt(double t) const { return colorAt(m_stops, t, m_interpolation); }
    // Colour of a sorted list at t; mixed in RGB with channels truncated, or in OKLab. Before
    // the first stop the first stop's colour, after the last the last stop's.
    static QColor colorAt(const QList<ColorStop> &stops, double t,
                          GradientInterpolation interpolation = GradientInterpolation::Rgb);

    double positionAt(int x) const { return positionAt(x, m_width); }
    static double positionAt(int x, int width);
    QPoint handleCenter(double position) const;
    QRect stripRect() const;
    // Topmost handle (last in the list) within reach of point, -1 for none.
    int handleAt(const QPoint &point) const;

    // Each returns false when the event is not the bar's (the widget passes it on).
    bool press(const QPoint &point, Signals *out);
    bool move(const QPoint &point, Signals *out);
    bool release(const QPoint &point, Signals *out);

private:
    QList<ColorStop> m_stops;
    int m_width = 300;
    int m_selected = -1; // the handle pressed
    int m_current = -1;
    bool m_dragging = false;
    QPoint m_pressPoint;
    GradientInterpolation m_interpolation = GradientInterpolation::Rgb;
};
