/*
 * Turns a colour into one of three text notations, puts such text on the clipboard and confirms
 * the copy. Held modifiers pick a format, the format gives the text, and copy reports it first and
 * then shows a tooltip, either at once or through a filter object that waits for the mouse
 * release.
 */
#include "tools/ColorCopy.h"

#include "core/ColorScience.h"
#include "core/ColorText.h"
#include "core/CssColor.h"
#include "core/ErrorHandler.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QPointer>
#include <QRect>
#include <QToolTip>
#include <QWidget>

namespace {

constexpr int NoteMs = 1500;

// Shows the note once the button that copied is released: a tooltip shown while it is still
// down would close at the release.
class NoteOnRelease : public QObject
{
public:
    NoteOnRelease(QWidget *widget, const QString &note, const QPoint &globalPos)
        : QObject(widget)
        , m_widget(widget)
        , m_note(note)
        , m_globalPos(globalPos)
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_widget && event->type() == QEvent::MouseButtonRelease) {
            QToolTip::showText(m_globalPos, m_note, m_widget, QRect(), NoteMs);
            // The filter stays installed until the event loop deletes it; with m_widget cleared,
            // another release in between no longer matches the test above.
            deleteLater();
            m_widget = nullptr;
        }
        // The release is only observed, so the button still handles it as usual.
        return false;
    }

private:
    QPointer<QWidget> m_widget;
    QString m_note;
    QPoint m_globalPos;
};

} // namespace

std::optional<ColorCopy::Format> ColorCopy::formatFor(Qt::KeyboardModifiers modifiers)
{
    const bool control = modifiers & Qt::ControlModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    // Tested first, since each single-modifier test below would also match Ctrl+Shift.
    if (control && shift)
        return Format::Oklch;
    if (control)
        return Format::Hex;
    if (shift)
        return Format::Rgb;
    return std::nullopt;
}

QString ColorCopy::text(const QColor &color, Format format)
{
    switch (format) {
    case Format::Hex:
        // Hex shares the return after the switch, which also covers a value outside the enum.
        break;
    case Format::Rgb:
        return ColorText::rgb(color);
    case Format::Oklch:
        return CssColor::oklch(ColorScience::toOkLch(color));
    }
    return ColorText::hex(color);
}

QString ColorCopy::confirmation(const QString &text)
{
    return tr("已复制 %1").arg(text);
}

void ColorCopy::copy(const QString &text, QWidget *widget, const QPoint &globalPos)
{
    QApplication::clipboard()->setText(text);
    const QString note = confirmation(text);
    ErrorHandler::instance().report(ErrorHandler::Info, note);
    // Without a widget only the tooltip is dropped; the clipboard and the report are already done.
    if (!widget)
        return;
    if (QApplication::mouseButtons() != Qt::NoButton)
        new NoteOnRelease(widget, note, globalPos);
    else
        QToolTip::showText(globalPos, note, widget, QRect(), NoteMs);
}
