#pragma once

// Background work that calls into the image libraries (OpenCV, LibRaw, the codec plugins, Qt's
// painting) passes this gate. When the application ends the gate closes: work already inside is
// waited for, and work arriving later is turned away, so that no thread is inside a library while
// the process unloads it. Whole files are read outside the gate, so that a read that never ends
// cannot hold up the end of the program.
namespace LibraryGate {

// Held for the duration of one piece of work; false when the gate is closed, and the work must
// then not start. Passes may nest.
class Pass
{
public:
    Pass();
    ~Pass();
    Pass(const Pass &) = delete;
    Pass &operator=(const Pass &) = delete;

    explicit operator bool() const noexcept { return m_open; }

private:
    bool m_open;
};

// Closes the gate and waits for the work inside. Called as the application object is destroyed
// (a post routine of every application); later calls do nothing.
void close();

bool isClosed();

} // namespace LibraryGate
