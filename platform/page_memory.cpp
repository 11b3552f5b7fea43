/*
 * Allocates blocks aligned to their own size and passes page hints to the Linux kernel; on other
 * systems the hints do nothing. Both hints share one helper that rounds a range inwards, so a page
 * only partly inside the buffer is left alone.
 */
#include "page_memory.h"

#include <QtGlobal>

#include <cstdint>
#include <cstdlib>
#include <new>

#ifdef Q_OS_WIN
#include <malloc.h>
#endif

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_LINUX
// Calls `apply` on the whole pages of `pageSize` within [data, data + bytes), if any.
template<typename Apply>
void onWholePages(void *data, std::size_t bytes, std::size_t pageSize, Apply apply)
{
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    // The masks need a power-of-two page size. With 4096-byte pages, 5000 bytes at address 1000
    // give first = 4096 and end = 4096: no whole page, so no call.
    const std::uintptr_t first = (start + pageSize - 1) & ~std::uintptr_t(pageSize - 1);
    const std::uintptr_t end = (start + bytes) & ~std::uintptr_t(pageSize - 1);
    if (end > first)
        apply(reinterpret_cast<void *>(first), end - first);
}
#endif

} // namespace

void *PageMemory::allocateHugeAligned(std::size_t bytes)
{
#ifdef Q_OS_WIN
    void *block = _aligned_malloc(bytes, bytes);
#else
    void *block = std::aligned_alloc(bytes, bytes);
#endif
    if (!block)
        throw std::bad_alloc();
    adviseHugePages(block, bytes);
    return block;
}

// The release call must match the allocator chosen above for the same platform.
void PageMemory::freeAligned(void *block)
{
#ifdef Q_OS_WIN
    _aligned_free(block);
#else
    std::free(block);
#endif
}

void PageMemory::adviseHugePages([[maybe_unused]] void *data, [[maybe_unused]] std::size_t bytes)
{
#ifdef Q_OS_LINUX
    // Advice only: without huge pages everything works as before.
    onWholePages(data, bytes, hugePageSize, [](void *first, std::size_t length) { madvise(first, length, MADV_HUGEPAGE); });
#endif
}

void PageMemory::discard([[maybe_unused]] void *data, [[maybe_unused]] std::size_t bytes)
{
#ifdef Q_OS_LINUX
    // Asked of the system because madvise() rejects a start that is not on a page boundary.
    static const auto pageSize = std::size_t(sysconf(_SC_PAGESIZE));
    onWholePages(data, bytes, pageSize, [](void *first, std::size_t length) { madvise(first, length, MADV_DONTNEED); });
#endif
}
