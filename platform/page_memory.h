#pragma once

#include <cstddef>

// Large buffers and the system's pages. Memory touched for the first time is expensive on virtual
// machines: a page fault every 4 KiB, so filling 200 MB costs about half a second there. Large
// buffers are advised as huge pages (2 MiB, where the system allows it), which fault a few
// hundred times instead; pages a buffer no longer needs are given back.
namespace PageMemory {

constexpr std::size_t hugePageSize = std::size_t(2) << 20;

// Memory of `bytes` (a power of two of at least hugePageSize), aligned to its size and advised.
void *allocateHugeAligned(std::size_t bytes);
void freeAligned(void *block);

// Advises the whole huge pages within [data, data + bytes): later faults in them take huge
// pages; what lies in them already stays.
void adviseHugePages(void *data, std::size_t bytes);

// Gives the whole pages within [data, data + bytes) back to the system: the memory stays the
// caller's, and reads as zeros if touched again. For bytes that will not be read any more.
void discard(void *data, std::size_t bytes);

} // namespace PageMemory
