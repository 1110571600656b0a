// Closing the panel with a half-typed HEX value: destroying the widgets moves the focus out of
// the field, which reports a finished edit. Nothing may act on it once the editor is going.

#include "tools/ColorPicker.h"
#include "tools/ColorWheelDraft.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <functional>

namespace {

// Makes an editor, returns its HEX field and connects onChange to the signal a user edit emits.
using Maker = std::function<QWidget *(QLineEdit **hex, const std::function<void()> &onChange)>;

} // namespace

Q_DECLARE_METATYPE(Maker)

class tst_EditorDestruction : public QObject
{
    Q_OBJECT

private slots:
    void pendingHexEditDiesWithTheEditor_data();
    void pendingHexEditDiesWithTheEditor();
};

void tst_EditorDestruction::pendingHexEditDiesWithTheEditor_data()
{
    QTest::addColumn<Maker>("make");
    QTest::newRow("colour picker") << Maker([](QLineEdit **hex, const std::function<void()> &f) {
        auto *picker = new ColorPicker;
        *hex = picker->hexEdit();
        QObject::connect(picker, &ColorPicker::colorChanged, f);
        return picker;
    });
    QTest::newRow("colour wheel") << Maker([](QLineEdit **hex, const std::function<void()> &f) {
        auto *wheel = new ColorWheelDraft;
        *hex = wheel->nodeEditor()->hexEdit();
        QObject::connect(wheel, &ColorWheelDraft::colorsChanged, f);
        QObject::connect(wheel, &ColorWheelDraft::baseColorChanged, f);
        return wheel;
    });
}

void tst_EditorDestruction::pendingHexEditDiesWithTheEditor()
{
    QFETCH(Maker, make);
    int changes = 0;
    QLineEdit *hex = nullptr;
    QWidget *editor = make(&hex, [&changes] { ++changes; });
    editor->show();
    QApplication::setActiveWindow(editor);
    QVERIFY(QTest::qWaitForWindowActive(editor));
    hex->setFocus();
    QTRY_VERIFY(hex->hasFocus());
    hex->selectAll();
    QTest::keyClicks(hex, QStringLiteral("#00ff00"));
    QCOMPARE(changes, 0); // typed, not yet finished

    delete editor;
    QCOMPARE(changes, 0);
}

QTEST_MAIN(tst_EditorDestruction)
#include "tst_editordestruction.moc"
