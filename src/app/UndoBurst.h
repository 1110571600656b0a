#pragma once

#include <QString>

#include <functional>

// Groups rapid colour edits of one element into one undo step. An edit opens a burst unless
// the previous edit was of the same context and index less than the burst interval ago; the
// caller takes its undo snapshot only when a burst opens. The clock is injectable so that the
// rule can be checked without waiting.
class UndoBurst
{
public:
    using Clock = std::function<qint64()>; // milliseconds, monotonic

    static constexpr int IntervalMs = 800;

    explicit UndoBurst(Clock clock = {});

    // Records an edit; true when it starts a new burst.
    bool edit(const QString &context, int index);
    void close();
    void setClock(Clock clock);

    bool isOpen() const { return m_index >= 0; }
    QString context() const { return m_context; }
    int index() const { return m_index; }

private:
    Clock m_clock;
    QString m_context;
    int m_index = -1;
    qint64 m_lastEdit = 0;
};
