#include "tools/ColorPicker.h"
#include "tools/ColorWheelDraft.h"
#include "tools/PersistentColorPanel.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

class TestPersistentColorPanel : public QObject
{
    Q_OBJECT
private slots:
    void holdsPickerOverWheel()
    {
        PersistentColorPanel panel;
        panel.resize(580, 700);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QCOMPARE(panel.width(), 580);
        QVERIFY(panel.picker());
        QVERIFY(panel.wheel());
        QWidget *contents = panel.picker()->parentWidget();
        QCOMPARE(panel.wheel()->parentWidget(), contents);
        auto *layout = qobject_cast<QVBoxLayout *>(contents->layout());
        QVERIFY(layout);
        QCOMPARE(layout->indexOf(panel.picker()), 0);
        QCOMPARE(layout->indexOf(panel.wheel()), 2);
        QCOMPARE(layout->count(), 4); // picker, reset buttons, wheel, stretch
        QVERIFY(panel.wheel()->y() > panel.picker()->geometry().bottom());

        // The disc stays whole beside the vertical scroll bar.
        auto *scroll = panel.findChild<QScrollArea *>();
        QVERIFY(scroll);
        QWidget *canvas = panel.wheel()->canvas();
        const int discRight = canvas->mapTo(scroll->viewport(), QPoint(308, 0)).x();
        QVERIFY2(discRight < scroll->viewport()->width(), QByteArray::number(discRight));

        // The contents are taller than the panel, so it scrolls.
        const int content = panel.contentHeight();
        QVERIFY(content
                >= panel.picker()->sizeHint().height() + panel.wheel()->sizeHint().height());
        QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
    }

    void freshContextAndWheelSignalsStayInside()
    {
        PersistentColorPanel panel;
        QCOMPARE(panel.context(), QString());
        QCOMPARE(panel.contextIndex(), -1);
        QCOMPARE(panel.color(), QColor(Qt::white));
        panel.setContext(QStringLiteral("gradientstop"), 3);
        QCOMPARE(panel.context(), QStringLiteral("gradientstop"));
        QCOMPARE(panel.contextIndex(), 3);

        // Palette edits on the wheel are not picker edits.
        QSignalSpy spy(&panel, &PersistentColorPanel::colorChanged);
        panel.wheel()->onHarmonyRuleChanged(int(HarmonyRule::Triadic));
        panel.wheel()->addSavedPalettes({{Qt::red, Qt::blue}});
        QCOMPARE(spy.count(), 0);
        QCOMPARE(panel.wheel()->model().savedPalettes().size(), 1);
    }
};

QTEST_MAIN(TestPersistentColorPanel)
#include "tst_persistentcolorpanel.moc"
