// The palette library's panel: filtering, renaming in place and reordering by drag.
#include "tools/PaletteLibrary.h"
#include "tools/SavedPaletteRow.h"
#include "tools/SavedPalettesPanel.h"

#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QtTest>

namespace {

// The order matters: signals and drops identify a palette by its index here, so Ocean is 0, Forest
// 1 and Ember 2. The filter rows also depend on these exact names and colours.
QList<SavedPalette> library()
{
    return {PaletteLibrary::fromColors({QColor("#003366"), QColor("#808080")}, "Ocean"),
            PaletteLibrary::fromColors({QColor("#224422"), QColor("#FF0000")}, "Forest"),
            PaletteLibrary::fromColors({QColor("#FF8800"), QColor("#FFFFFF")}, "Ember")};
}

// Names are gathered in the order of visibleRows, so comparing the lists checks both which rows
// are shown and their order.
QStringList shownNames(const SavedPalettesPanel &panel)
{
    QStringList names;
    for (const SavedPaletteRow *row : panel.visibleRows())
        names.append(row->name());
    return names;
}

} // namespace

class TestSavedPalettesPanel : public QObject
{
    Q_OBJECT
private slots:
    void moveTarget_data()
    {
        // shown holds the library indices that pass the filter, from is the library index being
        // dragged, and insertAt is a gap in the shown list, from 0 to its size. to is the index
        // after the dragged palette has been taken out, or -1 when nothing moves.
        QTest::addColumn<QList<int>>("shown");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("insertAt");
        QTest::addColumn<int>("to");
        const QList<int> all = {0, 1, 2, 3};
        // Gap 4 is behind palette 3; taking out palette 0 shifts everything up by one, so it lands
        // at 3. Moving up needs no such step: from 3 to gap 1 gives 1.
        QTest::newRow("first to the end") << all << 0 << 4 << 3;
        QTest::newRow("last to the top") << all << 3 << 0 << 0;
        QTest::newRow("down between two") << all << 0 << 2 << 1;
        QTest::newRow("up between two") << all << 3 << 1 << 1;
        // The gaps on both sides of a row leave it where it is: for palette 2, gap 2 is its own
        // place and gap 3 less the removed row is 2 again.
        QTest::newRow("just above itself") << all << 2 << 2 << -1;
        QTest::newRow("just below itself") << all << 2 << 3 << -1;
        // Gap 1 of {1, 3} is just before palette 3. Taking out palette 0 from above it turns 3
        // into 2, so hidden palettes still count in the result.
        QTest::newRow("filtered: before a shown row") << QList<int> {1, 3} << 0 << 1 << 2;
        QTest::newRow("filtered: up to the top shown") << QList<int> {1, 3} << 3 << 0 << 1;
        // Gap 2 is past the last shown row, so the place is right behind palette 2: index 3, less
        // one for the removed palette 0.
        QTest::newRow("filtered: down below the last shown") << QList<int> {0, 2} << 0 << 2 << 2;
        QTest::newRow("nothing shown") << QList<int>() << 0 << 0 << -1;
    }
    void moveTarget()
    {
        QFETCH(QList<int>, shown);
        QFETCH(int, from);
        QFETCH(int, insertAt);
        QFETCH(int, to);
        QCOMPARE(SavedPalettesPanel::moveTarget(shown, from, insertAt), to);
    }

    void insertPosition()
    {
        // The result is the number of row centres above the pointer: 21 has passed only 20 and
        // gives 1, while 119 has passed 20 and 70 but not 120 and gives 2.
        const QList<int> centres = {20, 70, 120};
        QCOMPARE(SavedPalettesPanel::insertPosition(centres, 5), 0);
        QCOMPARE(SavedPalettesPanel::insertPosition(centres, 21), 1);
        QCOMPARE(SavedPalettesPanel::insertPosition(centres, 119), 2);
        QCOMPARE(SavedPalettesPanel::insertPosition(centres, 400), 3);
    }

    void filter_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("empty shows all") << "" << QStringList {"Ocean", "Forest", "Ember"};
        QTest::newRow("by name") << "ore" << QStringList {"Forest"};
        QTest::newRow("by colour") << "#808080" << QStringList {"Ocean"};
        // In three-digit notation f00 is #FF0000, Forest's second colour, which no other palette
        // here has.
        QTest::newRow("by short hex") << "f00" << QStringList {"Forest"};
        QTest::newRow("nothing") << "#00FFFF" << QStringList();
    }
    // The filter box hides the rows it does not find, keeps doing so across a rebuild, and says
    // when nothing is left.
    void filter()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, names);
        SavedPalettesPanel panel;
        panel.setPalettes(library());
        // isVisible is false for any child of a window that is not shown, so without this the
        // check of the label below could not succeed for an empty result.
        panel.show();
        panel.filterEdit()->setText(query);
        QCOMPARE(shownNames(panel), names);
        // This rebuilds the rows without touching the filter box, so the text already in it has to
        // be applied to the new ones.
        panel.setPalettes(library());
        QCOMPARE(shownNames(panel), names);
        auto *noMatch = panel.findChild<QLabel *>("savedNoMatch");
        QCOMPARE(noMatch->isVisible(), names.isEmpty());
    }

    void renameInPlace_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("requested"); // empty: none
        QTest::newRow("Enter keeps") << "Deep sea" << int(Qt::Key_Return) << "Deep sea";
        QTest::newRow("Escape drops") << "Deep sea" << int(Qt::Key_Escape) << "";
        QTest::newRow("blank is no name") << "   " << int(Qt::Key_Return) << "";
        QTest::newRow("same name asks nothing") << "Forest" << int(Qt::Key_Return) << "";
    }
    // A double-click on the name opens its editor; a double-click on the colours still loads.
    void renameInPlace()
    {
        QFETCH(QString, typed);
        QFETCH(int, key);
        QFETCH(QString, requested);
        SavedPalettesPanel panel;
        panel.setPalettes(library());
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QSignalSpy rename(&panel, &SavedPalettesPanel::renameRequested);
        QSignalSpy load(&panel, &SavedPalettesPanel::loadRequested);
        // With no filter set, row 1 is Forest, and 1 is also the index both signals have to carry.
        SavedPaletteRow *row = panel.rows().at(1);

        QTest::mouseDClick(row->stripeArea(), Qt::LeftButton);
        QCOMPARE(load.size(), 1);
        QCOMPARE(load.first().first().toInt(), 1);
        QVERIFY(!row->nameEditor());

        // The double-click is sent to the row itself, aimed at the label's centre.
        QTest::mouseDClick(row, Qt::LeftButton, {}, row->nameLabel()->geometry().center());
        QLineEdit *editor = row->nameEditor();
        QVERIFY(editor);
        QCOMPARE(editor->text(), QStringLiteral("Forest"));
        editor->setText(typed);
        QTest::keyClick(editor, Qt::Key(key));
        // Return and Escape both close the editor. The load count stays at 1 from the earlier
        // double-click, so the one on the name did not load as well.
        QVERIFY(!row->nameEditor());
        QCOMPARE(load.size(), 1);
        if (requested.isEmpty()) {
            QCOMPARE(rename.size(), 0);
        } else {
            QCOMPARE(rename.size(), 1);
            QCOMPARE(rename.first().at(0).toInt(), 1);
            QCOMPARE(rename.first().at(1).toString(), requested);
        }
    }

    void dropReorders_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("where"); // above or below the row of that name
        QTest::addColumn<int>("to"); // -1: nothing asked
        // Above Ocean is gap 0, so Ember lands at 0. Below Ember is gap 3, less one for the
        // removed Ocean, which gives 2. Above Forest is Forest's own gap, so nothing is asked.
        QTest::newRow("last onto the top") << "" << 2 << "above Ocean" << 0;
        QTest::newRow("first below the last") << "" << 0 << "below Ember" << 2;
        QTest::newRow("onto its own place") << "" << 1 << "above Forest" << -1;
        QTest::newRow("filtered list") << "e" << 0 << "below Ember" << 2;
    }
    void dropReorders()
    {
        QFETCH(QString, query);
        QFETCH(int, from);
        QFETCH(QString, where);
        QFETCH(int, to);
        SavedPalettesPanel panel;
        panel.setPalettes(library());
        panel.filterEdit()->setText(query);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QSignalSpy moved(&panel, &SavedPalettesPanel::moveRequested);
        // The text splits into a side and a palette name, so names used in these rows have to be
        // single words.
        const QStringList words = where.split(' ');
        QRect target;
        for (const SavedPaletteRow *row : panel.visibleRows())
            if (row->name() == words.at(1))
                target = row->geometry();
        // A default QRect is invalid, so this fails when the named row is not among the shown
        // ones.
        QVERIFY(target.isValid());
        // Two pixels inside the edge keeps the pointer on the row, yet clearly in its upper or
        // lower half.
        const QPoint at(target.center().x(),
                        words.first() == "above" ? target.top() + 2 : target.bottom() - 2);

        QMimeData mime;
        // The drag's payload is the palette's index as decimal text. The events keep only a
        // pointer to mime, so it has to outlive both of them.
        mime.setData(SavedPaletteRow::MimeType, QByteArray::number(from));
        QDragEnterEvent enter(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // sendEvent delivers the event before it returns, so the marker can be checked at once
        // without running a real drag.
        QApplication::sendEvent(panel.listWidget(), &enter);
        QVERIFY(enter.isAccepted());
        // The marker shows where a move would land, and nothing for a drop that moves nothing.
        auto *marker = panel.listWidget()->findChild<QWidget *>("savedDropMarker");
        QCOMPARE(marker->isVisible(), to >= 0);
        if (to >= 0) {
            const int gapY = words.first() == "above" ? target.top() : target.bottom();
            QVERIFY2(std::abs(marker->geometry().center().y() - gapY) <= 4,
                     qPrintable(QString::number(marker->geometry().center().y())));
        }
        QDropEvent drop(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(panel.listWidget(), &drop);
        QVERIFY(!marker->isVisible());
        if (to < 0) {
            // The move request may come after the drop has been handled, so pending events run
            // before the count of zero means anything. The moving case waits with QTRY_COMPARE for
            // the same reason.
            QCoreApplication::processEvents();
            QCOMPARE(moved.size(), 0);
            return;
        }
        QTRY_COMPARE(moved.size(), 1);
        QCOMPARE(moved.first().at(0).toInt(), from);
        QCOMPARE(moved.first().at(1).toInt(), to);
    }

    // Something else dropped on the list is refused.
    void foreignDropRefused()
    {
        SavedPalettesPanel panel;
        panel.setPalettes(library());
        QMimeData mime;
        // The text reads as a colour, but the data lacks SavedPaletteRow::MimeType, which the
        // accepted drags above carry.
        mime.setText("#FF0000");
        QDragEnterEvent enter({5, 5}, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(panel.listWidget(), &enter);
        QVERIFY(!enter.isAccepted());
    }
};

QTEST_MAIN(TestSavedPalettesPanel)
#include "tst_savedpalettespanel.moc"
