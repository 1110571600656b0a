/*
 * Shows how the current colour contrasts with a chosen background, or with white and black while
 * m_background is invalid. That one state decides the number of lines, the look of the swatch and
 * whether the reset link exists. Clicking the swatch takes the current colour as background, and
 * the link goes back to white and black. Painting, hit tests and tooltips share the rectangle
 * helpers, so what is drawn and what reacts stay in step. The swatch fills follow the
 * colour-vision simulation; the ratios are computed from the real colours.
 */
#include "tools/ContrastReadout.h"

#include "core/ColorText.h"
#include "core/VisionSimulation.h"
#include "tools/ContrastBadge.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>

namespace {

constexpr int SwatchSize = 22;
constexpr int LineHeight = 18;
// Text starts at 30 pixels: the swatch and a gap of 8.
constexpr int TextLeft = SwatchSize + 8;

} // namespace

ContrastReadout::ContrastReadout(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("contrastReadout"));
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&VisionSimulation::instance(), &VisionSimulation::changed, this, [this] { update(); });
}

void ContrastReadout::setColor(const QColor &color)
{
    // rgb() leaves out alpha, so a colour that differs only in transparency causes no change, and
    // an invalid colour keeps the last one.
    if (!color.isValid() || color.rgb() == m_color.rgb())
        return;
    m_color = color;
    update();
}

void ContrastReadout::setBackground(const QColor &background)
{
    // Alpha is dropped and the colour rebuilt as plain RGB, so the comparison below is not misled
    // by transparency or another colour model. An invalid colour stays invalid, which means white
    // and black.
    const QColor opaque = background.isValid() ? QColor(background.rgb()) : QColor();
    // Returning early also keeps backgroundChanged from being sent when nothing changed.
    if (opaque == m_background)
        return;
    m_background = opaque;
    update();
    emit backgroundChanged(m_background);
}

QList<ContrastLine> ContrastReadout::lines(const QColor &color, const QColor &background)
{
    QList<std::pair<QString, QColor>> against;
    // A chosen background gives one line labelled with its hex value; otherwise there are two,
    // white first.
    if (background.isValid())
        against.append({ColorText::hex(background), background});
    else
        against = {{tr("白"), QColor(Qt::white)}, {tr("黑"), QColor(Qt::black)}};
    QList<ContrastLine> result;
    for (const auto &[label, back] : std::as_const(against)) {
        const double ratio = ColorScience::contrastRatio(color, back);
        result.append({label, back, ratio, ColorScience::verdicts(ratio)});
    }
    return result;
}

QSize ContrastReadout::sizeHint() const
{
    // As wide as the widest line can be, so that the read-out centres under the preview.
    QFont small = font();
    small.setPixelSize(11);
    QFont bold = small;
    bold.setWeight(QFont::Bold);
    const QFontMetrics metrics(small);
    // The hex sample stands for a chosen background's label, so the width stays the same when the
    // read-out switches between the two modes.
    const int labelWidth
        = std::max({metrics.horizontalAdvance(tr("白")), metrics.horizontalAdvance(tr("黑")),
                    metrics.horizontalAdvance(QStringLiteral("#DDDDDD"))});
    // These gaps repeat the steps in paintEvent: 6 after the label, 6 after the ratio and 4
    // between the badges. 21:1 is the highest ratio WCAG contrast can reach, so no ratio needs
    // more digits.
    const int width = TextLeft + labelWidth + 6
        + QFontMetrics(bold).horizontalAdvance(QStringLiteral("21.00:1")) + 6 + 2 * badgeWidth()
        + 4;
    // Room for two lines even when one is shown, because the reset link takes the second.
    return {width, 2 * LineHeight + 4};
}

QSize ContrastReadout::minimumSizeHint() const
{
    return sizeHint();
}

int ContrastReadout::badgeWidth() const
{
    QFont small = font();
    small.setPixelSize(11);
    // Both badges get the width of the longer text, so they line up.
    return ContrastBadge::width(small, QStringLiteral("AAA"));
}

QRect ContrastReadout::lineRect(int line) const
{
    // Centres the pair of lines: at a height of 40 the first starts at 2 and the second at 20.
    const int top = (height() - 2 * LineHeight) / 2;
    return {TextLeft, top + line * LineHeight, width() - TextLeft, LineHeight};
}

QRect ContrastReadout::swatchRect() const
{
    return {0, (height() - SwatchSize) / 2, SwatchSize, SwatchSize};
}

QRect ContrastReadout::resetRect() const
{
    // The empty rectangle contains no point and is skipped when painting, so callers need no
    // separate check for the mode.
    if (!m_background.isValid())
        return {};
    QFont small = font();
    small.setPixelSize(11);
    // The second line is free here, because a chosen background produces only one contrast line.
    const QRect line = lineRect(1);
    return {line.left(), line.top(),
            std::min(line.width(), QFontMetrics(small).horizontalAdvance(tr("↺ 白 / 黑")) + 4),
            line.height()};
}

void ContrastReadout::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor textColor = palette().color(QPalette::WindowText);
    const VisionSimulation &vision = VisionSimulation::instance();

    const QRect swatch = swatchRect();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(swatch).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    if (m_background.isValid()) {
        painter.fillPath(shape, vision.apply(m_background));
    } else {
        // White over black: the two backgrounds compared with.
        painter.fillPath(shape, Qt::black);
        // The triangle covers the upper left half. The added pixels make up for QRect corners
        // lying one pixel inside the true edge, and the intersection keeps the rounded corners.
        QPainterPath upper;
        upper.moveTo(swatch.topLeft());
        upper.lineTo(swatch.topRight() + QPoint(1, 0));
        upper.lineTo(swatch.bottomLeft() + QPoint(0, 1));
        upper.closeSubpath();
        painter.fillPath(shape.intersected(upper), Qt::white);
    }
    // The outline is drawn last, over the edges of either fill.
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    painter.drawPath(shape);
    painter.setRenderHint(QPainter::Antialiasing, false);

    QFont small = font();
    small.setPixelSize(11);
    QFont bold = small;
    bold.setWeight(QFont::Bold);
    const QFontMetrics metrics(small);
    const QFontMetrics boldMetrics(bold);
    const int badgeWidth = this->badgeWidth();

    const QList<ContrastLine> shown = lines();
    // The widest label shown sets where the ratios start, so they form a column under one another.
    int labelWidth = 0;
    for (const ContrastLine &line : shown)
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(line.label));
    const int ratioWidth = boldMetrics.horizontalAdvance(QStringLiteral("21.00:1"));
    for (int i = 0; i < shown.size(); ++i) {
        const ContrastLine &line = shown.at(i);
        const QRect rect = lineRect(i);
        int x = rect.left();
        painter.setPen(textColor);
        painter.setFont(small);
        painter.drawText(QRect(x, rect.top(), labelWidth, rect.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, line.label);
        x += labelWidth + 6;
        painter.setFont(bold);
        painter.drawText(QRect(x, rect.top(), ratioWidth, rect.height()),
                         Qt::AlignRight | Qt::AlignVCenter, ColorScience::ratioText(line.ratio));
        x += ratioWidth + 6;
        painter.setFont(small);
        // Two pixels less at top and bottom make the badge 14 high and keep the badges of
        // neighbouring lines apart.
        const QRect badge(x, rect.top() + 2, badgeWidth, rect.height() - 4);
        using ContrastBadge::Look;
        // A level is either reached or missed here; a pass for large text only is drawn as a miss.
        ContrastBadge::paint(painter, badge, QStringLiteral("AA"),
                             line.verdicts.aa ? Look::Pass : Look::Fail, textColor);
        ContrastBadge::paint(painter, badge.translated(badgeWidth + 4, 0), QStringLiteral("AAA"),
                             line.verdicts.aaa ? Look::Pass : Look::Fail, textColor);
    }

    const QRect reset = resetRect();
    if (!reset.isEmpty()) {
        QFont link = small;
        link.setUnderline(true);
        painter.setFont(link);
        painter.setPen(textColor);
        painter.drawText(reset, Qt::AlignLeft | Qt::AlignVCenter, tr("↺ 白 / 黑"));
    }
}

void ContrastReadout::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        const QPoint pos = event->position().toPoint();
        if (swatchRect().contains(pos)) {
            // The background is a fixed copy: right after the click the ratio is 1:1, and it moves
            // away from that as the current colour changes.
            setBackground(m_color);
            event->accept();
            return;
        }
        if (resetRect().contains(pos)) {
            clearBackground();
            event->accept();
            return;
        }
    }
    QWidget::mousePressEvent(event);
}

void ContrastReadout::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // The same two areas react to a click, so the hand cursor appears exactly where a left click
    // acts.
    const bool active = swatchRect().contains(pos) || resetRect().contains(pos);
    setCursor(active ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QWidget::mouseMoveEvent(event);
}

bool ContrastReadout::event(QEvent *event)
{
    // The labels measured in sizeHint are translated, so the width may change. The event still
    // goes on to QWidget below.
    if (event->type() == QEvent::LanguageChange)
        updateGeometry();
    if (event->type() == QEvent::ToolTip) {
        const QPoint pos = static_cast<QHelpEvent *>(event)->pos();
        QString tip;
        if (swatchRect().contains(pos))
            tip = tr("点击以当前颜色作为背景");
        else if (resetRect().contains(pos))
            tip = tr("改回与白色和黑色对比");
        else
            tip = tr("WCAG 对比度：AA 需 4.5:1，AAA 需 7:1（正文）");
        // Outside the two clickable areas the tip explains the AA and AAA limits, so the text is
        // not empty.
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), tip, this);
        return true;
    }
    return QWidget::event(event);
}
