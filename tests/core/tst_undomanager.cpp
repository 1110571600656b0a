/*
 * Tests an undo history made of whole states. A module registers a getter and a setter under an
 * id; pushState() saves what the getter returns and must be called before the change, undo() saves
 * the present state for redo and gives the last saved one to the setter, and redo() does the
 * reverse. The tests use small local states as modules, count undoRedoChanged with a spy, and walk
 * the history to see which states are left.
 */
#include "core/UndoManager.h"

#include <QSignalSpy>
#include <QtTest>

// The manager is shared by the whole process: each test starts from a cleared one, and clears
// it again so that no function bound to its locals outlives them.
class tst_UndoManager : public QObject
{
    Q_OBJECT

private slots:
    void init() { UndoManager::instance().clear(); }
    void cleanup() { UndoManager::instance().clear(); }
    void capKeepsEightyStates();
    void undoThenRedoRestoresExactState();
    void pushClearsRedo();
    void reRegisteringKeepsHistory();
    void unknownModuleIsIgnored();
    void getterRunsBeforeSetter();
    void historiesAreIndependent();
    void clearForgetsEverything();

private:
    // A module whose whole state is one integer.
    struct Counter
    {
        int value = 0;
        void registerAs(const QString &id)
        {
            // Both functions hold this, so a Counter must not be moved and has to live as long as
            // pushes, undos or redos are made through it.
            UndoManager::instance().registerUndo(
                id, [this] { return QVariant(value); },
                [this](const QVariant &state) { value = state.toInt(); });
        }
    };
};

void tst_UndoManager::capKeepsEightyStates()
{
    const QString id = QStringLiteral("photo");
    Counter counter;
    counter.registerAs(id);
    UndoManager &undo = UndoManager::instance();
    QSignalSpy changed(&undo, &UndoManager::undoRedoChanged);
    // The 81 pushes capture 0 to 80 while the value runs to 81. With room for 80 states the 0
    // falls out, leaving 1 to 80.
    for (int i = 1; i <= 81; ++i) {
        undo.pushState(id); // state before the change
        counter.value = i;
    }
    QCOMPARE(changed.count(), 81);

    int steps = 0;
    while (undo.canUndo(id)) {
        undo.undo(id);
        ++steps;
    }
    QCOMPARE(steps, UndoManager::MaxStates);
    // The oldest state (0, captured by the first push) was dropped; 1 came from the second.
    QCOMPARE(counter.value, 1);
    // An undo with nothing left changes nothing and emits nothing: the total below counts 81
    // pushes and 80 undos, not this call.
    undo.undo(id);
    QCOMPARE(counter.value, 1);
    QCOMPARE(changed.count(), 81 + 80);

    steps = 0;
    // The way back climbs from 1 to 81; 81 was never pushed, but the first undo captured it for
    // redo.
    while (undo.canRedo(id)) {
        undo.redo(id);
        ++steps;
    }
    QCOMPARE(steps, UndoManager::MaxStates);
    QCOMPARE(counter.value, 81);
}

void tst_UndoManager::undoThenRedoRestoresExactState()
{
    const QString id = QStringLiteral("photo");
    QVariantMap state {{"colours", QStringList {"#112233", "#445566"}}, {"index", 1}};
    UndoManager &undo = UndoManager::instance();
    undo.registerUndo(
        id, [&state] { return QVariant(state); },
        [&state](const QVariant &v) { state = v.toMap(); });
    const QVariantMap before = state;
    undo.pushState(id);
    state["colours"] = QStringList {"#FFFFFF"};
    state["index"] = 0;
    const QVariantMap after = state;

    QVERIFY(undo.canUndo(id));
    QVERIFY(!undo.canRedo(id));
    undo.undo(id);
    QCOMPARE(state, before);
    QVERIFY(!undo.canUndo(id));
    QVERIFY(undo.canRedo(id));
    undo.redo(id);
    QCOMPARE(state, after);
    QVERIFY(undo.canUndo(id));
    QVERIFY(!undo.canRedo(id));
}

void tst_UndoManager::pushClearsRedo()
{
    const QString id = QStringLiteral("photo");
    Counter counter;
    counter.registerAs(id);
    UndoManager &undo = UndoManager::instance();
    undo.pushState(id);
    counter.value = 1;
    undo.pushState(id);
    counter.value = 2;
    undo.undo(id);
    QCOMPARE(counter.value, 1);
    QVERIFY(undo.canRedo(id));
    // The history holds 0 after the undo and this push adds 1; the redo state 2 is discarded. The
    // two undos at the end therefore give 1 and then 0.
    undo.pushState(id);
    counter.value = 5;
    QVERIFY(!undo.canRedo(id));
    QSignalSpy changed(&undo, &UndoManager::undoRedoChanged);
    undo.redo(id); // nothing to redo: no change, no signal
    QCOMPARE(counter.value, 5);
    QCOMPARE(changed.count(), 0);
    undo.undo(id);
    QCOMPARE(counter.value, 1);
    undo.undo(id);
    QCOMPARE(counter.value, 0);
}

// History belongs to the id, not to the object registered for it: registering again only swaps the
// functions.
void tst_UndoManager::reRegisteringKeepsHistory()
{
    const QString id = QStringLiteral("wheel");
    Counter first, second;
    first.registerAs(id);
    UndoManager &undo = UndoManager::instance();
    undo.pushState(id);
    first.value = 7;

    second.value = 42;
    second.registerAs(id);
    QVERIFY(undo.canUndo(id));
    undo.undo(id);
    QCOMPARE(second.value, 0); // the state pushed through the old getter
    QCOMPARE(first.value, 7); // the old setter is no longer used
    undo.redo(id);
    QCOMPARE(second.value, 42); // redo returns what the new getter saw before the undo
}

void tst_UndoManager::unknownModuleIsIgnored()
{
    UndoManager &undo = UndoManager::instance();
    QSignalSpy changed(&undo, &UndoManager::undoRedoChanged);
    const QString id = QStringLiteral("nobody");
    undo.pushState(id);
    undo.undo(id);
    undo.redo(id);
    QVERIFY(!undo.canUndo(id));
    QVERIFY(!undo.canRedo(id));
    QCOMPARE(changed.count(), 0);

    // A registered module without history is as quiet as an unknown id.
    Counter counter;
    counter.registerAs(QStringLiteral("empty"));
    undo.undo(QStringLiteral("empty"));
    QCOMPARE(changed.count(), 0);
}

// The push logs get 0. With the value at 3, undo logs get 3 and then set 0, and redo logs get 0
// and then set 3. Were the setter to run first, undo would keep 0 for redo and the 3 would be
// lost.
void tst_UndoManager::getterRunsBeforeSetter()
{
    const QString id = QStringLiteral("photo");
    QStringList calls;
    int value = 0;
    UndoManager &undo = UndoManager::instance();
    undo.registerUndo(
        id,
        [&] {
            calls << QStringLiteral("get %1").arg(value);
            return QVariant(value);
        },
        [&](const QVariant &v) {
            calls << QStringLiteral("set %1").arg(v.toInt());
            value = v.toInt();
        });
    undo.pushState(id);
    value = 3;
    undo.undo(id);
    undo.redo(id);
    // The extra parentheses keep the macro from splitting the list at its commas.
    QCOMPARE(calls, (QStringList {"get 0", "get 3", "set 0", "get 0", "set 3"}));
}

void tst_UndoManager::historiesAreIndependent()
{
    Counter photo, wheel;
    photo.registerAs(QStringLiteral("photo"));
    wheel.registerAs(QStringLiteral("wheel"));
    UndoManager &undo = UndoManager::instance();
    undo.pushState(QStringLiteral("photo"));
    photo.value = 1;
    wheel.value = 9;
    QVERIFY(!undo.canUndo(QStringLiteral("wheel")));
    // Only photo has history, so an undo on wheel must leave both its 9 and photo's saved state
    // alone.
    undo.undo(QStringLiteral("wheel"));
    QCOMPARE(wheel.value, 9);
    undo.undo(QStringLiteral("photo"));
    QCOMPARE(photo.value, 0);
    QCOMPARE(wheel.value, 9);
}

void tst_UndoManager::clearForgetsEverything()
{
    Counter counter;
    counter.registerAs(QStringLiteral("photo"));
    UndoManager &undo = UndoManager::instance();
    undo.pushState(QStringLiteral("photo"));
    counter.value = 4;
    // Two pushes and one undo leave a state on each side, 0 for undo and 4 for redo, so that
    // clearing has both to forget.
    undo.pushState(QStringLiteral("photo"));
    undo.undo(QStringLiteral("photo"));
    QVERIFY(undo.canUndo(QStringLiteral("photo")));
    QVERIFY(undo.canRedo(QStringLiteral("photo")));

    QSignalSpy changed(&undo, &UndoManager::undoRedoChanged);
    undo.clear();
    QCOMPARE(changed.count(), 1);
    QVERIFY(!undo.canUndo(QStringLiteral("photo")));
    QVERIFY(!undo.canRedo(QStringLiteral("photo")));
    // The registration went too: a push no longer calls the getter.
    counter.value = 9;
    undo.pushState(QStringLiteral("photo"));
    QVERIFY(!undo.canUndo(QStringLiteral("photo")));
    QCOMPARE(changed.count(), 1);
}

QTEST_MAIN(tst_UndoManager)
#include "tst_undomanager.moc"
