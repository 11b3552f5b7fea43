#pragma once

#include <QDateTime>
#include <QString>

// Times in stored records: local date and time without a zone, "2024-12-15T20:00:00.123".
namespace LocalTimeText {

// Always with milliseconds (a QDateTime has no finer part to write).
[[nodiscard]] QString format(const QDateTime &time);
// That form, and the forms other writers give it (more fraction digits, a zone, no fraction),
// as local time; an invalid time when the text is none of these.
[[nodiscard]] QDateTime parse(const QString &text);

} // namespace LocalTimeText
