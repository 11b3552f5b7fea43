#pragma once

#include "velmo_models.h"

#include <QByteArrayView>
#include <QHash>

#include <array>

// Rewrites a playlist's body while it is parsed, when the body's memory is the parser's own: the
// bytes the entries use (name, logo, group, URL) are moved to the front in file order and the
// rest is given back to the system, so a loaded playlist keeps about half of its download. A
// group is kept once, however many entries name it.
class BodyCompactor
{
public:
    BodyCompactor(char *body, qsizetype size);

    // Moves what the entry uses, whose spans lie before `consumed` (where the parse has come to)
    // and after everything kept so far, and points the spans at the moved bytes.
    void keep(PlaylistData::Entry &entry, const char *consumed);
    // Gives back what was not kept; returns the bytes kept, from the start of the body.
    qsizetype finish();

private:
    void moveSpans(std::array<PlaylistData::Span *, 4> spans, qsizetype count);

    void discardBehind(qsizetype parsed);

    char *_body;
    qsizetype _size;
    qsizetype _kept = 0;
    qsizetype _discardedUpTo = 0;
    QHash<QByteArrayView, PlaylistData::Span> _groups; // views into the kept bytes
};
