/*
 * Keeps two stacks of whole-state snapshots per module and moves states between them. pushState
 * fills the undo stack through the module's getter; undo and redo are one routine, step, called
 * with the stacks swapped. Unknown modules and empty stacks are ignored without a signal.
 */
#include "core/UndoManager.h"

UndoManager &UndoManager::instance()
{
    static UndoManager manager;
    return manager;
}

void UndoManager::registerUndo(const QString &moduleId, Getter getter, Setter setter)
{
    UndoEntry &entry = m_entries[moduleId];
    entry.getter = std::move(getter);
    entry.setter = std::move(setter);
}

void UndoManager::pushState(const QString &moduleId)
{
    auto it = m_entries.find(moduleId);
    if (it == m_entries.end() || !it->getter)
        return;
    const Getter getter = it->getter; // the getter may touch the manager; keep our own copy
    QVariant state = getter();
    // Looked up again because the getter may have registered another module, which can move the
    // hash's entries and invalidate the iterator.
    it = m_entries.find(moduleId);
    it->undoStack.append(std::move(state));
    if (it->undoStack.size() > MaxStates)
        it->undoStack.removeFirst();
    // The undone states do not follow from the new change.
    it->redoStack.clear();
    emit undoRedoChanged();
}

void UndoManager::undo(const QString &moduleId)
{
    step(moduleId, &UndoEntry::undoStack, &UndoEntry::redoStack);
}

void UndoManager::redo(const QString &moduleId)
{
    step(moduleId, &UndoEntry::redoStack, &UndoEntry::undoStack);
}

void UndoManager::step(const QString &moduleId, QList<QVariant> UndoEntry::*from,
                       QList<QVariant> UndoEntry::*to)
{
    auto it = m_entries.find(moduleId);
    if (it == m_entries.end() || ((*it).*from).isEmpty() || !it->getter || !it->setter)
        return;
    // With A and B on the undo stack and C current, undo takes B, puts C on the redo stack and
    // sets B.
    const QVariant target = ((*it).*from).takeLast();
    const Getter getter = it->getter;
    const Setter setter = it->setter;
    // The getter runs before the setter, so the state an undo replaces is the one its redo
    // brings back.
    QVariant current = getter();
    it = m_entries.find(moduleId);
    ((*it).*to).append(std::move(current));
    // Runs once both stacks are settled, so a setter that asks canUndo or canRedo gets the new
    // answer.
    setter(target);
    emit undoRedoChanged();
}

bool UndoManager::canUndo(const QString &moduleId) const
{
    const auto it = m_entries.constFind(moduleId);
    return it != m_entries.constEnd() && !it->undoStack.isEmpty();
}

bool UndoManager::canRedo(const QString &moduleId) const
{
    const auto it = m_entries.constFind(moduleId);
    return it != m_entries.constEnd() && !it->redoStack.isEmpty();
}

void UndoManager::clear()
{
    m_entries.clear();
    emit undoRedoChanged();
}
