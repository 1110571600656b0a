#pragma once

#include <QCoreApplication>
#include <QPoint>
#include <QString>

class QWidget;

// Copies a colour's text to the clipboard and confirms it without interrupting: a note next to
// the pointer and the same words in the status bar ("Copied #0A0605").
class ColorCopy
{
    Q_DECLARE_TR_FUNCTIONS(ColorCopy)
public:
    static QString confirmation(const QString &text);
    // globalPos: where the pointer was; widget: the one clicked, which owns the note.
    static void copy(const QString &text, QWidget *widget, const QPoint &globalPos);
};
