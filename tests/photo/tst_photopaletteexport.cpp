/*
 * Checks how the colours stored for photos become palettes and palette files. Before each test,
 * init() gives two photos their colours in the shared ColorDataStore and leaves a third without
 * any; the photo paths serve as keys, and no picture is created at them. The tests then read
 * single palettes, write several photos into one ASE file and read it back, or ask for a file when
 * there is nothing to put in it.
 */
#include "core/ColorDataStore.h"
#include "core/PaletteFormats.h"
#include "photo/PhotoPaletteExport.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

class TestPhotoPaletteExport : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function, so a colour edited in one test is overwritten
    // with the starting colours before the next.
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_sea = m_dir.filePath(QStringLiteral("sea.jpg"));
        m_sand = m_dir.filePath(QStringLiteral("sand.png"));
        m_unseen = m_dir.filePath(QStringLiteral("unseen.jpg"));
        ColorDataStore::instance().setColors(
            m_sea, {ColorInfo::fromRgb(0, 64, 128, 0.75), ColorInfo::fromRgb(250, 250, 250, 0.25)});
        ColorDataStore::instance().setColors(m_sand, {ColorInfo::fromRgb(200, 180, 120, 1.0)});
    }

    void palettesAreNamedAfterPhotosWithShares()
    {
        // The edited colour, not the extracted one: what the card shows.
        ColorDataStore::instance().setColor(m_sea, 1, QColor(255, 0, 0));
        const Palette palette = PhotoPaletteExport::paletteOf(m_sea);
        QCOMPARE(palette.name, QStringLiteral("sea.jpg"));
        QCOMPARE(palette.entries.size(), 2);
        QCOMPARE(palette.entries.at(1).color, QColor(255, 0, 0));
        QCOMPARE(palette.entries.at(1).share, 0.25);
        QVERIFY(PhotoPaletteExport::paletteOf(m_unseen).entries.isEmpty());
    }

    void allInOneAseHasAGroupPerPhoto()
    {
        const QString file = m_dir.filePath(QStringLiteral("all.ase"));
        const PhotoPaletteExport::Result result = PhotoPaletteExport::exportTogether(
            {m_sea, m_unseen, m_sand}, PaletteFormats::Format::Ase, file);
        // A photo without colours does not stop the export. It is listed in failed and named in
        // the error text, while the other two still go into one file in the order given.
        QCOMPARE(result.written, QStringList({file}));
        QCOMPARE(result.failed, QStringList({m_unseen}));
        QCOMPARE(result.error, QStringLiteral("“unseen.jpg”还没有颜色"));
        const PaletteFormats::ReadResult back = PaletteFormats::readFile(file);
        QVERIFY(back.ok());
        QCOMPARE(back.palettes.size(), 2);
        QCOMPARE(back.palettes.at(0).name, QStringLiteral("sea.jpg"));
        QCOMPARE(back.palettes.at(1).name, QStringLiteral("sand.png"));
        QCOMPARE(back.palettes.at(1).colors(), QList<QColor>({QColor(200, 180, 120)}));
    }

    void nothingToWrite()
    {
        const QString file = m_dir.filePath(QStringLiteral("none.ase"));
        const PhotoPaletteExport::Result result
            = PhotoPaletteExport::exportTogether({m_unseen}, PaletteFormats::Format::Ase, file);
        QVERIFY(!result.ok());
        QVERIFY(result.written.isEmpty());
        // A failed export must not leave an empty file behind.
        QVERIFY(!QFileInfo::exists(file));
    }

private:
    QTemporaryDir m_dir;
    QString m_sea, m_sand, m_unseen;
};

QTEST_MAIN(TestPhotoPaletteExport)
#include "tst_photopaletteexport.moc"
