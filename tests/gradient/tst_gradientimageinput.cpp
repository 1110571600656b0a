/*
 * Checks how pasted or dropped content is turned into an image path: by file suffix, by the image
 * source found in HTML, by embedded data images, and by the order in which pasteRules() expects
 * these to be tried. Small generated pictures are encoded into data addresses by dataUrl() and
 * compared pixel by pixel after the round trip. The working directory is moved into a temporary
 * folder first, because pasted images are written there and one check counts the PNG files in it.
 */
#include "gradient/GradientImageInput.h"

#include <QBuffer>
#include <QMimeData>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Encodes the picture in memory and wraps it as "data:image/png;base64,..."; the format name is
// lowered for the media type but given to the encoder as it stands.
QString dataUrl(const QImage &image, const char *format = "PNG")
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return QStringLiteral("data:image/%1;base64,").arg(QString::fromLatin1(format).toLower())
        + QString::fromLatin1(bytes.toBase64());
}

// Neighbouring pixels differ, since x + y changes parity with each step, so a shifted row or
// swapped colour channels would show in a comparison.
QImage checker(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixelColor(x, y, (x + y) % 2 ? QColor(200, 30, 60) : QColor(10, 220, 90));
    return image;
}

} // namespace

class TestGradientImageInput : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void supportedFiles_data();
    void supportedFiles();
    void htmlSourceMatchesTheExpression_data();
    void htmlSourceMatchesTheExpression();
    void hugeHtmlWithoutClosingBracketIsQuick();
    void dataImages_data();
    void dataImages();
    void pasteRules();

private:
    QTemporaryDir m_dir;
};

void TestGradientImageInput::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Pasted images are written to the working directory; keep them out of the build tree.
    QVERIFY(QDir::setCurrent(m_dir.path()));
}

void TestGradientImageInput::supportedFiles_data()
{
    // None of these files exists: the answer has to come from the name. The last suffix counts,
    // whatever its case, so "g.png.txt" is text.
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("supported");
    QTest::newRow("png") << "a.png" << true;
    QTest::newRow("upper case JPG") << "B.JPG" << true;
    QTest::newRow("camera raw nef") << "c.nef" << true;
    QTest::newRow("erf, the last raw suffix") << "d.erf" << true;
    QTest::newRow("svg is not a photo") << "e.svg" << false;
    QTest::newRow("no suffix") << "f" << false;
    QTest::newRow("text") << "g.png.txt" << false;
}

void TestGradientImageInput::supportedFiles()
{
    QFETCH(QString, name);
    QFETCH(bool, supported);
    QCOMPARE(GradientImageInput::isSupportedImageFile(name), supported);
}

void TestGradientImageInput::htmlSourceMatchesTheExpression_data()
{
    QTest::addColumn<QString>("html");
    QTest::newRow("plain") << "<p><img src=\"a.png\"></p>";
    QTest::newRow("single quotes, upper case") << "<IMG ALT=x SRC='b.png'>";
    QTest::newRow("spaces around =") << "<img class=\"c\" src \t=\n \"c.png\" />";
    QTest::newRow("no closing bracket") << "<img src=\"d.png\"";
    QTest::newRow("value holding >") << "<img src=\"e>f.png\">";
    QTest::newRow("data-src counts too") << "<img data-src='g.png'>";
    QTest::newRow("two sources: the last in the tag") << "<img src='h.png' srcset=\"i.png\">";
    QTest::newRow("first tag without source, second with")
        << "<img alt=\"none\"><b>x</b><img src='j.png'>";
    QTest::newRow("<imgsrc needs a character between") << "<imgsrc='k.png'>";
    QTest::newRow("empty value") << "<img src=\"\">";
    QTest::newRow("unterminated value") << "<img src=\"l.png";
    QTest::newRow("mixed quotes end at the first") << "<img src=\"m'n.png\">";
    QTest::newRow("src after the tag closed") << "<img alt=a> src='o.png'";
    QTest::newRow("nested img start in one span") << "<img <img src='p.png'>";
    QTest::newRow("no image") << "<p>hello</p>";
    QTest::newRow("web address") << "<img src=\"https://example.com/q.png\">";
}

void TestGradientImageInput::htmlSourceMatchesTheExpression()
{
    QFETCH(QString, html);
    // The expression is the specification, and the hand-written search has to agree with it on
    // each row. Its greedy [^>]+ settles on the last src that is followed by an equals sign: with
    // src='h.png' srcset="i.png" that is h.png, because srcset has letters after src. The value
    // itself may hold ">", and it ends at the first quote of either kind, so "m'n.png" gives m.
    static const QRegularExpression expression(
        QStringLiteral("<img[^>]+src\\s*=\\s*[\"']([^\"']+)[\"']"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = expression.match(html);
    const QString expected = match.hasMatch() ? match.captured(1) : QString();
    QCOMPARE(GradientImageInput::htmlImageSource(html), expected);
}

void TestGradientImageInput::hugeHtmlWithoutClosingBracketIsQuick()
{
    // Four megabytes of image tags that never close: a backtracking search would try every
    // start against the rest of the text, minutes of work. This must finish at once.
    QString html;
    // Each 13-character piece has a src= with no quote after it, so about 322,600 near matches
    // have to be rejected without rescanning the rest.
    html.reserve(4 * 1024 * 1024);
    while (html.size() < 4 * 1024 * 1024)
        html += QStringLiteral("<img a src=x ");
    QCOMPARE(GradientImageInput::htmlImageSource(html), QString());
    // The same with a real source at the very end is still found.
    html += QStringLiteral("src='r.png'");
    QCOMPARE(GradientImageInput::htmlImageSource(html), QStringLiteral("r.png"));
}

void TestGradientImageInput::dataImages_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QSize>("size");
    QTest::newRow("png") << dataUrl(checker(7, 5)) << QSize(7, 5);
    // The ten characters of "data:image" are replaced by upper case; the rest, with the encoded
    // bytes, stays as it was.
    QTest::newRow("upper case scheme")
        << dataUrl(checker(3, 2)).replace(0, 10, "DATA:IMAGE") << QSize(3, 2);
    // From here on nothing can be decoded, and the size 0 x 0 is that of a null QImage.
    QTest::newRow("web address is never fetched") << "https://example.com/a.png" << QSize(0, 0);
    QTest::newRow("data of another kind") << "data:text/plain;base64,aGVsbG8=" << QSize(0, 0);
    QTest::newRow("not an image inside") << "data:image/png;base64,aGVsbG8=" << QSize(0, 0);
    QTest::newRow("no comma") << "data:image/png;base64" << QSize(0, 0);
}

void TestGradientImageInput::dataImages()
{
    QFETCH(QString, source);
    QFETCH(QSize, size);
    const QImage image = GradientImageInput::decodeDataImage(source);
    QCOMPARE(image.size(), size);
}

void TestGradientImageInput::pasteRules()
{
    const QImage image = checker(6, 4);

    // Files first: the first supported local file.
    const QString photo = m_dir.filePath(QStringLiteral("photo.png"));
    QVERIFY(image.save(photo));
    QMimeData files;
    // The first address has an unsupported suffix and the second isn't a local file, so the third
    // one is expected.
    files.setUrls({QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("notes.txt"))),
                   QUrl(QStringLiteral("https://example.com/x.png")), QUrl::fromLocalFile(photo)});
    QCOMPARE(GradientImageInput::pastedImagePath(&files), photo);

    // Image data is written to a new PNG that keeps the pixels.
    QMimeData data;
    data.setImageData(image);
    const QString written = GradientImageInput::pastedImagePath(&data);
    QVERIFY(written.endsWith(QLatin1String(".png")));
    QCOMPARE(QImage(written).convertToFormat(QImage::Format_RGB888), image);

    // HTML with an embedded image.
    QMimeData html;
    html.setHtml(QStringLiteral("<div><img alt='x' src=\"%1\"></div>").arg(dataUrl(image)));
    const QString fromHtml = GradientImageInput::pastedImagePath(&html);
    QVERIFY(!fromHtml.isEmpty());
    QCOMPARE(QImage(fromHtml).convertToFormat(QImage::Format_RGB888), image);

    // HTML pointing at the web: nothing, and no file written.
    const int before = int(QDir::current().entryList({QStringLiteral("*.png")}).size());
    QMimeData web;
    web.setHtml(QStringLiteral("<img src=\"https://example.com/photo.png\">"));
    QCOMPARE(GradientImageInput::pastedImagePath(&web), QString());
    QCOMPARE(int(QDir::current().entryList({QStringLiteral("*.png")}).size()), before);

    QMimeData text;
    text.setText(QStringLiteral("just words"));
    QCOMPARE(GradientImageInput::pastedImagePath(&text), QString());
    QCOMPARE(GradientImageInput::pastedImagePath(nullptr), QString());
}

QTEST_MAIN(TestGradientImageInput)
#include "tst_gradientimageinput.moc"
