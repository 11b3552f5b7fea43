/*
 * Allocates and frees blocks aligned to their own size, which lets Linux back them with huge
 * pages; a block must go back through release, which pairs each platform's allocator with its own
 * deallocator.
 */
#include "entry_blocks.h"

#include <cstdlib>
#include <new>

#ifdef Q_OS_WIN
#include <malloc.h>
#endif

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

void *EntryBlocksDetail::allocateHugeAligned(std::size_t bytes)
{
#ifdef Q_OS_WIN
    // The size is also the alignment, so it must be a power of two.
    void *block = _aligned_malloc(bytes, bytes);
#else
    void *block = std::aligned_alloc(bytes, bytes);
#endif
    if (!block)
        throw std::bad_alloc();
#ifdef Q_OS_LINUX
    madvise(block, bytes, MADV_HUGEPAGE); // advice only: without huge pages it still works
#endif
    return block;
}

void EntryBlocksDetail::release(void *block)
{
#ifdef Q_OS_WIN
    _aligned_free(block);
#else
    std::free(block);
#endif
}
