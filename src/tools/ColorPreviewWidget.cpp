/*
 * Paints a colour as a disc and copies its text when the disc is clicked. ColorCopy::formatFor
 * turns the held modifiers into a format for the hint, the copied text and the confirmation alike,
 * so the three agree. Entering the widget starts a 50 ms poll that keeps the hint in step with the
 * keyboard, and leaving stops it. A press copies and leaves its confirmation in m_pendingTip,
 * which the release shows and clears.
 */
#include "tools/ColorPreviewWidget.h"

#include "core/ColorText.h"
#include "core/LegibleText.h"
#include "core/VisionSimulation.h"
#include "tools/ColorCopy.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

ColorPreviewWidget::ColorPreviewWidget(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(188, 188);
    setMouseTracking(true);
    m_modifierTimer.setInterval(50);
    connect(&m_modifierTimer, &QTimer::timeout, this, &ColorPreviewWidget::onModifierPoll);
}

void ColorPreviewWidget::setColor(const QColor &color)
{
    m_color = color;
    update();
}

QString ColorPreviewWidget::hintText() const
{
    // Without hover the format stays empty whatever was polled last, so m_modifiers may be stale
    // while the pointer is outside.
    const std::optional<ColorCopy::Format> format
        = m_hovered ? ColorCopy::formatFor(m_modifiers) : std::nullopt;
    if (!format)
        return QString();
    switch (*format) {
    case ColorCopy::Format::Hex:
        return tr("点击复制HEX");
    case ColorCopy::Format::Rgb:
        return tr("点击复制RGB");
    case ColorCopy::Format::Oklch:
        return tr("点击复制为OKLCH");
    }
    return QString();
}

QString ColorPreviewWidget::copyText(const QColor &color, Qt::KeyboardModifiers modifiers)
{
    const std::optional<ColorCopy::Format> format = ColorCopy::formatFor(modifiers);
    return format ? ColorCopy::text(color, *format) : QString();
}

// Modifiers that formatFor maps to nothing fall back to HEX here. mousePressEvent does not reach
// that case, as it asks only after copyText gave a text for the same modifiers.
QString ColorPreviewWidget::confirmationText(const QString &text, Qt::KeyboardModifiers modifiers)
{
    switch (ColorCopy::formatFor(modifiers).value_or(ColorCopy::Format::Hex)) {
    case ColorCopy::Format::Hex:
        break;
    case ColorCopy::Format::Rgb:
        return tr("已复制 RGB: %1").arg(text);
    case ColorCopy::Format::Oklch:
        return tr("已复制 OKLCH: %1").arg(text);
    }
    return tr("已复制 HEX: %1").arg(text);
}

QColor ColorPreviewWidget::textColorFor(const QColor &color)
{
    return LegibleText::on(color, QColor(32, 35, 59), QColor(Qt::white));
}

void ColorPreviewWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // One pixel less than half the side keeps the smoothed edge inside the widget: 188 / 2 - 1 =
    // 93.
    const qreal radius = std::min(width(), height()) / 2.0 - 1.0;
    painter.setPen(Qt::NoPen);
    // Only the fill goes through the vision simulation, and the text colour is chosen against that
    // fill. The printed hex and RGB values come from m_color itself.
    const QColor shown = VisionSimulation::instance().apply(m_color);
    painter.setBrush(shown);
    painter.drawEllipse(QPointF(width() / 2.0, height() / 2.0), radius, radius);

    painter.setPen(textColorFor(shown));
    QFont font = this->font();
    const QString hint = hintText();
    if (!hint.isEmpty()) {
        font.setPixelSize(13);
        font.setWeight(QFont::Bold);
        painter.setFont(font);
        painter.drawText(rect(), Qt::AlignCenter, hint);
        return;
    }
    font.setPixelSize(15);
    font.setWeight(QFont::Bold);
    painter.setFont(font);
    // The two lines sit around the middle: at height 188 they start at y 76 and y 98.
    painter.drawText(QRect(0, height() / 2 - 18, width(), 20), Qt::AlignCenter,
                     ColorText::hex(m_color));
    font.setPixelSize(11);
    font.setWeight(QFont::Normal);
    painter.setFont(font);
    painter.drawText(QRect(0, height() / 2 + 4, width(), 16), Qt::AlignCenter,
                     QStringLiteral("R:%1 G:%2 B:%3")
                         .arg(m_color.red())
                         .arg(m_color.green())
                         .arg(m_color.blue()));
}

void ColorPreviewWidget::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    // Read at once, so the first hover paint already fits the held modifiers instead of waiting
    // for a poll.
    m_modifiers = QGuiApplication::queryKeyboardModifiers();
    m_modifierTimer.start();
    update();
    QWidget::enterEvent(event);
}

void ColorPreviewWidget::leaveEvent(QEvent *event)
{
    m_hovered = false;
    m_modifierTimer.stop();
    update();
    QWidget::leaveEvent(event);
}

void ColorPreviewWidget::onModifierPoll()
{
    const Qt::KeyboardModifiers modifiers = QGuiApplication::queryKeyboardModifiers();
    if (modifiers == m_modifiers)
        return;
    m_modifiers = modifiers;
    update();
}

void ColorPreviewWidget::mousePressEvent(QMouseEvent *event)
{
    // Drops a confirmation whose release did not arrive here, so a later click cannot show it.
    m_pendingTip.clear();
    if (event->button() == Qt::LeftButton) {
        // The event's own modifiers decide, since the polled ones can lag behind by an interval.
        const QString text = copyText(m_color, event->modifiers());
        if (!text.isEmpty()) {
            if (QClipboard *clipboard = QGuiApplication::clipboard())
                clipboard->setText(text);
            m_pendingTip = confirmationText(text, event->modifiers());
        }
    }
    // QWidget's handler marks the event as ignored, so the accept has to come after it.
    QWidget::mousePressEvent(event);
    // Handled here; passed on to the parents it would close the confirmation right away.
    if (!m_pendingTip.isEmpty())
        event->accept();
}

void ColorPreviewWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && !m_pendingTip.isEmpty()) {
        QToolTip::showText(event->globalPosition().toPoint(), m_pendingTip, this, QRect(), 1500);
        m_pendingTip.clear();
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void ColorPreviewWidget::contextMenuEvent(QContextMenuEvent *event)
{
    // Not exec: the copy happens from the menu's own signal, and tests can reach the menu.
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("previewCopyMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QPoint at = event->globalPos();
    const std::pair<QString, ColorCopy::Format> entries[] = {
        {tr("复制HEX"), ColorCopy::Format::Hex},
        {tr("复制RGB"), ColorCopy::Format::Rgb},
        {tr("复制为OKLCH"), ColorCopy::Format::Oklch},
    };
    for (const auto &[label, format] : entries) {
        // The lambda holds its own format and position, because entries and event are gone by the
        // time an item is chosen. m_color is read at that moment, so the colour copied is the one
        // current then.
        connect(menu->addAction(label), &QAction::triggered, this, [this, format = format, at] {
            ColorCopy::copy(ColorCopy::text(m_color, format), this, at);
        });
    }
    menu->popup(at);
    event->accept();
}
