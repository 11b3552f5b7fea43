#pragma once

#include <QList>

// The byte ranges of a download split into parts: each ceil(total ÷ count) long, the last one
// ending at the last byte. A file too small for `count` non-empty parts gets fewer.
struct DownloadPartRange
{
    qint64 first = 0;
    qint64 last = 0; // inclusive

    [[nodiscard]] qint64 length() const { return last - first + 1; }
    friend bool operator==(const DownloadPartRange &, const DownloadPartRange &) = default;
};

[[nodiscard]] QList<DownloadPartRange> downloadPartRanges(qint64 total, int count);
