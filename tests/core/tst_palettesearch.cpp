/*
 * Tests the two halves of the palette search: reading a typed query as a colour, and deciding
 * whether a palette answers the query by its name or by a colour close enough to the one typed.
 * Both tests are tables of plain values, with no state carried between rows. The colour rows come
 * in pairs just inside and just outside the allowed distance, so a change of that limit or of the
 * colour space is likely to fail here.
 */
#include "core/PaletteSearch.h"

#include <QTest>

// Distances are OKLab values worked out apart from the program: #808080 to #8E8E8E is 0.0469,
// to #8F8F8F 0.0502; #FF0000 to #EB0000 is 0.0407, to #E60000 0.0509.
class TestPaletteSearch : public QObject
{
    Q_OBJECT
private slots:
    // Three or six hex digits make a colour, with at most one # before them and blanks around them
    // ignored. Other lengths are turned down, so such a query can still be looked for as a name.
    void queryColor_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("hex"); // empty: not a colour
        QTest::newRow("six digits with #") << "#1a2b3c"
                                           << "#1A2B3C";
        QTest::newRow("six digits without #") << "1A2B3C"
                                              << "#1A2B3C";
        QTest::newRow("three digits double up") << "#f80"
                                                << "#FF8800";
        QTest::newRow("three digits without #") << "abc"
                                                << "#AABBCC";
        QTest::newRow("blanks around") << "  #123456 "
                                       << "#123456";
        QTest::newRow("four digits") << "#1234"
                                     << "";
        QTest::newRow("five digits") << "12345"
                                     << "";
        QTest::newRow("seven digits") << "#1234567"
                                      << "";
        QTest::newRow("not hex") << "#12345g"
                                 << "";
        QTest::newRow("hash alone") << "#"
                                    << "";
        QTest::newRow("two hashes") << "##123"
                                    << "";
        QTest::newRow("a word") << "ocean"
                                << "";
    }
    void queryColor()
    {
        QFETCH(QString, query);
        QFETCH(QString, hex);
        const QColor color = PaletteSearch::queryColor(query);
        // An empty hex in the row stands for a query that must give an invalid colour. QColor
        // writes its name in lower case, hence the change to capitals before comparing.
        QCOMPARE(color.isValid(), !hex.isEmpty());
        if (color.isValid())
            QCOMPARE(color.name(QColor::HexRgb).toUpper(), hex);
    }

    void matches_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("colors");
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("found");
        const QStringList greys = {"#000000", "#808080", "#FFFFFF"};
        const QStringList reds = {"#FF0000", "#00FF00"};
        QTest::newRow("blank query finds all") << "Dusk" << greys << "  " << true;
        QTest::newRow("name part") << "Ocean dusk" << greys << "dusk" << true;
        QTest::newRow("name other case") << "Ocean dusk" << greys << "OCEAN" << true;
        QTest::newRow("name absent") << "Ocean dusk" << greys << "forest" << false;
        // The name "A" contains none of the colour queries that follow, so a hit in these rows can
        // come from the colours alone.
        QTest::newRow("exact colour") << "A" << greys << "#808080" << true;
        QTest::newRow("colour without #") << "A" << greys << "808080" << true;
        QTest::newRow("short hex") << "A" << greys << "fff" << true;
        // This row and the next hold the limit between 0.0469 and 0.0502. The reds repeat the
        // check on a strong colour, where the distance is not one of lightness alone.
        QTest::newRow("grey 0.047 away") << "A" << greys << "#8E8E8E" << true;
        QTest::newRow("grey 0.050 away") << "A" << greys << "#8F8F8F" << false;
        QTest::newRow("red 0.041 away") << "A" << reds << "EB0000" << true;
        QTest::newRow("red 0.051 away") << "A" << reds << "E60000" << false;
        QTest::newRow("far colour") << "A" << reds << "#0000FF" << false;
        // "cafe" is made of hex digits but has four of them, which queryColor does not take as a
        // colour, so the name has to decide.
        QTest::newRow("hex word in name") << "Cafe latte" << reds << "cafe" << true;
        QTest::newRow("hex word, neither") << "Latte" << reds << "cafe" << false;
        // With no colours there is nothing to be near, and the search must answer false for an
        // empty list.
        QTest::newRow("hex in no palette") << "A" << QStringList() << "#808080" << false;
    }
    void matches()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, colors);
        QFETCH(QString, query);
        QFETCH(bool, found);
        QList<QColor> palette;
        for (const QString &hex : colors)
            palette.append(QColor::fromString(hex));
        QCOMPARE(PaletteSearch::matches(name, palette, query), found);
    }
};

// QColor works without an application object, so none is made.
QTEST_APPLESS_MAIN(TestPaletteSearch)
#include "tst_palettesearch.moc"
