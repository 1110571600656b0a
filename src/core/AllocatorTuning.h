#pragma once

// Settings of the C library's allocator for a program whose working buffers are whole images.
namespace AllocatorTuning {

// Serves blocks of up to 256 MB from the heap and keeps up to 256 MB of freed heap memory, so
// that the next decode or render of a large image reuses the pages of the last one instead of
// mapping fresh memory and faulting every page in again. More than that is still given back.
// Does nothing where the C library has no such settings. Call once, before the first large
// allocation.
void keepLargeFreedBlocks();

} // namespace AllocatorTuning
