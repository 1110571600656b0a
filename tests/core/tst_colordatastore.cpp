/*
 * Checks the store that keeps a colour palette for each photo path, partly by calling it directly
 * and partly through ColorAdjuster, whose edits and resets arrive in the same store. The tests
 * rest on the store holding two palettes per path: the current one, which edits change, and the
 * extracted one, which resets return to. Most set a palette, change it, and then compare the
 * current colours, the edited flag and the signals sent. Snapshots carry the current palettes as
 * plain variant data and are restored only onto paths that are still present with the same number
 * of colours.
 */
#include "core/ColorAdjuster.h"
#include "core/ColorDataStore.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Gives every colour an equal share, so three colours get one third each and the shares add up to
// one. Tests that need to recognise a share set their own.
QList<ColorInfo> palette(std::initializer_list<QColor> colours)
{
    QList<ColorInfo> list;
    const double share = 1.0 / double(colours.size());
    for (const QColor &c : colours)
        list.append(ColorInfo::fromRgb(c.red(), c.green(), c.blue(), share));
    return list;
}

} // namespace

// The store is shared by the whole process: each test starts from an empty one.
class tst_ColorDataStore : public QObject
{
    Q_OBJECT

private slots:
    // Reading a path that was never set yields an empty list, which later tests use as their sign
    // that no entry exists.
    void initTestCase();
    // Qt Test calls this before each test function and also before each data row, so edits made by
    // one row don't reach the next.
    void init() { store.clear(); }
    void setColorsAndRead();
    void setColorEditsOneColour();
    void ignoredEdits_data();
    void ignoredEdits();
    void resets();
    void setColorsReplacesBothLists();
    void snapshotFormat();
    void snapshotRoundTrip();
    void restoreInvalidStateChangesNothing_data();
    void restoreInvalidStateChangesNothing();
    void receiversMayCallBack();
    void queuedSignalsCarryPalettes();
    void clearForgetsEveryPalette();

private:
    // Bound to the one instance of the process. A signal spy on it therefore also sees changes
    // made through ColorAdjuster.
    ColorDataStore &store = ColorDataStore::instance();
    // The valid indexes are 0 to 2, which makes 3 the first one past the end in the tests of
    // ignored edits.
    const QList<ColorInfo> m_three
        = palette({QColor(10, 20, 30), QColor(200, 100, 50), QColor(0, 255, 0)});
};

void tst_ColorDataStore::initTestCase()
{
    QVERIFY(store.colors(QStringLiteral("/never/added.png")).isEmpty());
}

void tst_ColorDataStore::setColorsAndRead()
{
    const QString path = QStringLiteral("/photos/read.jpg");
    QSignalSpy changed(&store, &ColorDataStore::colorsChanged);
    // The spy already exists at this point, so the count of one belongs to this call alone.
    store.setColors(path, m_three);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toString(), path);
    QCOMPARE(store.colors(path), m_three);
    QVERIFY(store.colors(path.toUpper()).isEmpty()); // paths compare exactly
}

void tst_ColorDataStore::setColorEditsOneColour()
{
    const QString path = QStringLiteral("/photos/edit.jpg");
    QList<ColorInfo> colours = m_three;
    // Differs from the one third that palette() assigns. If an edit recomputed equal shares, the
    // check at the end would notice it.
    colours[2].ratio = 0.125;
    store.setColors(path, colours);
    // A freshly set palette does not count as edited, whatever its shares are.
    QVERIFY(!store.isEdited(path));
    QSignalSpy changed(&store, &ColorDataStore::colorsChanged);
    ColorAdjuster::instance().setColor(path, 2, QColor(0xab, 0xcd, 0xef));
    QVERIFY(store.isEdited(path));

    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toString(), path);
    const QList<ColorInfo> now = store.colors(path);
    QCOMPARE(now.size(), 3);
    // The neighbours are compared whole, so an edit that touched their colour or share would fail
    // here.
    QCOMPARE(now[0], colours[0]);
    QCOMPARE(now[1], colours[1]);
    QCOMPARE(now[2].hex, QStringLiteral("#ABCDEF"));
    QCOMPARE(now[2].r, 0xab);
    QCOMPARE(now[2].g, 0xcd);
    QCOMPARE(now[2].b, 0xef);
    QCOMPARE(now[2].ratio, 0.125); // an edit never changes the share

    // Undoing the edit by hand, or a reset, makes it the extracted palette again.
    store.resetAllColors(path);
    QVERIFY(!store.isEdited(path));
    QVERIFY(!store.isEdited(QStringLiteral("/photos/never-seen.jpg")));
}

// Each row names a call that must have no effect. The rows with an unknown path use index 0, which
// would be valid for a known one, so the path alone is the reason to ignore them. The index is not
// used by "resetAll".
void tst_ColorDataStore::ignoredEdits_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("index");
    const QString known = QStringLiteral("/photos/ignored.jpg");
    const QString unknown = QStringLiteral("/photos/unknown.jpg");
    QTest::newRow("set past end") << "set" << known << 3;
    QTest::newRow("set negative") << "set" << known << -1;
    QTest::newRow("set unknown path") << "set" << unknown << 0;
    QTest::newRow("reset past end") << "reset" << known << 3;
    QTest::newRow("reset negative") << "reset" << known << -1;
    QTest::newRow("reset unknown path") << "reset" << unknown << 0;
    QTest::newRow("reset all unknown path") << "resetAll" << unknown << 0;
}

void tst_ColorDataStore::ignoredEdits()
{
    QFETCH(QString, operation);
    QFETCH(QString, path);
    QFETCH(int, index);
    const QString known = QStringLiteral("/photos/ignored.jpg");
    store.setColors(known, m_three);
    store.setColor(known, 0, Qt::white); // an edit that a wrong reset would undo
    const QList<ColorInfo> before = store.colors(known);

    // Created after the set-up, so the signals of the two preparing calls are not counted.
    QSignalSpy changed(&store, &ColorDataStore::colorsChanged);
    if (operation == "set")
        ColorAdjuster::instance().setColor(path, index, Qt::red);
    else if (operation == "reset")
        ColorAdjuster::instance().resetColor(path, index);
    else
        ColorAdjuster::instance().resetAllColors(path);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(store.colors(known), before);
    // An ignored call must not create an entry for the unknown path either.
    QVERIFY(store.colors(QStringLiteral("/photos/unknown.jpg")).isEmpty());
}

// Changes all three colours first, so that a reset of one can be told apart from a reset of the
// whole palette.
void tst_ColorDataStore::resets()
{
    const QString path = QStringLiteral("/photos/reset.jpg");
    store.setColors(path, m_three);
    store.setColor(path, 0, Qt::black);
    store.setColor(path, 1, Qt::white);
    store.setColor(path, 2, Qt::blue);

    QSignalSpy changed(&store, &ColorDataStore::colorsChanged);
    ColorAdjuster::instance().resetColor(path, 1);
    QCOMPARE(changed.count(), 1);
    QList<ColorInfo> now = store.colors(path);
    QCOMPARE(now[0].hex, QStringLiteral("#000000"));
    QCOMPARE(now[1], m_three[1]);
    QCOMPARE(now[2].hex, QStringLiteral("#0000FF"));

    ColorAdjuster::instance().resetAllColors(path);
    // The spy keeps counting from the single reset, so two means that restoring the whole palette
    // sent one signal and not one per colour.
    QCOMPARE(changed.count(), 2);
    QCOMPARE(store.colors(path), m_three);
}

// The second palette has two colours where the first had three. Edits and extracted colours of the
// first must both be gone, or the final reset would bring back the old palette.
void tst_ColorDataStore::setColorsReplacesBothLists()
{
    const QString path = QStringLiteral("/photos/reextract.jpg");
    store.setColors(path, m_three);
    store.setColor(path, 0, Qt::white);
    const QList<ColorInfo> fresh = palette({QColor(1, 2, 3), QColor(4, 5, 6)});
    store.setColors(path, fresh);
    QCOMPARE(store.colors(path), fresh);
    store.setColor(path, 1, Qt::red);
    store.resetAllColors(path);
    QCOMPARE(store.colors(path), fresh); // reset goes back to the new extraction
}

// Fixes the layout of a snapshot: a map from path to a list, with one map of five entries per
// colour.
void tst_ColorDataStore::snapshotFormat()
{
    const QString path = QStringLiteral("/photos/format.jpg");
    store.setColors(path, m_three);
    store.setColor(path, 1, QColor(0x12, 0x34, 0x56));
    const QVariant state = store.snapshot();
    QCOMPARE(state.typeId(), QMetaType::QVariantMap);
    QCOMPARE(state.toMap().keys(), QStringList {path});
    const QVariantList list = state.toMap().value(path).toList();
    QCOMPARE(list.size(), 3);
    const QVariantMap edited = list[1].toMap();
    // A QVariantMap keeps its keys sorted, so the expected list is in alphabetical order and not
    // in the order of insertion.
    QCOMPARE(edited.keys(), (QStringList {"b", "g", "hex", "pct", "r"}));
    // toInt() would also accept a number stored as text, so the stored type is checked separately.
    QCOMPARE(edited.value("r").typeId(), QMetaType::Int);
    QCOMPARE(edited.value("r").toInt(), 0x12);
    QCOMPARE(edited.value("g").toInt(), 0x34);
    QCOMPARE(edited.value("b").toInt(), 0x56);
    QCOMPARE(edited.value("hex").toString(), QStringLiteral("#123456"));
    QCOMPARE(edited.value("pct").typeId(), QMetaType::Double);
    // The share is stored as it is, so one third stays 0.333... and is not scaled to 33.
    QCOMPARE(edited.value("pct").toDouble(), m_three[1].ratio);
    QCOMPARE(list[0].toMap().value("hex").toString(), m_three[0].hex);
}

// Covers three situations in one restore: a path that still fits, one whose palette has changed
// its length, and one the snapshot doesn't know.
void tst_ColorDataStore::snapshotRoundTrip()
{
    const QString a = QStringLiteral("/photos/round-a.jpg");
    const QString b = QStringLiteral("/photos/round-b.jpg");
    const QString later = QStringLiteral("/photos/round-later.jpg");
    store.setColors(a, m_three);
    store.setColors(b, m_three);
    store.setColor(a, 0, Qt::white);
    const QList<ColorInfo> aBefore = store.colors(a);
    const QVariant state = store.snapshot();

    store.setColor(a, 0, Qt::black);
    store.setColor(a, 2, Qt::black);
    const QList<ColorInfo> resized = palette({QColor(9, 9, 9), QColor(8, 8, 8)});
    store.setColors(b, resized); // other length: the snapshot no longer fits
    store.setColors(later, m_three); // not in the snapshot: untouched

    QSignalSpy all(&store, &ColorDataStore::allDataChanged);
    QSignalSpy changed(&store, &ColorDataStore::colorsChanged);
    store.restoreSnapshot(state);
    // A restore announces itself once for the whole store and sends no signal per path, so views
    // have to listen to both signals.
    QCOMPARE(all.count(), 1);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(store.colors(a), aBefore);
    QCOMPARE(store.colors(b), resized);
    QCOMPARE(store.colors(later), m_three);

    // A snapshot never creates entries.
    QVariantMap extra = state.toMap();
    // Reuses the valid palette of another path, so the missing entry is the only reason for the
    // store to pass over it.
    extra.insert(QStringLiteral("/photos/ghost.jpg"), extra.value(a));
    store.restoreSnapshot(extra);
    QVERIFY(store.colors(QStringLiteral("/photos/ghost.jpg")).isEmpty());

    // After a restore the extracted palette is still the reset target.
    store.resetAllColors(a);
    QCOMPARE(store.colors(a), m_three);
}

void tst_ColorDataStore::restoreInvalidStateChangesNothing_data()
{
    QTest::addColumn<QVariant>("state");
    QTest::newRow("invalid") << QVariant();
    QTest::newRow("empty map") << QVariant(QVariantMap());
    QTest::newRow("not a map") << QVariant(QStringLiteral("photo"));
    // The path is the one the test sets up, so the restore gets as far as its value and has to
    // reject a string where a list belongs.
    QTest::newRow("list instead of palette")
        << QVariant(QVariantMap {{"/photos/invalid.jpg", QStringLiteral("#FFFFFF")}});
}

void tst_ColorDataStore::restoreInvalidStateChangesNothing()
{
    QFETCH(QVariant, state);
    const QString path = QStringLiteral("/photos/invalid.jpg");
    store.setColors(path, m_three);
    store.setColor(path, 0, Qt::white);
    // Includes the white edit, so a restore that fell back to the extracted palette would be
    // noticed.
    const QList<ColorInfo> before = store.colors(path);
    QSignalSpy all(&store, &ColorDataStore::allDataChanged);
    store.restoreSnapshot(state);
    // The signal is sent even though nothing was changed. receiversMayCallBack() makes use of this
    // to trigger its second receiver.
    QCOMPARE(all.count(), 1);
    QCOMPARE(store.colors(path), before);
}

void tst_ColorDataStore::receiversMayCallBack()
{
    // Signals come after the lock is released: a receiver reading the store must not hang.
    const QString path = QStringLiteral("/photos/callback.jpg");
    QList<ColorInfo> seen;
    QVariant snapshotSeen;
    // Sender and receiver live in the same thread, so the connection is direct and the variable is
    // filled before the call on the store returns.
    auto c1 = connect(&store, &ColorDataStore::colorsChanged, this,
                      [&](const QString &p) { seen = store.colors(p); });
    auto c2 = connect(&store, &ColorDataStore::allDataChanged, this,
                      [&] { snapshotSeen = store.snapshot(); });
    store.setColors(path, m_three);
    QCOMPARE(seen, m_three);
    store.setColor(path, 0, Qt::white);
    QCOMPARE(seen[0].hex, QStringLiteral("#FFFFFF"));
    store.restoreSnapshot(QVariant());
    QVERIFY(snapshotSeen.toMap().contains(path));
    // The lambdas hold references to local variables, while the store lives on after this
    // function. Left connected, they would write to variables that no longer exist as soon as a
    // later test changes the store.
    disconnect(c1);
    disconnect(c2);
}

void tst_ColorDataStore::queuedSignalsCarryPalettes()
{
    // Queued connections look argument types up by name once the store exists.
    QVERIFY(QMetaType::fromName("QList<ColorInfo>").isValid());
    QVERIFY(QMetaType::fromName("ColorInfo").isValid());
    QCOMPARE(QVariant::fromValue(m_three).value<QList<ColorInfo>>(), m_three);

    // Streamable like the other types that travel, also inside a QVariant.
    QByteArray bytes;
    {
        // The inner scope ends the writing stream before the bytes are read back.
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << QVariant::fromValue(m_three);
    }
    QDataStream in(bytes);
    QVariant back;
    in >> back;
    QCOMPARE(in.status(), QDataStream::Ok);
    QCOMPARE(back.value<QList<ColorInfo>>(), m_three);
}

void tst_ColorDataStore::clearForgetsEveryPalette()
{
    const QString a = QStringLiteral("/photos/clear-a.jpg");
    const QString b = QStringLiteral("/photos/clear-b.jpg");
    store.setColors(a, m_three);
    store.setColors(b, m_three);
    // The edit makes the later check of the edited flag meaningful, since an unedited path would
    // report false anyway.
    store.setColor(b, 0, Qt::white);
    QSignalSpy all(&store, &ColorDataStore::allDataChanged);
    store.clear();
    QCOMPARE(all.count(), 1); // views showing a palette learn that it went
    QVERIFY(store.colors(a).isEmpty());
    QVERIFY(store.colors(b).isEmpty());
    QVERIFY(!store.isEdited(b));
    // The snapshot must have no key left, not even one with an empty palette.
    QCOMPARE(store.snapshot().toMap(), QVariantMap());
    // A path set again starts from its new extraction only.
    store.setColors(b, m_three);
    QVERIFY(!store.isEdited(b));
}

QTEST_MAIN(tst_ColorDataStore)
#include "tst_colordatastore.moc"
