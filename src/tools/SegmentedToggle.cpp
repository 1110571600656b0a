/*
 * Draws a pill of equally wide options with a thumb that slides to the chosen one. Two values hold
 * the state: m_current is the chosen index and changes at once, while m_sliderPos is the thumb's
 * place in units of segments and is animated after it. Presses and setCurrentValue both end in
 * select, the one place that starts the slide and emits valueChanged. Hit test, thumb and labels
 * each work out the segment width from the same inset formula, so a change to one has to be made
 * in all of them.
 */
#include "tools/SegmentedToggle.h"

#include <QEasingCurve>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>

#include <algorithm>
#include <cmath>

SegmentedToggle::SegmentedToggle(QWidget *parent)
    : QWidget(parent)
    , m_animation(new QPropertyAnimation(this, "sliderPos", this))
{
    m_animation->setDuration(AnimationMs);
    // This curve runs past its end value before settling, so the slider position can briefly lie
    // beyond the target index.
    m_animation->setEasingCurve(QEasingCurve::OutBack);
    setCursor(Qt::PointingHandCursor);
}

void SegmentedToggle::addOption(const QVariant &id, const QString &text, const QIcon &icon)
{
    m_options.append({id, text, icon});
    // The first option becomes current without a slide or a valueChanged signal, so callers have
    // to read the initial value themselves.
    if (m_options.size() == 1) {
        m_current = 0;
        m_sliderPos = 0.0;
    }
    updateGeometry();
    update();
}

QVariant SegmentedToggle::currentValue() const
{
    if (m_current < 0 || m_current >= m_options.size())
        return {};
    return m_options.at(m_current).id;
}

// A change from code slides and emits valueChanged just as a press does.
void SegmentedToggle::setCurrentValue(const QVariant &id)
{
    select(id);
}

void SegmentedToggle::setOptionText(const QVariant &id, const QString &text)
{
    const int index = indexOf(id);
    if (index < 0)
        return;
    m_options[index].text = text;
    // The size hint depends on the widest label, so a new text can change the space the layout
    // should give.
    updateGeometry();
    update();
}

void SegmentedToggle::setDarkMode(bool dark)
{
    if (m_dark == dark)
        return;
    m_dark = dark;
    update();
}

QString SegmentedToggle::optionText(int index) const
{
    return index >= 0 && index < m_options.size() ? m_options.at(index).text : QString();
}

void SegmentedToggle::setSliderPos(double pos)
{
    m_sliderPos = pos;
    update();
}

// Used for both measuring and painting, so the widths in sizeHint match the text that is drawn.
QFont SegmentedToggle::labelFont() const
{
    QFont f = font();
    f.setWeight(QFont::Bold);
    f.setPointSize(10);
    return f;
}

QSize SegmentedToggle::sizeHint() const
{
    if (m_options.isEmpty())
        return {280, 44};
    const QFontMetrics metrics(labelFont());
    int widest = 0;
    for (const Option &option : m_options) {
        int need = metrics.horizontalAdvance(option.text) + 40;
        if (!option.icon.isNull())
            need += 20;
        widest = std::max(widest, need);
    }
    // Every segment gets the width of the neediest option. A 60-pixel label with an icon needs 60
    // + 40 + 20 = 120 and a 70-pixel one without needs 110, so two such options take 240 plus the
    // insets.
    return {widest * int(m_options.size()) + 2 * Inset, 44};
}

int SegmentedToggle::optionAt(double x, int width, int count)
{
    if (count <= 0)
        return -1;
    const double seg = double(width - 2 * Inset) / count;
    if (seg <= 0)
        return -1;
    // Truncation toward zero: a press in the left inset still lands on the first option.
    const int index = int((x - Inset) / seg);
    // With three segments of 100, a press 250 past the inset gives 2. One at 300 gives 3, which is
    // out of range, so a press in the right inset selects nothing.
    return index >= 0 && index < count ? index : -1;
}

QRectF SegmentedToggle::thumbRect(double sliderPos, const QSize &size, int count)
{
    if (count <= 0)
        return {};
    const double seg = double(size.width() - 2 * Inset) / count;
    // Fractions fall between options: with segments of 100, position 1.5 puts the thumb 150 past
    // the inset. Of three options the last starts at 200, so an overshoot to 2.1 is cut from 210
    // back to 200.
    double x = seg * sliderPos + Inset;
    // The OutBack overshoot must not carry the thumb out of the pill.
    x = std::min(x, size.width() - Inset - seg);
    x = std::max(x, double(Inset));
    return {x, double(Inset), seg, double(size.height() - 2 * Inset)};
}

int SegmentedToggle::indexOf(const QVariant &id) const
{
    for (int i = 0; i < m_options.size(); ++i) {
        // The first match wins, so ids have to be unique; pressing an option with a repeated id
        // would select the earlier one.
        if (m_options.at(i).id == id)
            return i;
    }
    return -1;
}

void SegmentedToggle::select(const QVariant &id)
{
    const int index = indexOf(id);
    // Unknown ids and the option already chosen are ignored, so valueChanged reports real changes
    // only.
    if (index < 0 || index == m_current)
        return;
    m_current = index;
    m_animation->stop();
    // Starts from where the thumb is now, not from the old index, so a choice made in mid-slide
    // does not make it jump.
    m_animation->setStartValue(m_sliderPos);
    m_animation->setEndValue(double(index));
    m_animation->start();
    emit valueChanged(id);
    update();
}

void SegmentedToggle::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_options.isEmpty()) {
        QWidget::mousePressEvent(event);
        return;
    }
    const int index = optionAt(event->position().x(), width(), int(m_options.size()));
    if (index < 0)
        return;
    select(m_options.at(index).id);
}

SegmentedToggle::Colors SegmentedToggle::colors(bool dark)
{
    // The accent and text colours of the window's style sheets.
    if (dark)
        return {QColor(255, 255, 255, 26), QColor(0xfd, 0x8a, 0x93), QColor(0x1d, 0x1e, 0x24),
                QColor(0xe9, 0xe9, 0xf0)};
    return {QColor(36, 37, 45, 20), QColor(0xb2, 0x35, 0x43), QColor(Qt::white),
            QColor(0x24, 0x25, 0x2d)};
}

void SegmentedToggle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);

    const Colors palette = colors(m_dark);
    const QRectF whole = rect();
    const double radius = height() / 2.0;
    painter.setBrush(palette.track);
    painter.drawRoundedRect(whole, radius, radius);

    const int n = int(m_options.size());
    // Leaves the bare track and avoids dividing by zero below.
    if (n == 0)
        return;
    const double seg = double(width() - 2 * Inset) / n;
    const QRectF thumb = thumbRect(m_sliderPos, size(), n);
    const double thumbRadius = (height() - 2 * Inset) / 2.0;
    // The shadow is the thumb's own colour, made translucent and set two pixels lower. It is
    // painted first so that the thumb covers all but its lower edge.
    QColor shadow = palette.thumb;
    shadow.setAlpha(80);
    painter.setBrush(shadow);
    painter.drawRoundedRect(thumb.translated(0, 2), thumbRadius, thumbRadius);
    painter.setBrush(palette.thumb);
    painter.drawRoundedRect(thumb, thumbRadius, thumbRadius);

    const QFont font = labelFont();
    painter.setFont(font);
    const QFontMetrics metrics(font);
    for (int i = 0; i < n; ++i) {
        const Option &option = m_options.at(i);
        const QRectF cell(i * seg + Inset, Inset, seg, height() - 2 * Inset);
        // Follows the chosen index rather than the slider, so the label changes colour before the
        // thumb arrives.
        const QColor textColor = i == m_current ? palette.current : palette.idle;
        painter.setPen(textColor);
        if (option.icon.isNull()) {
            painter.drawText(cell, Qt::AlignCenter, option.text);
            continue;
        }
        const int advance = metrics.horizontalAdvance(option.text);
        // Icon and text are centred as one group, with 20 pixels kept for the icon and its gap, as
        // in sizeHint. In a cell 120 wide, a 50-pixel label puts the icon at 25 and the text at
        // 45.
        const double left = cell.x() + (cell.width() - (advance + 20)) / 2.0;

        // Line icons are drawn in one colour whatever their file says: paint the text colour
        // through the icon's alpha.
        const QPixmap source
            = option.icon.pixmap(QSize(IconSize, IconSize), QIcon::Normal, QIcon::Off);
        QPixmap tinted(source.size());
        // The source may hold more pixels than its logical size on a dense display; without the
        // same ratio the copy would be drawn too large.
        tinted.setDevicePixelRatio(source.devicePixelRatio());
        tinted.fill(Qt::transparent);
        {
            // The inner scope ends this painter before the pixmap it paints on is drawn below.
            QPainter tint(&tinted);
            tint.drawPixmap(0, 0, source);
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(tinted.rect(), textColor);
        }
        painter.drawPixmap(QPoint(int(left), int(cell.y() + (cell.height() - IconSize) / 2.0)),
                           tinted);
        painter.drawText(QRectF(left + 20, cell.y(), advance, cell.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, option.text);
    }
}
