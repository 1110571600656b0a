#include "core/AllocatorTuning.h"

#include <cstdint>
#include <cstdlib> // defines __GLIBC__ where the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <sys/mman.h>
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

bool AllocatorTuning::reserveHugePageHeap(std::size_t bytes)
{
#if defined(__GLIBC__) && defined(__linux__) && defined(MADV_HUGEPAGE)
    // Below the mmap threshold set above, the block comes from the heap's end; freed, it stays
    // there as the free space the next allocations are cut from. Only whole, aligned huge pages
    // inside it can take the advice.
    char *block = static_cast<char *>(std::malloc(bytes));
    if (!block)
        return false;
    constexpr std::uintptr_t HugePage = std::uintptr_t(2) << 20;
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t begin = (start + HugePage - 1) & ~(HugePage - 1);
    const std::uintptr_t end = (start + bytes) & ~(HugePage - 1);
    const bool advised
        = end > begin && madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE) == 0;
    std::free(block);
    return advised;
#else
    (void)bytes;
    return false;
#endif
}
