#pragma once

#include "page_memory.h"

#include <QtGlobal>

#include <cstddef>
#include <memory>
#include <vector>

// An append-only array in fixed blocks of 2 MiB that never moves what it holds. The blocks are
// huge pages where the system allows it, so a 300,000-entry playlist faults a handful of times
// instead of thousands.
template<typename T>
class EntryBlocks
{
public:
    static constexpr std::size_t blockBytes = PageMemory::hugePageSize;
    static constexpr std::size_t perBlock = blockBytes / sizeof(T);

    void push_back(const T &value)
    {
        if (_size == _blocks.size() * perBlock)
            _blocks.push_back(allocateBlock());
        _blocks.back()[_size % perBlock] = value;
        ++_size;
    }

    [[nodiscard]] std::size_t size() const { return _size; }
    [[nodiscard]] const T &operator[](std::size_t i) const { return _blocks[i / perBlock][i % perBlock]; }

private:
    struct Free
    {
        void operator()(T *block) const { PageMemory::freeAligned(block); }
    };
    using Block = std::unique_ptr<T[], Free>;

    static Block allocateBlock();

    std::vector<Block> _blocks;
    std::size_t _size = 0;
};

template<typename T>
typename EntryBlocks<T>::Block EntryBlocks<T>::allocateBlock()
{
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
    return Block(static_cast<T *>(PageMemory::allocateHugeAligned(blockBytes)));
}
