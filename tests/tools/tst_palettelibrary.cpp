// The palette library: names, order, undo, the file on disk (old unnamed libraries, damaged
// files) and names through the palette formats.
#include "core/PaletteFormats.h"
#include "core/UndoManager.h"
#include "tools/ColorWheelDraft.h"
#include "tools/HarmonyPalette.h"
#include "tools/PaletteLibrary.h"
#include "tools/PaletteLibraryFile.h"
#include "tools/PaletteTransfer.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Goes through PaletteLibrary::fromColors, so expected values get the same conversion as palettes
// the library makes itself. An empty name is passed on as it is; append then gives the palette a
// default one.
SavedPalette paletteOf(const QString &name, const QStringList &hexes)
{
    QList<QColor> colors;
    for (const QString &hex : hexes)
        colors.append(QColor::fromString(hex));
    return PaletteLibrary::fromColors(colors, name);
}

// Keeps the list's order, so one comparison of names checks both the names and the positions.
QStringList namesOf(const QList<SavedPalette> &palettes)
{
    QStringList names;
    for (const SavedPalette &palette : palettes)
        names.append(palette.name);
    return names;
}

// QColor::name returns lower-case digits; they are raised to upper case to match the literals in
// the tests. HexRgb leaves alpha out of the comparison.
QStringList hexesOf(const QList<QColor> &colors)
{
    QStringList hexes;
    for (const QColor &color : colors)
        hexes.append(color.name(QColor::HexRgb).toUpper());
    return hexes;
}

// The edit, undo and damage tests rely on these positions: A at 0, B at 1, C at 2, each with two
// colours that no other palette here has.
PaletteLibrary threePalettes()
{
    PaletteLibrary library;
    library.append(paletteOf("A", {"#FF0000", "#00FF00"}));
    library.append(paletteOf("B", {"#0000FF", "#FFFF00"}));
    library.append(paletteOf("C", {"#000000", "#FFFFFF"}));
    return library;
}

// A library as it was kept before palettes had names: the same maps, no "name", no version.
QByteArray unnamedLibrary(const QList<QStringList> &palettes, const QStringList &names = {})
{
    QJsonArray list;
    for (int i = 0; i < palettes.size(); ++i) {
        // Each palette is encoded alone and its one object taken out of "palettes" again, so the
        // keys follow whatever encode writes today and only the name differs.
        QJsonObject object
            = QJsonDocument::fromJson(PaletteLibraryFile::encode({paletteOf({}, palettes.at(i))}))
                  .object()
                  .value("palettes")
                  .toArray()
                  .first()
                  .toObject();
        object.remove("name");
        // QList::value gives an empty string past the end, so the default empty list leaves every
        // palette unnamed and names.at(i) is reached only for an index that exists.
        if (!names.value(i).isEmpty())
            object.insert("name", names.at(i));
        list.append(object);
    }
    // The root object is built anew with "palettes" alone, which is what leaves the version out.
    return QJsonDocument(QJsonObject {{"palettes", list}}).toJson();
}

// WriteOnly truncates, so a second call replaces the former contents. The count check turns a
// short write into false, and the file is closed when the function returns.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened gives empty bytes, the same result as an empty file; tests that
// care about existence ask QFileInfo.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Qt Test runs each private slot as a test, once per row of the slot with the same name and
// "_data". The class holds no fields: each test builds its own library, palette or wheel, and only
// the UndoManager instance outlives a test.
class TestPaletteLibrary : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each data row. The undo manager is one shared instance, so a step left under
    // "wheel" would make the canUndo check at the start of overflowIsUndoable fail.
    void cleanup() { UndoManager::instance().clear(); }

    void nextDefaultName_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("next");
        QTest::newRow("empty library") << QStringList() << "色组 1";
        QTest::newRow("after one and two") << QStringList {"色组 1", "色组 2"} << "色组 3";
        // The next number is one above the highest in use, not the first free one: 1 and 3 give 4,
        // and 2 stays unused.
        QTest::newRow("a gap keeps counting up") << QStringList {"色组 1", "色组 3"} << "色组 4";
        QTest::newRow("own names do not count") << QStringList {"Ocean", "色组 2"} << "色组 3";
        // A trailing letter, a doubled blank, a prefix and a minus sign each keep a name out of
        // the count. With four palettes present the answer is still 1, so the number does not come
        // from the library's size either.
        QTest::newRow("look-alikes do not count")
            << QStringList {"色组 2x", "色组  5", "我的色组 9", "色组 -4"} << "色组 1";
    }
    void nextDefaultName()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, next);
        PaletteLibrary library;
        for (const QString &name : names)
            library.append(paletteOf(name, {"#101010", "#202020"}));
        // append has to keep given names as they are, doubled blank included; otherwise the
        // look-alike row would test other names than it lists.
        QCOMPARE(namesOf(library.palettes()), names);
        QCOMPARE(library.nextDefaultName(), next);
        // Appending without a name must use the very name that nextDefaultName announced just
        // before.
        library.append(paletteOf({}, {"#303030", "#404040"}));
        QCOMPARE(library.palettes().last().name, next);
    }

    void edits_data()
    {
        // An edit is written as verb, index and argument parted by single blanks, and the test
        // turns it into a call on threePalettes().
        QTest::addColumn<QString>("edit");
        QTest::addColumn<bool>("done");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("rename") << "rename 1 Ocean" << true << QStringList {"A", "Ocean", "C"};
        // Everything after the second blank is the new name, so rename receives "Dusk" with two
        // blanks on either side and has to trim them.
        QTest::newRow("rename trims blanks")
            << "rename 0   Dusk  " << true << QStringList {"Dusk", "B", "C"};
        // What reaches rename here is three blanks, which trim to nothing; the old name C stays.
        QTest::newRow("rename to blank refused")
            << "rename 2    " << false << QStringList {"A", "B", "C"};
        QTest::newRow("rename out of range")
            << "rename 3 X" << false << QStringList {"A", "B", "C"};
        // The second number is the index the palette has after the move: A taken from 0 and put at
        // 2 gives B, C, A.
        QTest::newRow("move first to last") << "move 0 2" << true << QStringList {"B", "C", "A"};
        QTest::newRow("move last to first") << "move 2 0" << true << QStringList {"C", "A", "B"};
        // False means that nothing changed, not only that an index was wrong.
        QTest::newRow("move onto itself") << "move 1 1" << false << QStringList {"A", "B", "C"};
        // Index 3 is one past the last palette and is refused, not taken as "to the end".
        QTest::newRow("move beyond the end") << "move 0 3" << false << QStringList {"A", "B", "C"};
        QTest::newRow("remove middle") << "remove 1" << true << QStringList {"A", "C"};
        QTest::newRow("remove negative") << "remove -1" << false << QStringList {"A", "B", "C"};
    }
    void edits()
    {
        QFETCH(QString, edit);
        QFETCH(bool, done);
        QFETCH(QStringList, names);
        PaletteLibrary library = threePalettes();
        const QStringList words = edit.split(' ');
        const int n = words.at(1).toInt();
        bool result = false;
        // section() returns the rest of the text with its blanks, which words.at(2) would lose;
        // the trimming rows depend on them.
        if (words.first() == "rename")
            result = library.rename(n, edit.section(' ', 2));
        else if (words.first() == "move")
            result = library.move(n, words.at(2).toInt());
        else
            result = library.remove(n);
        QCOMPARE(result, done);
        // Checked for refused edits as well, so a call that returns false must leave the list as
        // it was.
        QCOMPARE(namesOf(library.palettes()), names);
    }

    void nameIsOneLine()
    {
        PaletteLibrary library = threePalettes();
        // A line break and a tab each become a blank, so the name fits on one line; the call still
        // succeeds.
        QVERIFY(library.rename(0, "Sea\nand\tsky"));
        QCOMPARE(library.palettes().first().name, QStringLiteral("Sea and sky"));
        // A name that is too long is cut to MaxNameLength and accepted, not refused.
        QVERIFY(library.rename(0, QString(PaletteFormats::MaxNameLength + 50, 'x')));
        QCOMPARE(library.palettes().first().name.size(), PaletteFormats::MaxNameLength);
    }

    void fullLibraryDropsOldest()
    {
        PaletteLibrary library;
        // append returns how many palettes it dropped, which is 0 until the library is full. The
        // red value i makes each palette different.
        for (int i = 0; i < PaletteLibrary::MaxPalettes; ++i)
            QCOMPARE(library.append(paletteOf({}, {"#000000", QColor(i, 0, 0).name()})), 0);
        // One palette too many pushes out the one at the front, so append returns 1. The others
        // keep their names: the list now starts at "色组 2" and is not numbered again.
        QCOMPARE(library.append(paletteOf("Last", {"#FFFFFF", "#000000"})), 1);
        QCOMPARE(library.size(), PaletteLibrary::MaxPalettes);
        QCOMPARE(library.palettes().first().name, QStringLiteral("色组 2"));
        QCOMPARE(library.palettes().last().name, QStringLiteral("Last"));
    }

    void matching()
    {
        PaletteLibrary library;
        library.append(paletteOf("Ocean", {"#003366", "#808080"}));
        library.append(paletteOf("Forest", {"#224422", "#8E8E8E"}));
        library.append(paletteOf("Ember", {"#FF0000", "#FFAA00"}));
        // An empty search matches everything. Results are indices into the library in its own
        // order, so they can be used for edits.
        QCOMPARE(library.matching(""), QList<int>({0, 1, 2}));
        QCOMPARE(library.matching("est"), QList<int>({1}));
        // A colour search also finds near colours: #8E8E8E in Forest is 14 steps per channel from
        // #808080 and counts as a match.
        QCOMPARE(library.matching("#808080"), QList<int>({0, 1}));
        // Three digits without "#" are read as the short form of #FF0000, which is in Ember; no
        // name here contains "f00".
        QCOMPARE(library.matching("f00"), QList<int>({2}));
        QCOMPARE(library.matching("#00FFFF"), QList<int>());
    }

    // Each edit of the saved list is one undo step of the wheel; undoing restores names and
    // order exactly.
    void undoSteps_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<int>("steps");
        QTest::newRow("delete") << "delete" << 1;
        QTest::newRow("rename") << "rename" << 1;
        QTest::newRow("rename to the same name") << "same name" << 0;
        QTest::newRow("move") << "move" << 1;
        QTest::newRow("move onto itself") << "move onto itself" << 0;
    }
    void undoSteps()
    {
        QFETCH(QString, edit);
        QFETCH(int, steps);
        HarmonyPalette palette;
        // Set before the recorder is installed, so that filling the list cannot add a snapshot to
        // the count.
        palette.setSavedPalettes(threePalettes().palettes());
        QList<QVariantMap> snapshots;
        // Stands in for the wheel's undo: whenever the palette asks for a step, its state at that
        // moment is kept. The palette must ask before it changes the list, since restoring the
        // snapshot has to bring back the old list.
        palette.setSnapshotRecorder([&] { snapshots.append(palette.captureState()); });
        const QList<SavedPalette> before = palette.savedPalettes();
        if (edit == "delete")
            QVERIFY(palette.deleteSavedPalette(1));
        else if (edit == "rename")
            QVERIFY(palette.renameSavedPalette(1, "Ocean"));
        else if (edit == "same name")
            QVERIFY(!palette.renameSavedPalette(1, " B "));
        else if (edit == "move")
            QVERIFY(palette.moveSavedPalette(0, 2));
        else
            QVERIFY(!palette.moveSavedPalette(2, 2));
        QCOMPARE(snapshots.size(), steps);
        // An edit without effect must leave the list equal to the copy taken before it; there is
        // no snapshot to restore.
        if (steps == 0) {
            QCOMPARE(palette.savedPalettes(), before);
            return;
        }
        // Makes sure that the edit did change something, without which the comparison after
        // restoreState would prove nothing.
        QVERIFY(palette.savedPalettes() != before);
        palette.restoreState(snapshots.last());
        QCOMPARE(palette.savedPalettes(), before);
    }

    // Wheel snapshots taken before names existed come back with names.
    void unnamedSnapshotGetsNames()
    {
        HarmonyPalette palette;
        palette.setSavedPalettes(threePalettes().palettes());
        QVariantMap state = palette.captureState();
        QVariantList saved = state.value("savedPalettes").toList();
        for (QVariant &item : saved) {
            // toMap returns a copy, so the changed map has to be assigned back to the item, and
            // further down the changed list back into the state.
            QVariantMap map = item.toMap();
            map.remove("name");
            item = map;
        }
        state.insert("savedPalettes", saved);
        palette.restoreState(state);
        QCOMPARE(namesOf(palette.savedPalettes()), QStringList({"色组 1", "色组 2", "色组 3"}));
        // Only the name was taken out of the snapshot, so the colours must come back unchanged.
        QCOMPARE(PaletteLibrary::shownColors(palette.savedPalettes().at(1)),
                 PaletteLibrary::shownColors(threePalettes().palettes().at(1)));
    }

    void migration_data()
    {
        QTest::addColumn<QStringList>("oldNames"); // empty: the palette had none
        QTest::addColumn<QStringList>("names");
        QTest::newRow("all unnamed")
            << QStringList {"", "", ""} << QStringList {"色组 1", "色组 2", "色组 3"};
        // The number for an unnamed palette takes the whole list into account, later palettes too:
        // "色组 4" stands behind the gap, so the gap becomes "色组 5" and not "色组 1".
        QTest::newRow("some named")
            << QStringList {"Ocean", "", "色组 4"} << QStringList {"Ocean", "色组 5", "色组 4"};
        QTest::newRow("all named") << QStringList {"X", "Y", "Z"} << QStringList {"X", "Y", "Z"};
    }
    // An old library reads unchanged, gets its names on the first load, and is written back
    // named, with nothing kept aside.
    void migration()
    {
        QFETCH(QStringList, oldNames);
        QFETCH(QStringList, names);
        // Palettes of three, two and four colours, so a mix-up between palettes would show in the
        // sizes as well.
        const QList<QStringList> colors = {{"#112233", "#445566", "#778899"},
                                           {"#FF0000", "#00FF00"},
                                           {"#ABCDEF", "#FEDCBA", "#000000", "#FFFFFF"}};
        QTemporaryDir dir;
        const QString path = dir.filePath("palettes.json");
        QVERIFY(writeBytes(path, unnamedLibrary(colors, oldNames)));

        ColorWheelDraft wheel;
        // No edit follows, so the named file read back below has to be written by openLibrary
        // itself.
        wheel.openLibrary(path);
        const QList<SavedPalette> &loaded = wheel.model().savedPalettes();
        QCOMPARE(namesOf(loaded), names);
        // Both sides pass through the saved form before they are compared, so a colour that this
        // form rounds is rounded alike on each side.
        for (int i = 0; i < colors.size(); ++i)
            QCOMPARE(hexesOf(PaletteLibrary::shownColors(loaded.at(i))),
                     hexesOf(PaletteLibrary::shownColors(paletteOf({}, colors.at(i)))));
        // A missing name is no damage: the old file is replaced in place and no copy is set aside.
        QVERIFY(!QFileInfo::exists(path + ".bak"));
        const PaletteLibraryFile::Decoded onDisk = PaletteLibraryFile::decode(readBytes(path));
        QVERIFY(onDisk.problem.isEmpty());
        QVERIFY(!onDisk.unnamed);
        QCOMPARE(onDisk.palettes, loaded);
    }

    void damagedFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("recovered");
        const QByteArray good = PaletteLibraryFile::encode(threePalettes().palettes());
        QJsonObject document = QJsonDocument::fromJson(good).object();
        QJsonArray list = document.value("palettes").toArray();
        // Puts one bad value into the second palette, B, and leaves A and C valid, which is why
        // the rows that use it expect 2 recovered. The JSON types are values, so list and document
        // stay intact for the next row.
        const auto withSecond = [&](const QString &key, const QJsonValue &value) {
            QJsonArray changed = list;
            QJsonObject second = changed.at(1).toObject();
            second.insert(key, value);
            changed[1] = second;
            QJsonObject copy = document;
            copy.insert("palettes", changed);
            return QJsonDocument(copy).toJson();
        };
        QTest::newRow("not JSON") << QByteArray("\x89PNG\r\n\x1a\n", 8) << 0;
        // Half a document is no valid JSON, so nothing is recovered, not even a palette that stood
        // whole before the cut.
        QTest::newRow("cut off mid-write") << good.left(good.size() / 2) << 0;
        QTest::newRow("empty file") << QByteArray() << 0;
        QTest::newRow("JSON but no library") << QByteArray("[1, 2, 3]") << 0;
        // The palettes in it are valid, yet none are taken: an unknown version is not read in
        // part.
        QTest::newRow("from a later version")
            << QJsonDocument(QJsonObject {{"version", 99}, {"palettes", list}}).toJson() << 0;
        // Hue 400 lies beyond the circle of 360 degrees. One bad node costs its whole palette, but
        // not the neighbours.
        QTest::newRow("one node out of range")
            << withSecond("nodes",
                          QJsonArray {QJsonObject {{"h", 400}, {"s", 1}, {"v", 1}},
                                      QJsonObject {{"h", 0}, {"s", 1}, {"v", 1}}})
            << 2;
        // The order names node 0 twice and leaves out node 1, so it does not say where each colour
        // is shown.
        QTest::newRow("display order repeats")
            << withSecond("displayOrder", QJsonArray {0, 0}) << 2;
        // B is made from two colours, so there is no node with index 5.
        QTest::newRow("master beyond the nodes") << withSecond("masterIdx", 5) << 2;
        // A name of the wrong type counts as damage, unlike a missing one, which is filled in on
        // load.
        QTest::newRow("name not text") << withSecond("name", 12) << 2;
        QTest::newRow("too large") << QByteArray(PaletteLibraryFile::MaxFileBytes + 1, ' ') << 0;
    }
    // A damaged library is renamed aside untouched, the library keeps what could be read, and
    // the next save writes a new file beside the kept one.
    void damagedFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, recovered);
        QTemporaryDir dir;
        const QString path = dir.filePath("palettes.json");
        QVERIFY(writeBytes(path, bytes));
        PaletteLibraryFile file(path);
        // The same object is used for open and for the later store, as the wheel's library would
        // be: open decides whether the path may be written.
        const PaletteLibraryFile::Load loaded = file.open();
        QCOMPARE(loaded.palettes.size(), recovered);
        QCOMPARE(loaded.keptAs, path + ".bak");
        QVERIFY(loaded.writable);
        QVERIFY2(loaded.message.contains(path + ".bak"), qPrintable(loaded.message));
        QCOMPARE(readBytes(path + ".bak"), bytes);
        // Setting aside is a rename, so nothing is left at the path until the next store.
        QVERIFY(!QFileInfo::exists(path));

        // Saving starts from what was recovered, so those palettes and the new one end up together
        // in the new file.
        QList<SavedPalette> palettes = loaded.palettes;
        palettes.append(paletteOf("New", {"#010203", "#040506"}));
        QVERIFY(file.store(palettes));
        QCOMPARE(PaletteLibraryFile::decode(readBytes(path)).palettes, palettes);
        QCOMPARE(readBytes(path + ".bak"), bytes);

        // Damaged again: the first copy kept stays, the second goes beside it.
        QVERIFY(writeBytes(path, "{"));
        // The static load sets a damaged file aside just as open does. With ".bak" taken it goes
        // on to ".bak2" and does not overwrite the first copy.
        const PaletteLibraryFile::Load again = PaletteLibraryFile::load(path);
        QCOMPARE(again.keptAs, path + ".bak2");
        QCOMPARE(readBytes(path + ".bak"), bytes);
        QCOMPARE(readBytes(path + ".bak2"), QByteArray("{"));
    }

    // What is at the path but is no file is neither moved nor written.
    void pathNotAFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("palettes.json");
        // A directory with the library's name makes a path that exists but cannot be read as a
        // file.
        QVERIFY(QDir().mkdir(path));
        PaletteLibraryFile file(path);
        const PaletteLibraryFile::Load loaded = file.open();
        QVERIFY(!loaded.writable);
        QVERIFY(loaded.palettes.isEmpty());
        QVERIFY(loaded.message.contains(path));
        // store returns true here although nothing is written, so its result is no proof of a file
        // on disk; writable is what tells the two cases apart.
        QVERIFY(file.store(threePalettes().palettes()));
        QVERIFY(QFileInfo(path).isDir());
        QVERIFY(!QFileInfo::exists(path + ".bak"));
    }

    // The wheel writes the library after each change, undo included, and reads it back.
    void wheelKeepsLibraryOnDisk()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("palettes.json");
        {
            // The inner scope ends this wheel before the next one opens the same path, so the
            // second can know the palettes only from the file.
            ColorWheelDraft wheel;
            wheel.openLibrary(path);
            QVERIFY(!QFileInfo::exists(path)); // nothing to write yet
            // The null second name gets a default name, which the rename below replaces.
            wheel.addSavedPalettes(
                {{QColor("#FF0000"), QColor("#00FF00")}, {QColor("#0000FF"), QColor("#FFFFFF")}},
                {"Warm", QString()});
            wheel.renameSavedPalette(1, "Cold");
            wheel.moveSavedPalette(1, 0);
            // Read straight after the edits without running the event loop, so each change has to
            // be on disk by the time its call returns.
            QCOMPARE(namesOf(PaletteLibraryFile::load(path).palettes),
                     QStringList({"Cold", "Warm"}));
            wheel.deleteSavedPalette(0);
            QCOMPARE(namesOf(PaletteLibraryFile::load(path).palettes), QStringList({"Warm"}));
            // Takes back the delete only. The undo has to write the file as well, or the disk
            // would still hold just "Warm".
            UndoManager::instance().undo("wheel");
            QCOMPARE(namesOf(PaletteLibraryFile::load(path).palettes),
                     QStringList({"Cold", "Warm"}));
        }
        ColorWheelDraft reopened;
        reopened.openLibrary(path);
        QCOMPARE(namesOf(reopened.model().savedPalettes()), QStringList({"Cold", "Warm"}));
        // The colours must have moved together with the name: blue and white belong to "Cold", now
        // in front.
        QCOMPARE(hexesOf(PaletteLibrary::shownColors(reopened.model().savedPalettes().first())),
                 QStringList({"#0000FF", "#FFFFFF"}));
    }

    void overflowIsUndoable_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("dropped");
        // The rows take twenty as a full library, so they have to change together with
        // PaletteLibrary::MaxPalettes.
        QTest::newRow("save with room") << 19 << "save" << 0;
        QTest::newRow("save when full") << 20 << "save" << 1;
        // 19 and 2 make 21, one more than fits, so one old palette goes.
        QTest::newRow("two in with room for one") << 19 << "add two" << 1;
        QTest::newRow("two in when full") << 20 << "add two" << 2;
        // A palette already in the library is not added again, so even a full library drops
        // nothing.
        QTest::newRow("only known palettes in") << 20 << "add known" << 0;
    }
    // A palette that made room for a new one comes back with one undo; no step is kept when
    // nothing was dropped.
    void overflowIsUndoable()
    {
        QFETCH(int, before);
        QFETCH(QString, action);
        QFETCH(int, dropped);
        ColorWheelDraft wheel;
        QList<QList<QColor>> palettes;
        // The red value sets the palettes apart; equal ones would be skipped as known and the
        // count added would fall short.
        for (int i = 0; i < before; ++i)
            palettes.append({QColor(i, 0, 0), QColor(0, 0, 255)});
        QCOMPARE(wheel.addSavedPalettes(palettes), before);
        // Filling up to the limit leaves no undo step, so a step found later comes from the action
        // under test.
        QVERIFY(!UndoManager::instance().canUndo("wheel"));
        const QList<SavedPalette> library = wheel.model().savedPalettes();

        if (action == "save")
            wheel.saveCurrentPalette();
        else if (action == "add two")
            wheel.addSavedPalettes({{Qt::white, Qt::black}, {Qt::black, Qt::white}});
        else
            wheel.addSavedPalettes({palettes.first()});
        const QList<SavedPalette> after = wheel.model().savedPalettes();
        // The old palettes that remain keep their order and move to the front. With 20 before and
        // 2 dropped, the first 18 now are the former numbers 2 to 19.
        QCOMPARE(after.mid(0, before - dropped), library.mid(dropped));
        QCOMPARE(UndoManager::instance().canUndo("wheel"), dropped > 0);
        if (dropped == 0)
            return;
        // One undo brings back everything, also where two palettes were dropped at once.
        UndoManager::instance().undo("wheel");
        QCOMPARE(wheel.model().savedPalettes(), library);
    }

    void namesThroughFormats_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QStringList>("names");
        using F = PaletteFormats::Format;
        QTest::newRow("ASE, one") << int(F::Ase) << QStringList {"Ocean dusk"};
        QTest::newRow("ASE, three") << int(F::Ase) << QStringList {"Ocean", "夕焼け", "Ember"};
        // A GPL file has a single name line, so its rows hold one palette each, while ASE and JSON
        // are also tried with three.
        QTest::newRow("GPL, one") << int(F::Gpl) << QStringList {"Ocean dusk"};
        QTest::newRow("GPL, non-Latin") << int(F::Gpl) << QStringList {"夕焼け 2"};
        QTest::newRow("JSON, one") << int(F::Json) << QStringList {"Ocean dusk"};
        QTest::newRow("JSON, three") << int(F::Json) << QStringList {"Ocean", "夕焼け", "Ember"};
    }
    // A library palette exported and imported again into an empty library comes back under
    // its name, with its colours in row order.
    void namesThroughFormats()
    {
        QFETCH(int, format);
        QFETCH(QStringList, names);
        // Colours whose hue is a whole degree, which the wheel's nodes keep exactly.
        const QList<QStringList> colors
            = {{"#FF0000", "#FF8800", "#0000FF"}, {"#FFFFFF", "#000000"}, {"#8800FF", "#00FF00"}};
        QList<Palette> exported;
        QList<SavedPalette> saved;
        // Names and colours are paired by index, so a row can have at most three names.
        for (int i = 0; i < names.size(); ++i) {
            saved.append(paletteOf(names.at(i), colors.at(i)));
            exported.append(PaletteTransfer::fromSaved(saved.last().name, saved.last()));
        }
        const QByteArray bytes = PaletteFormats::encode(exported, PaletteFormats::Format(format));
        const PaletteTransfer::Import import
            = PaletteTransfer::prepareImport(PaletteFormats::decode(bytes));
        QVERIFY2(import.error.isEmpty(), qPrintable(import.error));
        HarmonyPalette palette;
        // The result is the number of palettes added; all must arrive, since the library starts
        // out empty. Import keeps names and palettes as two lists with matching indices.
        QCOMPARE(palette.addSavedPalettes(import.palettes, import.names), int(names.size()));
        QCOMPARE(namesOf(palette.savedPalettes()), names);
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(hexesOf(PaletteLibrary::shownColors(palette.savedPalettes().at(i))),
                     colors.at(i));
    }
};

// ColorWheelDraft is a widget and needs an application object, which QTEST_MAIN creates before the
// slots run. The .moc include has to follow because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestPaletteLibrary)
#include "tst_palettelibrary.moc"
