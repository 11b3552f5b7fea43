/*
 * Decides which bytes of a file a Range header asks for. parse strips the unit, splits at the dash
 * and tells the suffix form from the forms with a first byte. A header it can't read yields the
 * whole file, and only a well-formed range that meets no byte yields Unsatisfiable.
 */
#include "byte_range.h"

#include "decimal_number.h"

#include <algorithm>
#include <optional>

namespace DemoPortalDetail {

ByteRange::ByteRange(Kind kind, qint64 first, qint64 last)
    : _kind(kind)
    , _first(first)
    , _last(last)
{
}

ByteRange ByteRange::parse(QByteArrayView rangeHeader, qint64 size)
{
    const ByteRange whole(Kind::Whole, 0, size - 1);
    const ByteRange unsatisfiable(Kind::Unsatisfiable, 0, -1);

    const QByteArrayView unit = "bytes=";
    const QByteArrayView header = rangeHeader.trimmed();
    if (header.size() <= unit.size() || header.first(unit.size()).compare(unit, Qt::CaseInsensitive) != 0)
        return whole;
    const QByteArrayView rangeSet = header.sliced(unit.size()).trimmed();
    const qsizetype dash = rangeSet.indexOf('-');
    if (dash < 0 || rangeSet.contains(','))
        return whole;

    const QByteArrayView firstText = rangeSet.first(dash).trimmed();
    const QByteArrayView lastText = rangeSet.sliced(dash + 1).trimmed();

    if (firstText.isEmpty()) { // "-n": the last n bytes
        const std::optional<qint64> suffix = parseDecimal(lastText);
        if (!suffix)
            return whole;
        if (*suffix == 0 || size == 0)
            return unsatisfiable;
        // Of 1000 bytes "-200" gives 800 to 999; a suffix of 5000 is cut at 0 and gives all bytes,
        // still as Partial.
        return ByteRange(Kind::Partial, std::max<qint64>(0, size - *suffix), size - 1);
    }

    const std::optional<qint64> first = parseDecimal(firstText);
    if (!first)
        return whole;
    qint64 last = size - 1;
    if (!lastText.isEmpty()) {
        const std::optional<qint64> requestedLast = parseDecimal(lastText);
        if (!requestedLast || *requestedLast < *first)
            return whole;
        last = std::min(*requestedLast, size - 1);
    }
    // Checked after the order of the two ends, so "9-5" is ignored even where 9 lies past the end.
    if (*first >= size)
        return unsatisfiable;
    return ByteRange(Kind::Partial, *first, last);
}

} // namespace DemoPortalDetail
