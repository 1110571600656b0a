#include "core/AllocatorTuning.h"

#include <cstdlib> // defines __GLIBC__ where the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void AllocatorTuning::keepLargeFreedBlocks()
{
#if defined(__GLIBC__) && defined(M_MMAP_THRESHOLD) && defined(M_TRIM_THRESHOLD)
    // By default glibc maps every block above 32 MB on its own and unmaps it on free, so a 24 MP
    // photo (72 MB) pays its page faults again on every decode. Worker threads' arenas still map
    // blocks above 64 MB on their own: glibc caps those arenas' heaps at that size.
    constexpr int Bytes = 256 << 20;
    mallopt(M_MMAP_THRESHOLD, Bytes);
    mallopt(M_TRIM_THRESHOLD, Bytes);
#endif
}
