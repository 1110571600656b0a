#pragma once

#include <QColor>
#include <QCoreApplication>
#include <QPoint>
#include <QString>

#include <optional>

class QWidget;

// Copies a colour's text to the clipboard and confirms it without interrupting: a note next to
// the pointer and the same words in the status bar ("Copied #0A0605").
class ColorCopy
{
    Q_DECLARE_TR_FUNCTIONS(ColorCopy)
public:
    enum class Format { Hex, Rgb, Oklch };
    // What a click with these modifiers copies: Ctrl and Shift together OKLCH, Ctrl alone HEX,
    // Shift alone RGB; nothing for a plain click.
    static std::optional<Format> formatFor(Qt::KeyboardModifiers modifiers);
    // "#FF0000", "rgb(255, 0, 0)" or "oklch(62.80% 0.2577 29.23)".
    static QString text(const QColor &color, Format format);

    static QString confirmation(const QString &text);
    // globalPos: where the pointer was; widget: the one clicked, which owns the note.
    static void copy(const QString &text, QWidget *widget, const QPoint &globalPos);
};
