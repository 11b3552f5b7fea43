#include "utf8_stream_check.h"

#include "utf8_validation.h"

namespace {

// How long the sequence that `lead` starts is (1 for bytes that start none: the check judges them).
qsizetype sequenceLength(char lead)
{
    const auto byte = static_cast<unsigned char>(lead);
    if (byte >= 0xC0 && byte <= 0xDF)
        return 2;
    if (byte >= 0xE0 && byte <= 0xEF)
        return 3;
    if (byte >= 0xF0 && byte <= 0xF7)
        return 4;
    return 1;
}

bool isContinuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

bool Utf8StreamCheck::feed(QByteArrayView piece)
{
    if (!_ok)
        return false;
    if (!_cut.isEmpty()) {
        const qsizetype missing = sequenceLength(_cut[0]) - _cut.size();
        const qsizetype taken = std::min(missing, piece.size());
        _cut += piece.first(taken);
        piece = piece.sliced(taken);
        if (taken < missing)
            return true;
        _ok = !Utf8Validation::firstInvalidByte(_cut);
        _cut.clear();
        if (!_ok)
            return false;
    }
    // A sequence that the piece ends in waits for the next one.
    qsizetype whole = piece.size();
    for (qsizetype back = 1; back <= std::min<qsizetype>(3, piece.size()); ++back) {
        const char c = piece[piece.size() - back];
        if (isContinuation(c))
            continue;
        if (sequenceLength(c) > back)
            whole = piece.size() - back;
        break;
    }
    _ok = !Utf8Validation::firstInvalidByte(piece.first(whole));
    if (_ok)
        _cut = piece.sliced(whole).toByteArray();
    return _ok;
}

bool Utf8StreamCheck::finish()
{
    _ok = _ok && _cut.isEmpty();
    return _ok;
}
