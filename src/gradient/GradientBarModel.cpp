/*
 * Keeps a gradient's stops sorted by position and turns a press, its moves and its release into
 * edits, appending to the caller's list what has to be announced, in order. Two indices point into
 * the sorted list: the pressed handle, dropped on release, and the current stop, which outlives
 * it. Adding, removing or moving a stop can shift both, so those edits find their places again.
 * The mapping between pixels and positions is shared by hit testing, dragging and drawing.
 */
#include "gradient/GradientBarModel.h"

#include "gradient/GradientMath.h"

#include <algorithm>
#include <cmath>
#include <numeric>

GradientBarModel::GradientBarModel()
    : m_stops(defaultStops())
{ }

QList<ColorStop> GradientBarModel::defaultStops()
{
    return {ColorStop {0.0, QColor(0, 0, 0), true}, ColorStop {1.0, QColor(255, 255, 255), true}};
}

QList<ColorStop> GradientBarModel::evenStops(const QList<QColor> &colors)
{
    if (colors.isEmpty())
        return defaultStops();
    // Handled apart because last would be 0 in the loop below, and 0 / 0 is no position.
    if (colors.size() == 1)
        return {ColorStop {0.0, colors.first(), true}, ColorStop {1.0, colors.first(), true}};
    QList<ColorStop> stops;
    const int last = int(colors.size()) - 1;
    // Four colours land at 0, 1/3, 2/3 and 1.
    for (int i = 0; i <= last; ++i)
        stops.append(ColorStop {double(i) / last, colors.at(i).toRgb(), i == 0 || i == last});
    return stops;
}

void GradientBarModel::sortStops(QList<ColorStop> &stops)
{
    std::stable_sort(stops.begin(), stops.end(), [](const ColorStop &a, const ColorStop &b) {
        return a.position < b.position;
    });
}

QList<ColorStop> GradientBarModel::conforming(QList<ColorStop> stops)
{
    if (stops.isEmpty())
        return defaultStops();
    // The stops by position, as the bar shows them; the list keeps the order it came in.
    QList<qsizetype> order(stops.size());
    // Sorting indices instead of stops finds the outermost ones without changing the order of the
    // list.
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&stops](qsizetype a, qsizetype b) {
        return stops.at(a).position < stops.at(b).position;
    });
    const ColorStop &first = stops.at(order.first());
    const ColorStop &last = stops.at(order.last());
    // Only an end stop that is the outermost stop on its side stays one; a lone one is the end
    // on the side it is nearer to.
    const bool keepsStart = first.endpoint && !(stops.size() == 1 && first.position > 0.5);
    // One stop cannot be both ends: a lone end stop at 0.7 is kept as the end, one at 0.5 as the
    // start, and the other side is added below.
    const bool keepsEnd = last.endpoint && (stops.size() > 1 || !keepsStart);
    // Copied now, because first and last refer into the list that the loop and the insertions
    // change.
    const ColorStop start {0.0, first.color, true};
    const ColorStop end {1.0, last.color, true};
    for (qsizetype k = 0; k < order.size(); ++k) {
        ColorStop &stop = stops[order.at(k)];
        // An end stop found between the outermost two loses its flag here. One that is kept also
        // keeps its position, even if that is not 0 or 1.
        stop.endpoint = (k == 0 && keepsStart) || (k == order.size() - 1 && keepsEnd);
        if (!stop.endpoint)
            stop.position = std::clamp(stop.position, InnerMin, InnerMax);
    }
    // Added ends go to the front and back of the list, whatever order the rest is in; sorting is
    // left to setStops.
    if (!keepsStart)
        stops.prepend(start);
    if (!keepsEnd)
        stops.append(end);
    return stops;
}

void GradientBarModel::setStops(const QList<ColorStop> &stops)
{
    m_stops = stops;
    sortStops(m_stops);
    // Old indices mean nothing in the new list. Moves and the release of a button still held then
    // find no handle and return false.
    m_selected = -1;
    m_current = -1;
    m_dragging = false;
}

bool GradientBarModel::setCurrentIndex(int index)
{
    if (index < 0 || index >= m_stops.size())
        return false;
    m_current = index;
    return true;
}

bool GradientBarModel::canRemoveCurrent() const
{
    return m_current >= 0 && m_current < m_stops.size() && !m_stops.at(m_current).endpoint;
}

bool GradientBarModel::removeCurrent(Signals *out)
{
    // Refused during a drag, because the removal could shift the index of the handle being moved.
    if (!canRemoveCurrent() || m_dragging)
        return false;
    out->append({GradientBarSignal::EditStarted, -1, {}});
    m_stops.removeAt(m_current);
    m_current = -1;
    // Also lets go of a handle that is pressed but not yet dragged, as its index may now name
    // another stop.
    m_selected = -1;
    out->append({GradientBarSignal::StopsChanged, -1, {}});
    out->append({GradientBarSignal::SelectionCleared, -1, {}});
    return true;
}

bool GradientBarModel::setStopColor(int index, const QColor &color)
{
    if (index < 0 || index >= m_stops.size())
        return false;
    m_stops[index].color = color;
    return true;
}

QColor GradientBarModel::colorAt(const QList<ColorStop> &stops, double t,
                                 GradientInterpolation interpolation)
{
    if (stops.isEmpty())
        return QColor(0, 0, 0);
    if (stops.size() == 1)
        return stops.first().color;
    t = std::clamp(t, 0.0, 1.0);
    // The strip paints the first colour before the first stop; a stop added there must match.
    if (t < stops.first().position)
        return stops.first().color;
    for (int i = 0; i + 1 < stops.size(); ++i) {
        const ColorStop &a = stops.at(i);
        const ColorStop &b = stops.at(i + 1);
        // The first segment containing t wins, so with stops at 0.2, 0.5, 0.5 and 0.8, t = 0.5
        // gives the colour of the first stop at 0.5.
        if (!(a.position <= t && t <= b.position))
            continue;
        const double span = b.position - a.position;
        // Guards the division below, for instance when the first two stops share the position t.
        if (span < 1e-9)
            return a.color;
        const double f = (t - a.position) / span;
        if (interpolation == GradientInterpolation::OkLab)
            return GradientMath::okLabMix(a.color, b.color, f);
        auto channel = [f](int from, int to) {
            // The cast truncates: halfway from 0 to 255 gives 127, not 128.
            return std::clamp(int(from + (to - from) * f), 0, 255);
        };
        return QColor(channel(a.color.red(), b.color.red()),
                      channel(a.color.green(), b.color.green()),
                      channel(a.color.blue(), b.color.blue()));
    }
    return stops.last().color;
}

double GradientBarModel::positionAt(int x, int width)
{
    // A width of 300 leaves a span of 284, so x = 150 gives 142 / 284 = 0.5. Pixels in the margins
    // clamp to 0 or 1.
    const int span = width - 2 * Margin;
    if (span <= 0)
        return 0.0;
    return std::clamp(double(x - Margin) / span, 0.0, 1.0);
}

QPoint GradientBarModel::handleCenter(double position) const
{
    return QPoint(Margin + int(std::lround((m_width - 2 * Margin) * position)), HandleY);
}

QRect GradientBarModel::stripRect() const
{
    return QRect(Margin, 0, m_width - 2 * Margin, StripHeight);
}

int GradientBarModel::handleAt(const QPoint &point) const
{
    for (int i = int(m_stops.size()) - 1; i >= 0; --i) {
        const QPoint d = point - handleCenter(m_stops.at(i).position);
        // The comparison is strict: an offset of (8, 2) gives 68 and hits, while 69 would miss.
        if (d.x() * d.x() + d.y() * d.y() < HitDistanceSquared)
            return i;
    }
    return -1;
}

bool GradientBarModel::press(const QPoint &point, Signals *out)
{
    const int hit = handleAt(point);
    if (hit >= 0) {
        // Nothing is collected yet, since only a later move or release tells a drag from a click.
        m_selected = hit;
        m_dragging = false;
        m_pressPoint = point;
        return true;
    }
    // The limit lies below the strip, so a press beside the handles adds a stop too.
    if (point.y() > StripPressMaxY)
        return false;

    const double t = positionAt(point.x());
    // Taken before the insertion, so the new stop gets the colour the gradient already has there.
    const QColor color = colorAt(t);
    // The added stop is not grabbed: m_selected is not set on this path, so dragging it takes
    // another press.
    out->append({GradientBarSignal::DragStarted, -1, {}});
    if (t > 0.0 && t < 1.0) {
        // Sorting can shift the current stop, so it is remembered by value and looked up again.
        // With no current stop, value(-1) yields a default stop that goes unused.
        const ColorStop current = m_stops.value(m_current);
        m_stops.append(ColorStop {t, color, false});
        sortStops(m_stops);
        if (m_current >= 0)
            m_current = int(m_stops.indexOf(current));
        out->append({GradientBarSignal::StopsChanged, -1, {}});
    }
    for (int i = 0; i < m_stops.size(); ++i) {
        const ColorStop &stop = m_stops.at(i);
        // Finds the added stop's place after sorting. End stops are skipped, so a press at the
        // very end does not select one.
        if (!stop.endpoint && std::abs(stop.position - t) < 1e-6) {
            m_current = i;
            out->append({GradientBarSignal::StopSelected, i, stop.color});
            break;
        }
    }
    return true;
}

bool GradientBarModel::move(const QPoint &point, Signals *out)
{
    if (m_selected < 0 || m_selected >= m_stops.size())
        return false;
    if (!m_dragging) {
        const QPoint d = point - m_pressPoint;
        // Offsets of 2 and 1 add up to 3 and stay a click; 2 and 2 start a drag. Once started,
        // moving back near the press point does not undo it.
        if (std::abs(d.x()) + std::abs(d.y()) < DragThreshold)
            return true;
        m_dragging = true;
        out->append({GradientBarSignal::DragStarted, -1, {}});
    }
    const bool movingCurrent = m_selected == m_current;
    const ColorStop current = m_stops.value(m_current);
    ColorStop moved = m_stops.at(m_selected);
    // Ordinary stops are held just inside the ends, while an end stop may travel the whole range.
    const double low = moved.endpoint ? 0.0 : InnerMin;
    const double high = moved.endpoint ? 1.0 : InnerMax;
    moved.position = std::clamp(positionAt(point.x()), low, high);
    m_stops[m_selected] = moved;
    sortStops(m_stops);
    for (int i = 0; i < m_stops.size(); ++i) {
        const ColorStop &stop = m_stops.at(i);
        // The pressed handle may have passed others: with stops at 0, 0.3, 0.6 and 1, dragging
        // index 1 to 0.7 makes it index 2. The endpoint flag tells it from a stop of the other
        // kind at the same place.
        if (std::abs(stop.position - moved.position) < 1e-9 && stop.endpoint == moved.endpoint) {
            m_selected = i;
            break;
        }
    }
    if (movingCurrent)
        m_current = m_selected;
    else if (m_current >= 0)
        m_current = int(m_stops.indexOf(current));
    out->append({GradientBarSignal::StopsChanged, -1, {}});
    return true;
}

bool GradientBarModel::release(const QPoint &point, Signals *out)
{
    if (m_selected < 0 || m_selected >= m_stops.size()) {
        m_selected = -1;
        m_dragging = false;
        return false;
    }
    if (m_dragging) {
        // Only the height counts, and y = -8 or y = 60 still keeps the stop.
        const bool outside = point.y() < RemoveAboveY || point.y() > RemoveBelowY;
        if (!m_stops.at(m_selected).endpoint && outside) {
            m_stops.removeAt(m_selected);
            // Both indices still refer to the list before the removal. If stop 1 goes while 3 is
            // current, the current index becomes 2.
            const bool removedCurrent = m_current == m_selected;
            if (removedCurrent)
                m_current = -1;
            else if (m_current > m_selected)
                --m_current;
            out->append({GradientBarSignal::StopsChanged, -1, {}});
            if (removedCurrent)
                out->append({GradientBarSignal::SelectionCleared, -1, {}});
        }
        // Comes last, so a listener closing the edit already has the final stops, whether or not
        // one was removed.
        out->append({GradientBarSignal::DragFinished, -1, {}});
    } else {
        // Without a drag the press was a click, and only now does the handle become the current
        // stop.
        m_current = m_selected;
        out->append({GradientBarSignal::StopSelected, m_selected, m_stops.at(m_selected).color});
    }
    m_selected = -1;
    m_dragging = false;
    return true;
}
