/*
 * Finds where a byte text stops being well-formed UTF-8. The scan steps over ASCII in blocks of 32
 * and then 8 bytes, and hands what the blocks cannot clear to sequenceLength, which judges one
 * sequence and gives its length or 0. A length moves the scan on and the blocks are tried again; a
 * 0 ends it at that offset.
 */
#include "utf8_validation.h"

#include <cstdint>
#include <cstring>

namespace {

// Length of the well-formed sequence at p, or 0 (RFC 3629, table 3-7 of the Unicode standard).
qsizetype sequenceLength(const unsigned char *p, const unsigned char *end)
{
    const unsigned char c = p[0];
    // The bound is tested before the byte is read, so a sequence cut short by the end of the text
    // gives 0, not a read past it.
    const auto continuation = [&](qsizetype i, unsigned char low = 0x80, unsigned char high = 0xBF) {
        return p + i < end && p[i] >= low && p[i] <= high;
    };
    if (c < 0x80)
        return 1;
    if (c >= 0xC2 && c <= 0xDF)
        return continuation(1) ? 2 : 0;
    if (c == 0xE0)
        return continuation(1, 0xA0) && continuation(2) ? 3 : 0;
    if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF)
        return continuation(1) && continuation(2) ? 3 : 0;
    if (c == 0xED) // excludes the surrogates U+D800..U+DFFF
        return continuation(1, 0x80, 0x9F) && continuation(2) ? 3 : 0;
    if (c == 0xF0)
        return continuation(1, 0x90) && continuation(2) && continuation(3) ? 4 : 0;
    if (c >= 0xF1 && c <= 0xF3)
        return continuation(1) && continuation(2) && continuation(3) ? 4 : 0;
    if (c == 0xF4)
        return continuation(1, 0x80, 0x8F) && continuation(2) && continuation(3) ? 4 : 0;
    return 0;
}

} // namespace

std::optional<qsizetype> Utf8Validation::firstInvalidByte(QByteArrayView text)
{
    const auto *begin = reinterpret_cast<const unsigned char *>(text.data());
    const auto *end = begin + text.size();
    const auto *p = begin;
    while (p < end) {
        while (end - p >= 32) {
            std::uint64_t words[4];
            std::memcpy(words, p, sizeof words);
            // A byte outside ASCII has its top bit set, so one test of the combined words covers
            // all 32 bytes, whatever the byte order.
            if ((words[0] | words[1] | words[2] | words[3]) & 0x8080808080808080ULL)
                break;
            p += 32;
        }
        while (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, sizeof word);
            if (word & 0x8080808080808080ULL)
                break;
            p += 8;
        }
        if (p == end)
            break;
        // The byte that stopped a block may lie further on, so p can still be at ASCII here; such
        // bytes pass singly with length 1.
        const qsizetype n = sequenceLength(p, end);
        if (n == 0)
            return p - begin;
        p += n;
    }
    return std::nullopt;
}
