#include "photo/TemporaryPng.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

// A pasted image is kept as a PNG in the working directory, or in the temporary folder when the
// working directory takes no new file.
class TestTemporaryPng : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_start = QDir::currentPath(); }
    void cleanup() { QDir::setCurrent(m_start); }

    void writes_data()
    {
        QTest::addColumn<bool>("workingDirectoryGone");
        QTest::newRow("working directory") << false;
        // Removed while it is the working directory: nothing can be created in it, even by root.
        QTest::newRow("working directory gone, temporary folder") << true;
    }

    void writes()
    {
        QFETCH(bool, workingDirectoryGone);
        QTemporaryDir working;
        QVERIFY(working.isValid());
        QVERIFY(QDir::setCurrent(working.path()));
        if (workingDirectoryGone)
            QVERIFY(QDir().rmdir(working.path()));

        QImage image(7, 5, QImage::Format_ARGB32);
        image.fill(QColor(10, 200, 30, 128));
        const QString path = TemporaryPng::write(image);
        QVERIFY(!path.isEmpty());
        const QFileInfo file(path);
        QVERIFY(file.isAbsolute());
        QCOMPARE(file.suffix(), QStringLiteral("png"));
        const QString expectedFolder = workingDirectoryGone ? QDir::temp().canonicalPath()
                                                            : QDir(working.path()).canonicalPath();
        QCOMPARE(file.dir().canonicalPath(), expectedFolder);
        const QImage read(path);
        QCOMPARE(read.convertToFormat(QImage::Format_ARGB32), image);
        QVERIFY(QFile::remove(path));
    }

    void nullImageWritesNothing()
    {
        QTemporaryDir working;
        QVERIFY(QDir::setCurrent(working.path()));
        QVERIFY(TemporaryPng::write(QImage()).isEmpty());
        QVERIFY(QDir(working.path()).isEmpty());
    }

private:
    QString m_start;
};

QTEST_GUILESS_MAIN(TestTemporaryPng)
#include "tst_temporarypng.moc"
