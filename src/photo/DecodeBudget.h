#pragma once

#include <QString>
#include <QtGlobal>

// Memory for decoded images that the threads of the process share. A worker reserves what its
// image will take before decoding it and holds the reservation while it works on the pixels, so
// that several huge images wait for each other instead of each taking its full size at once.
// An image larger than the whole budget still runs, alone. Reservations do not nest: a thread
// holds at most one.
class DecodeBudget
{
public:
    static constexpr qint64 DefaultBytes = qint64(1) << 30;

    class Ticket
    {
    public:
        Ticket() = default;
        Ticket(Ticket &&other) noexcept;
        Ticket &operator=(Ticket &&other) noexcept;
        Ticket(const Ticket &) = delete;
        Ticket &operator=(const Ticket &) = delete;
        ~Ticket();
        qint64 bytes() const { return m_bytes; }

    private:
        friend class DecodeBudget;
        explicit Ticket(qint64 bytes)
            : m_bytes(bytes)
        { }
        qint64 m_bytes = 0;
    };

    // Blocks until bytes fit beside the other reservations (or none is left). Never call it on
    // the GUI thread.
    static Ticket reserve(qint64 bytes);
    // What decoding the image at path to 8-bit BGR takes, from its header; 0 when the header
    // says nothing (the decode then goes unreserved).
    static qint64 imageBytes(const QString &path);

    // For tests: the budget, and how many reservations are waiting.
    static void setLimit(qint64 bytes);
    static int waiting();
};
