#include "templates/SharedGlContext.h"

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QTest>

// The context is set through a function Qt does not document: this fails on a Qt where that
// function no longer does what the web engine relies on.
class TestSharedGlContext : public QObject
{
    Q_OBJECT
private slots:
    void madeOnceAndSeenByTheToolkit()
    {
        QVERIFY(!QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts));
        QVERIFY(!QOpenGLContext::globalShareContext());
        QOpenGLContext *made = SharedGlContext::ensure();
        QVERIFY(made);
        QCOMPARE(QOpenGLContext::globalShareContext(), made);
        QCOMPARE(SharedGlContext::ensure(), made);
    }
};

QTEST_MAIN(TestSharedGlContext)
#include "tst_sharedglcontext.moc"
