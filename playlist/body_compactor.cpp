#include "body_compactor.h"

#include "page_memory.h"

#include <algorithm>
#include <cstring>

namespace {

// Pages are given back in steps of this many bytes, not after every entry.
constexpr qsizetype discardStep = qsizetype(16) << 20;

} // namespace

BodyCompactor::BodyCompactor(char *body, qsizetype size)
    : _body(body)
    , _size(size)
{
}

void BodyCompactor::keep(PlaylistData::Entry &entry, const char *consumed)
{
    std::array<PlaylistData::Span *, 4> spans{};
    qsizetype count = 0;
    if (!entry.nameUnknown)
        spans[count++] = &entry.name;
    if (entry.logo.length > 0)
        spans[count++] = &entry.logo;
    spans[count++] = &entry.url;

    // A group seen before is shared; a new one is moved with the others and remembered.
    bool newGroup = false;
    if (entry.hasGroup) {
        const QByteArrayView group(_body + entry.group.offset, entry.group.length);
        if (const auto known = _groups.constFind(group); known != _groups.constEnd()) {
            entry.group = *known;
        } else {
            spans[count++] = &entry.group;
            newGroup = true;
        }
    }
    moveSpans(spans, count);
    if (newGroup)
        _groups.insert(QByteArrayView(_body + entry.group.offset, entry.group.length), entry.group);

    discardBehind(consumed - _body);
}

qsizetype BodyCompactor::finish()
{
    PageMemory::discard(_body + _kept, std::size_t(_size - _kept));
    return _kept;
}

// Gives back, every few megabytes, the parsed pages that what is kept will not grow into: those
// beyond where it ends if the rest of the body is like what came before, with a margin. (Pages
// it grows into again would fault once more.)
void BodyCompactor::discardBehind(qsizetype parsed)
{
    if (parsed - _discardedUpTo < discardStep)
        return;
    const double keptShare = double(_kept) / double(parsed);
    const qsizetype expectedEnd = std::min(_size, qsizetype(keptShare * 1.1 * double(_size)));
    const qsizetype from = std::max({_kept, expectedEnd, _discardedUpTo});
    if (parsed > from)
        PageMemory::discard(_body + from, std::size_t(parsed - from));
    _discardedUpTo = parsed;
}

// Moves the spans' bytes to the end of what is kept, in file order, so that no move overwrites
// bytes still to be moved; spans that overlap (a group value that holds the name's comma) move
// as one piece.
void BodyCompactor::moveSpans(std::array<PlaylistData::Span *, 4> spans, qsizetype count)
{
    std::sort(spans.begin(), spans.begin() + count,
              [](const PlaylistData::Span *a, const PlaylistData::Span *b) { return a->offset < b->offset; });
    qsizetype i = 0;
    while (i < count) {
        const quint32 start = spans[i]->offset;
        quint32 end = start + spans[i]->length;
        qsizetype last = i + 1;
        while (last < count && spans[last]->offset < end) {
            end = std::max(end, spans[last]->offset + spans[last]->length);
            ++last;
        }
        std::memmove(_body + _kept, _body + start, end - start);
        for (qsizetype k = i; k < last; ++k)
            spans[k]->offset = quint32(_kept) + (spans[k]->offset - start);
        _kept += end - start;
        i = last;
    }
}
