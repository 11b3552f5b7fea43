#pragma once

#include <cstddef>

// Memory touched for the first time is expensive on virtual machines: a page fault every 4 KiB,
// so filling 200 MB costs about half a second there. Large buffers are advised as huge pages
// (2 MiB, where the system allows it), which fault a few hundred times instead.
namespace HugePages {

constexpr std::size_t size = std::size_t(2) << 20;

// Memory of `bytes` (a power of two of at least `size`), aligned to its size and advised.
void *allocateAligned(std::size_t bytes);
void release(void *block);

// Advises the whole huge pages within [data, data + bytes): advice only, later faults in them
// take huge pages; what lies in them already stays.
void advise(void *data, std::size_t bytes);

} // namespace HugePages
