// The gradient page with a photo loaded, laid out at the sizes it gets beside the colour panel on
// laptop and desktop screens, in each language and theme: no control may cover another or be
// cut off at the page's edges.
#include "core/ThemeManager.h"
#include "core/TranslationManager.h"
#include "gradient/GradientCompareView.h"
#include "gradient/GradientMapView.h"
#include "gradient/GradientMapper.h"
#include "gradient/GradientPreviewLabel.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString describe(const QWidget *w)
{
    return QStringLiteral("%1 \"%2\" %3,%4 %5x%6")
        .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName())
        .arg(w->x())
        .arg(w->y())
        .arg(w->width())
        .arg(w->height());
}

// Visible children of parent that overlap one another or stick out of it, one line each.
QStringList layoutFaults(const QWidget *parent)
{
    QStringList faults;
    QList<const QWidget *> shown;
    for (const QObject *child : parent->children()) {
        const auto *w = qobject_cast<const QWidget *>(child);
        if (w && !w->isWindow() && w->isVisible() && !w->size().isEmpty())
            shown.append(w);
    }
    for (int i = 0; i < shown.size(); ++i) {
        const QWidget *a = shown.at(i);
        if (!parent->rect().contains(a->geometry()))
            faults << QStringLiteral("%1 leaves %2").arg(describe(a), describe(parent));
        for (int j = i + 1; j < shown.size(); ++j)
            if (a->geometry().intersects(shown.at(j)->geometry()))
                faults << QStringLiteral("%1 overlaps %2").arg(describe(a), describe(shown.at(j)));
        faults << layoutFaults(a);
    }
    return faults;
}

} // namespace

class TestGradientPageLayout : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void nothingOverlapsOrIsCut_data();
    void nothingOverlapsOrIsCut();

private:
    QTemporaryDir m_dir;
    QString m_photo;
};

void TestGradientPageLayout::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_photo = m_dir.filePath(QStringLiteral("landscape.png"));
    QImage image(900, 600, QImage::Format_RGB888);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, QColor::fromHsv(x * 359 / 899, 180, 60 + y * 190 / 599));
    QVERIFY(image.save(m_photo));
}

void TestGradientPageLayout::cleanupTestCase()
{
    TranslationManager::instance().switchLanguage(TranslationManager::SourceLanguage);
}

void TestGradientPageLayout::nothingOverlapsOrIsCut_data()
{
    QTest::addColumn<QSize>("page");
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("dark");
    // The page's share of the window beside the colour panel on each screen.
    const QList<QPair<QString, QSize>> screens = {
        {QStringLiteral("1280x720"), QSize(610, 658)},
        {QStringLiteral("1366x768"), QSize(694, 706)},
        {QStringLiteral("1920x1080"), QSize(1010, 1018)},
    };
    for (const auto &[screen, page] : screens)
        for (const QString &language :
             {QStringLiteral("zh_CN"), QStringLiteral("en"), QStringLiteral("ja")})
            for (const bool dark : {true, false})
                QTest::addRow("%s %s %s", qPrintable(screen), qPrintable(language),
                              dark ? "dark" : "light")
                    << page << language << dark;
}

void TestGradientPageLayout::nothingOverlapsOrIsCut()
{
    QFETCH(QSize, page);
    QFETCH(QString, language);
    QFETCH(bool, dark);
    TranslationManager::instance().switchLanguage(language);
    QCOMPARE(TranslationManager::instance().currentLanguage(), language);
    ThemeManager &theme = ThemeManager::instance();
    if (theme.isDarkMode() != dark)
        theme.toggleTheme();
    QVERIFY(!theme.currentStyleSheet().isEmpty());

    GradientMapView view;
    view.setStyleSheet(theme.currentStyleSheet());
    view.resize(page);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QSignalSpy results(view.mapper(), &GradientMapper::previewReady);
    view.loadImage(m_photo);
    QVERIFY(results.wait(10000));
    QTRY_VERIFY(!view.compareView()->displayedImage().isNull());
    QCoreApplication::processEvents();

    auto *scroll = view.findChild<QScrollArea *>(QStringLiteral("gradientScrollArea"));
    QVERIFY(scroll);
    QWidget *content = scroll->widget();
    // Everything is reachable: the content is as wide as the view (nothing scrolls sideways) and
    // it scrolls down to its last row.
    QCOMPARE(content->width(), scroll->viewport()->width());
    QCOMPARE(scroll->verticalScrollBar()->maximum(),
             std::max(0, content->height() - scroll->viewport()->height()));
    const QStringList faults = layoutFaults(content);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    // The picture keeps a usable height.
    QVERIFY(view.compareView()->previewLabel()->height() >= 300);
}

QTEST_MAIN(TestGradientPageLayout)
#include "tst_gradientpagelayout.moc"
