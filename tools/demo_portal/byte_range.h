#pragma once

#include <QByteArrayView>

namespace DemoPortalDetail {

// The byte range a "Range" request header selects from a file of a given size. Only single
// ranges in bytes are honoured ("bytes=a-b", "bytes=a-", "bytes=-n"); anything else (other
// units, several ranges, malformed values) is ignored and the whole file is sent, as HTTP allows.
class ByteRange
{
public:
    enum class Kind { Whole, Partial, Unsatisfiable };

    static ByteRange parse(QByteArrayView rangeHeader, qint64 size);

    [[nodiscard]] Kind kind() const { return _kind; }
    [[nodiscard]] qint64 first() const { return _first; } // Partial only
    [[nodiscard]] qint64 last() const { return _last; }   // inclusive; Partial only
    [[nodiscard]] qint64 length() const { return _last - _first + 1; }

private:
    ByteRange(Kind kind, qint64 first, qint64 last);

    Kind _kind;
    qint64 _first;
    qint64 _last;
};

} // namespace DemoPortalDetail
