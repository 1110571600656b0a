#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>

// One undo history per module ("photo", "wheel", "gradient", "template"). A module registers a
// getter and a setter for its whole state; undo and redo swap whole snapshots. GUI thread only.
class UndoManager : public QObject
{
    Q_OBJECT
public:
    using Getter = std::function<QVariant()>;
    using Setter = std::function<void(const QVariant &)>;

    static constexpr int MaxStates = 80;

    static UndoManager &instance();

    // Registering again replaces the functions and keeps the history.
    void registerUndo(const QString &moduleId, Getter getter, Setter setter);
    // Records the current state; call right before applying a change.
    void pushState(const QString &moduleId);
    void undo(const QString &moduleId);
    void redo(const QString &moduleId);
    bool canUndo(const QString &moduleId) const;
    bool canRedo(const QString &moduleId) const;

    // Forgets every history and registration. For tests, which share the one manager within a
    // process and must not leave behind functions bound to objects they destroy.
    void clear();

signals:
    void undoRedoChanged();

private:
    UndoManager() = default;

    struct UndoEntry
    {
        Getter getter;
        Setter setter;
        QList<QVariant> undoStack; // oldest first
        QList<QVariant> redoStack; // oldest first
    };

    // Moves one state from `from` to the module's setter, saving the current one on `to`.
    void step(const QString &moduleId, QList<QVariant> UndoEntry::*from,
              QList<QVariant> UndoEntry::*to);

    QHash<QString, UndoEntry> m_entries;
};
