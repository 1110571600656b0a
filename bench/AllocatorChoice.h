#pragma once

// The allocator set up as the program sets it, unless the arguments hold "--default_allocator":
// that flag is taken out of them and the C library's defaults stay, for figures with and without.

#include "core/AllocatorTuning.h"

#include <cstdio>
#include <cstring>

inline void applyAllocatorChoice(int &argc, char **argv)
{
    bool tuned = true;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--default_allocator") == 0)
            tuned = false;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    if (tuned)
        AllocatorTuning::keepLargeFreedBlocks();
    std::fprintf(stderr, "allocator: %s\n",
                 tuned ? "large freed blocks kept" : "C library defaults");
}
