/*
 * Checks the colour matrix that a template preview filter uses to imitate a colour vision
 * deficiency. The first test splits the text from visionMatrixValues into 20 numbers and compares
 * them with ColorScience::visionMatrix for the same type and severity. The second looks inside the
 * generated script, which must carry that same text, so the two tests together tie the script to
 * the core's numbers.
 */
#include "core/ColorScience.h"
#include "templates/TemplatePreview.h"

#include <QTest>

// Lets Vision be a test data column: addColumn, the streamed rows and QFETCH go through Qt's
// metatype system.
Q_DECLARE_METATYPE(Vision)

class TestVisionFilter : public QObject
{
    Q_OBJECT

private slots:
    void matrixIsTheCoresMatrix_data()
    {
        QTest::addColumn<Vision>("vision");
        QTest::addColumn<double>("severity");
        QTest::newRow("protanopia 100") << Vision::Protan << 1.0;
        QTest::newRow("deuteranopia 60") << Vision::Deutan << 0.6;
        QTest::newRow("tritanopia 30") << Vision::Tritan << 0.3;
        // 0.65 lies between the tenths used by the rows above, so the preview must agree with the
        // core there too and not only at round severities.
        QTest::newRow("deuteranopia between steps") << Vision::Deutan << 0.65;
        QTest::newRow("achromatopsia") << Vision::Achroma << 1.0;
    }

    void matrixIsTheCoresMatrix()
    {
        QFETCH(Vision, vision);
        QFETCH(double, severity);
        const QStringList values = TemplatePreview::visionMatrixValues(vision, severity)
                                       .split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // An feColorMatrix takes four rows of five numbers: R, G, B, A and a constant offset.
        QCOMPARE(values.size(), 20);
        const ColorScience::Matrix3 core = ColorScience::visionMatrix(vision, severity);
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 5; ++column) {
                bool ok = false;
                const double value = values.at(row * 5 + column).toDouble(&ok);
                QVERIFY(ok);
                // Outside the 3 x 3 colour part the matrix must be the identity: alpha keeps its
                // factor 1 at row 3, column 3, and offsets and cross terms are 0.
                double expected = row == 3 && column == 3 ? 1.0 : 0.0;
                if (row < 3 && column < 3)
                    expected = core[size_t(row * 3 + column)];
                QVERIFY2(qAbs(value - expected) < 1e-9,
                         qPrintable(QStringLiteral("row %1 column %2: %3, expected %4")
                                        .arg(row)
                                        .arg(column)
                                        .arg(value)
                                        .arg(expected)));
            }
        }
    }

    // The filter goes on the root element in linear light, and comes off for typical vision.
    void script()
    {
        const QString on = TemplatePreview::visionScript(Vision::Deutan, 0.6);
        QVERIFY(on.contains(TemplatePreview::visionMatrixValues(Vision::Deutan, 0.6)));
        QVERIFY(on.contains(QLatin1String("linearRGB")));
        QVERIFY(on.contains(QLatin1String("root.style.setProperty('filter'")));
        // Severity 1.0 is passed on purpose: Vision::Normal alone must switch the filter off,
        // whatever the severity.
        const QString off = TemplatePreview::visionScript(Vision::Normal, 1.0);
        QVERIFY(!off.contains(QLatin1String("feColorMatrix")));
        QVERIFY(off.contains(QLatin1String("root.style.removeProperty('filter')")));
    }
};

// No application object is created, since the tests handle just strings and numbers.
QTEST_APPLESS_MAIN(TestVisionFilter)
#include "tst_visionfilter.moc"
