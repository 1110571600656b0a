#pragma once

#include "tools/ColorPicker.h"

#include <QLineEdit>
#include <QTest>

// Replaces the picker's HEX entry as a user would and confirms it with Return.
inline void typeHex(ColorPicker &picker, const QString &text)
{
    QLineEdit *edit = picker.hexEdit();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}
