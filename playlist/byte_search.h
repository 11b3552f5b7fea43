#pragma once

#include <QByteArrayView>

#include <cstring>
#include <string_view>

namespace ByteSearch {

// Position of needle in text at or after from, or -1. glibc's memmem is several times faster than
// a first-character scan for the short needles searched over every entry of a playlist.
[[nodiscard]] inline qsizetype find(QByteArrayView text, QByteArrayView needle, qsizetype from = 0)
{
    if (from > text.size())
        return -1;
#ifdef __GLIBC__
    const void *hit = memmem(text.data() + from, size_t(text.size() - from), needle.data(), size_t(needle.size()));
    return hit ? static_cast<const char *>(hit) - text.data() : -1;
#else
    const size_t at = std::string_view(text.data(), size_t(text.size()))
                          .find(std::string_view(needle.data(), size_t(needle.size())), size_t(from));
    return at == std::string_view::npos ? -1 : qsizetype(at);
#endif
}

[[nodiscard]] inline bool contains(QByteArrayView text, QByteArrayView needle)
{
    return find(text, needle) >= 0;
}

} // namespace ByteSearch
