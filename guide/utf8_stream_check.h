#pragma once

#include <QByteArray>
#include <QByteArrayView>

// Checks that a text arriving in pieces is well-formed UTF-8, a sequence cut between two pieces
// included.
class Utf8StreamCheck
{
public:
    // The next piece; false once the text so far holds a malformed sequence.
    bool feed(QByteArrayView piece);
    // The text has ended: false when it ended inside a sequence (or was malformed before).
    bool finish();

private:
    QByteArray _cut; // the start of a sequence that the last piece ended in (at most three bytes)
    bool _ok = true;
};
