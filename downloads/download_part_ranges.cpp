/*
 * Splits a byte count into consecutive inclusive ranges, rounding the length up so that only the
 * final one can be shorter.
 */
#include "download_part_ranges.h"

#include <algorithm>

QList<DownloadPartRange> downloadPartRanges(qint64 total, int count)
{
    QList<DownloadPartRange> ranges;
    if (total <= 0 || count <= 0)
        return ranges;
    const qint64 size = (total + count - 1) / count;
    for (int c = 0; c < count; ++c) {
        const qint64 first = size * c;
        const qint64 last = c == count - 1 ? total - 1 : std::min(total - 1, first + size - 1);
        // For 5 bytes in 4 parts the size is 2: 0-1, 2-3, 4-4, then 6 is past the end.
        if (first > last)
            break;
        ranges.append({first, last});
    }
    return ranges;
}
