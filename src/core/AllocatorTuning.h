#pragma once

#include <cstddef>

// Settings of the C library's allocator for a program whose working buffers are whole images.
namespace AllocatorTuning {

// Serves blocks of up to 256 MB from the heap and keeps up to 256 MB of freed heap memory, so
// that the next decode or render of a large image reuses the pages of the last one instead of
// mapping fresh memory and faulting every page in again. More than that is still given back.
// Does nothing where the C library has no such settings. Call once, before the first large
// allocation.
void keepLargeFreedBlocks();

// Grows the main thread's heap by bytes at once and asks the system to back that stretch with
// huge pages, so that the many small blocks a window is built from cost one fault per 2 MB
// instead of one per 4 KB page. Nothing is touched here: memory is committed only as it is
// used. Returns whether the system took the advice. Call after keepLargeFreedBlocks (which keeps
// the stretch in the heap once freed) and before building the window.
bool reserveHugePageHeap(std::size_t bytes);

} // namespace AllocatorTuning
