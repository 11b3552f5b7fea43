#pragma once

#include <QByteArrayView>

#include <optional>

// A guide's time: fourteen digits (year, month, day, hour, minute, second, as "20240101120000")
// and an offset (a sign and four digits, hours then minutes, as "+0530"). The instant, in seconds
// since 1970-01-01 UTC, is that date and time less the offset. Fields out of their range carry
// over as on a calendar (month 13 is January of the next year); anything that is not those digits
// gives nothing.
[[nodiscard]] std::optional<qint64> xmltvInstant(QByteArrayView digits, QByteArrayView offset);
