/*
 * Turns mouse, key and menu input into edits of a gradient model and paints the stops that model
 * holds. The mouse handlers and the removal let the model decide first, collect the signals it
 * appends to a local list, and emit them through emitAll once the model has finished. Input the
 * model declines goes to the base class. The model's width has to follow the widget's, because hit
 * tests and painting both work from it.
 */
#include "gradient/GradientBar.h"

#include "core/VisionSimulation.h"
#include "gradient/GradientMath.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

GradientBar::GradientBar(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus); // Delete removes the selected stop
    // The model starts out 300 wide, so it takes the widget's width here instead of waiting for
    // the first resize event.
    m_model.setWidth(width());
}

namespace {

bool isDeleteKey(const QKeyEvent *key)
{
    // An exact match: Shift+Delete or Ctrl+Backspace is not taken and goes on to other handlers.
    return key->modifiers() == Qt::NoModifier
        && (key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace);
}

} // namespace

QSize GradientBar::sizeHint() const
{
    return QSize(300, 44);
}

QSize GradientBar::minimumSizeHint() const
{
    return QSize(100, 44);
}

double GradientBar::positionAt(int x) const
{
    return GradientBarModel::positionAt(x, width());
}

void GradientBar::setStops(const QList<ColorStop> &stops)
{
    // Read before the model replaces its list, since that resets the current stop to -1 and the
    // lost selection could no longer be told.
    const bool hadSelection = m_model.currentIndex() >= 0;
    m_model.setStops(stops);
    update();
    // Sent even when the new list equals the old one, so a slot that answers stopsChanged by
    // calling setStops would recurse without end.
    emit stopsChanged(m_model.stops());
    if (hadSelection)
        emit selectionCleared();
}

bool GradientBar::removeSelectedStop()
{
    GradientBarModel::Signals collected;
    // Nothing is emitted when the model refuses, which it also does while a handle is being
    // dragged.
    if (!m_model.removeCurrent(&collected))
        return false;
    emitAll(collected);
    return true;
}

bool GradientBar::event(QEvent *event)
{
    // The window's own Delete shortcut must not swallow the key while a stop can go.
    if (event->type() == QEvent::ShortcutOverride && m_model.canRemoveCurrent()
        && isDeleteKey(static_cast<QKeyEvent *>(event))) {
        // An accepted ShortcutOverride makes Qt deliver the key as an ordinary press, which then
        // reaches keyPressEvent.
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void GradientBar::keyPressEvent(QKeyEvent *event)
{
    if (isDeleteKey(event) && removeSelectedStop())
        return;
    QWidget::keyPressEvent(event);
}

void GradientBar::contextMenuEvent(QContextMenuEvent *event)
{
    const int hit = m_model.handleAt(event->pos());
    // No menu opens during a drag, when the model would refuse the removal anyway.
    if (hit < 0 || m_model.isDragging()) {
        QWidget::contextMenuEvent(event);
        return;
    }
    // The menu acts on the stop it was opened on, which the panel then shows.
    m_model.setCurrentIndex(hit);
    // setCurrentIndex collects no signals, so the repaint and the announcement are made by hand.
    update();
    emit stopSelected(hit, m_model.stops().at(hit).color);
    // popup() returns at once, so the menu lives on the heap and deletes itself on closing. Its
    // action removes the stop that is current when triggered.
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction *remove = menu->addAction(QCoreApplication::translate("GradientMapView", "删除色标"),
                                      this, [this] { removeSelectedStop(); });
    remove->setObjectName(QStringLiteral("removeStopAction"));
    remove->setShortcut(QKeySequence::Delete);
    remove->setEnabled(m_model.canRemoveCurrent());
    menu->popup(event->globalPos());
}

void GradientBar::setStopColor(int index, const QColor &color)
{
    if (!m_model.setStopColor(index, color))
        return;
    update();
    // Unlike a removal, a recolouring sends no editStarted before this.
    emit stopsChanged(m_model.stops());
}

void GradientBar::setInterpolation(GradientInterpolation interpolation)
{
    if (interpolation == m_model.interpolation())
        return;
    m_model.setInterpolation(interpolation);
    update();
}

QGradientStops GradientBar::paintStops(const QList<ColorStop> &stops,
                                       GradientInterpolation interpolation)
{
    QList<ColorStop> drawn = stops;
    // With fewer than two stops there is no segment to sample, so the list is used as it is.
    if (interpolation == GradientInterpolation::OkLab && stops.size() > 1) {
        // Enough samples that the straight pieces between them cannot be told from the curve
        // on a bar a few hundred pixels wide.
        constexpr int Samples = 32;
        drawn.clear();
        for (int i = 0; i + 1 < stops.size(); ++i) {
            const ColorStop &a = stops.at(i);
            const ColorStop &b = stops.at(i + 1);
            drawn.append(a);
            const double span = b.position - a.position;
            // A segment without width gets no samples. Its first stop is already in the list and
            // its second follows, which leaves the hard edge.
            if (span <= 0.0)
                continue;
            // Starts at 1 because a is already appended; b comes in as the next segment's a or as
            // the last stop. Three stops at different positions thus give 2 * 32 + 1 = 65 entries.
            for (int k = 1; k < Samples; ++k) {
                const double f = double(k) / Samples;
                drawn.append({a.position + span * f, GradientMath::okLabMix(a.color, b.color, f)});
            }
        }
        drawn.append(stops.last());
    }
    // QGradient keeps one colour per position; nudge repeated positions apart so that two stops
    // at one place still draw as a sharp change.
    QGradientStops result;
    // Below the clamped range, so a first stop at 0 is not nudged and result has an entry before
    // last() is used.
    double previous = -1.0;
    for (const ColorStop &stop : drawn) {
        double position = std::clamp(stop.position, 0.0, 1.0);
        if (position <= previous)
            position = std::min(1.0, previous + 1e-6);
        // Two stops at 0.5 end up at 0.5 and 0.500001. At 1.0 there is no room to nudge, so the
        // later stop's colour replaces the earlier one's.
        if (position <= previous)
            result.last().second = stop.color;
        else
            result.append({position, stop.color});
        previous = position;
    }
    return result;
}

void GradientBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect strip = m_model.stripRect();
    if (!m_model.stops().isEmpty() && strip.width() > 0) {
        // QRect::right() is left + width - 1; the added 1 ends the gradient at the strip's true
        // edge, 292 for a bar 300 wide.
        QLinearGradient gradient(strip.left(), 0, strip.right() + 1, 0);
        QGradientStops stops = paintStops(m_model.stops(), m_model.interpolation());
        // The simulation touches only what is painted; the model and the signals keep the real
        // colours.
        for (QGradientStop &stop : stops)
            stop.second = VisionSimulation::instance().apply(stop.second);
        gradient.setStops(stops);
        painter.fillRect(strip, gradient);
    }
    // Later handles are painted over earlier ones, and handleAt searches from the end to match.
    for (int i = 0; i < m_model.stops().size(); ++i) {
        const ColorStop &stop = m_model.stops().at(i);
        const QPointF centre = m_model.handleCenter(stop.position);
        const bool selected = i == m_model.currentIndex();
        // The selected handle: a white rim inside a dark ring, seen on either theme.
        painter.setPen(selected ? QPen(QColor(255, 255, 255), 3) : QPen(QColor(40, 40, 40), 1.5));
        painter.setBrush(VisionSimulation::instance().apply(stop.color));
        painter.drawEllipse(centre, GradientBarModel::HandleRadius, GradientBarModel::HandleRadius);
        if (selected) {
            painter.setPen(QPen(QColor(20, 20, 20), 1));
            painter.setBrush(Qt::NoBrush);
            // The white pen, 3 wide at radius 8, reaches out to 9.5, so the dark ring sits right
            // on its outer edge.
            painter.drawEllipse(centre, GradientBarModel::HandleRadius + 1.5,
                                GradientBarModel::HandleRadius + 1.5);
        }
        if (stop.endpoint) {
            painter.setPen(QPen(QColor(200, 200, 200, 180), 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(centre, 6, 6);
        }
    }
}

// Emits in the order collected. The list belongs to the caller, so a slot that changes the model
// does not disturb the loop. The model already holds the edited stops when dragStarted or
// editStarted goes out; a listener that wants the former stops must have its own copy.
void GradientBar::emitAll(const GradientBarModel::Signals &collected)
{
    for (const GradientBarSignal &s : collected) {
        switch (s.kind) {
        case GradientBarSignal::StopsChanged:
            update();
            emit stopsChanged(m_model.stops());
            break;
        case GradientBarSignal::StopSelected:
            update();
            emit stopSelected(s.index, s.color);
            break;
        case GradientBarSignal::DragStarted:
            emit dragStarted();
            break;
        case GradientBarSignal::DragFinished:
            emit dragFinished();
            break;
        case GradientBarSignal::EditStarted:
            emit editStarted();
            break;
        case GradientBarSignal::SelectionCleared:
            update();
            emit selectionCleared();
            break;
        }
    }
}

void GradientBar::mousePressEvent(QMouseEvent *event)
{
    GradientBarModel::Signals collected;
    if (event->button() != Qt::LeftButton
        || !m_model.press(event->position().toPoint(), &collected)) {
        QWidget::mousePressEvent(event);
        return;
    }
    emitAll(collected);
}

void GradientBar::mouseMoveEvent(QMouseEvent *event)
{
    GradientBarModel::Signals collected;
    // A small move that has not yet become a drag is still claimed, with nothing collected to
    // emit.
    if (!m_model.move(event->position().toPoint(), &collected)) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    emitAll(collected);
}

void GradientBar::mouseReleaseEvent(QMouseEvent *event)
{
    GradientBarModel::Signals collected;
    // Releasing another button leaves a held handle as it is.
    if (event->button() != Qt::LeftButton
        || !m_model.release(event->position().toPoint(), &collected)) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    emitAll(collected);
}

void GradientBar::resizeEvent(QResizeEvent *event)
{
    m_model.setWidth(width());
    QWidget::resizeEvent(event);
}
