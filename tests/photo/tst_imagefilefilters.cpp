/*
 * Compares the file dialog filters for opening and saving with complete expected strings, per
 * language and translation context. Each row installs the catalogue of its language, if it needs
 * one, and then asks ImageFileFilters for both texts. Because whole strings are compared, the
 * order of the suffixes and the spaces between them count as well.
 */
#include "photo/ImageFileFilters.h"

#include <QCoreApplication>
#include <QTest>
#include <QTranslator>

namespace {

// Used twice in the open filter: at the end of the image list and as the RAW entry. The two
// literals are joined, so the space after *.dng is needed.
const char RawPatterns[] = "*.cr2 *.cr3 *.nef *.nrw *.arw *.srf *.orf *.raf *.rw2 *.pef *.dng "
                           "*.raw *.srw *.x3f *.3fr *.iiq *.rwl *.kdc *.dcr *.erf";

} // namespace

// The dialogs' filters are built from the suffixes the image cache reads; the catalogues must
// still hold each built text whole, in both pages' contexts.
class TestImageFileFilters : public QObject
{
    Q_OBJECT
private slots:
    void filters_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QByteArray>("context");
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("save");
        const QString raw = QString::fromLatin1(RawPatterns);
        const QString images
            = QStringLiteral("*.png *.jpg *.jpeg *.gif *.bmp *.tiff *.webp *.ico ") + raw;
        // Passing both values to one arg call fills %1 and %2 in a single pass.
        const QString source
            = QStringLiteral("Image Files (%1);;RAW Files (%2);;All Files (*)").arg(images, raw);
        const QString sourceSave
            = QStringLiteral("PNG Image (*.png);;JPEG Image (*.jpg *.jpeg);;All Files (*)");
        const QString japanese
            = QStringLiteral("画像ファイル (%1);;RAWファイル (%2);;すべてのファイル (*)")
                  .arg(images, raw);
        const QString japaneseSave
            = QStringLiteral("PNG画像 (*.png);;JPEG画像 (*.jpg *.jpeg);;すべてのファイル (*)");
        // zh_CN loads no catalogue, so the texts come back as written in the source, which are the
        // English ones.
        QTest::newRow("photo page, source texts")
            << "zh_CN" << QByteArray("PhotoColorModule") << source << sourceSave;
        QTest::newRow("photo page, English")
            << "en" << QByteArray("PhotoColorModule") << source << sourceSave;
        QTest::newRow("photo page, Japanese")
            << "ja" << QByteArray("PhotoColorModule") << japanese << japaneseSave;
        // Translations are looked up by context, so a text translated for one page only would come
        // back in English here.
        QTest::newRow("gradient page, Japanese")
            << "ja" << QByteArray("GradientMapView") << japanese << japaneseSave;
    }

    void filters()
    {
        QFETCH(QString, language);
        QFETCH(QByteArray, context);
        QFETCH(QString, open);
        QFETCH(QString, save);
        // Local to the row: its destructor removes it from the application, so the next row starts
        // without this language.
        QTranslator catalogue;
        if (language != QLatin1String("zh_CN")) {
            QVERIFY(catalogue.load(QStringLiteral(":/i18n/app_%1.qm").arg(language)));
            QVERIFY(QCoreApplication::installTranslator(&catalogue));
        }
        QCOMPARE(ImageFileFilters::open(context.constData()), open);
        QCOMPARE(ImageFileFilters::save(context.constData()), save);
    }
};

// No window is needed, but installing a translator takes the QCoreApplication created here.
QTEST_GUILESS_MAIN(TestImageFileFilters)
#include "tst_imagefilefilters.moc"
