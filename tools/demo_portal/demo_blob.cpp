#include "demo_blob.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace DemoBlob {

namespace {

// SplitMix64 of the word's index: cheap, and every bit depends on every bit of the index.
quint64 word(quint64 index)
{
    quint64 z = (index + 1) * 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

} // namespace

QByteArray bytes(qint64 offset, qint64 length)
{
    QByteArray out(length, Qt::Uninitialized);
    char *to = out.data();
    const qint64 end = offset + length;
    for (qint64 position = offset; position < end;) {
        const qint64 skip = position % 8;
        const qint64 take = std::min(8 - skip, end - position);
        const quint64 value = qToLittleEndian(word(quint64(position / 8)));
        std::memcpy(to, reinterpret_cast<const char *>(&value) + skip, size_t(take));
        to += take;
        position += take;
    }
    return out;
}

} // namespace DemoBlob
