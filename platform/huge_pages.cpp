/*
 * Allocates blocks aligned to their own size and advises the kernel to back them with huge pages,
 * which has an effect on Linux only. A block from allocateAligned must go back through release,
 * because Windows needs the matching _aligned_free.
 */
#include "huge_pages.h"

#include <QtGlobal>

#include <cstdint>
#include <cstdlib>
#include <new>

#ifdef Q_OS_WIN
#include <malloc.h>
#endif

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

void *HugePages::allocateAligned(std::size_t bytes)
{
#ifdef Q_OS_WIN
    void *block = _aligned_malloc(bytes, bytes);
#else
    void *block = std::aligned_alloc(bytes, bytes);
#endif
    if (!block)
        throw std::bad_alloc();
    advise(block, bytes);
    return block;
}

void HugePages::release(void *block)
{
#ifdef Q_OS_WIN
    _aligned_free(block);
#else
    std::free(block);
#endif
}

void HugePages::advise([[maybe_unused]] void *data, [[maybe_unused]] std::size_t bytes)
{
#ifdef Q_OS_LINUX
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    // Start rounds up and end rounds down: 5 MiB from address 3 MiB advises 4 to 8 MiB.
    const std::uintptr_t first = (start + size - 1) & ~std::uintptr_t(size - 1);
    const std::uintptr_t end = (start + bytes) & ~std::uintptr_t(size - 1);
    if (end > first)
        madvise(reinterpret_cast<void *>(first), end - first, MADV_HUGEPAGE); // without huge pages it still works
#endif
}
