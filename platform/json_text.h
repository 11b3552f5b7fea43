#pragma once

#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

// JSON text with keys in a fixed order (QJsonObject sorts its keys). Stored records are written
// this way so that their text reads as documented.
namespace JsonText {

// The JSON string literal for text, quotes included.
[[nodiscard]] QString quoted(const QString &text);
// An object from keys and already-encoded JSON values, in the order given.
[[nodiscard]] QString object(const QList<QPair<QString, QString>> &members);
// The quoted text, or null without one.
[[nodiscard]] QString optionalQuoted(const std::optional<QString> &text);

// Reading a record: the text form of a value. A string as it is; a number in decimal, a whole one
// (up to 2^53) without a fraction ("123") and any other in its shortest form that reads back as
// the same number ("7.5", "0.30000000000000004", "1e+21"); true and false as those words. Null,
// an absent value, an array and an object have none.
[[nodiscard]] std::optional<QString> textForm(const QJsonValue &value);
// Reading a record: the string of a value, or nothing when it is no string.
[[nodiscard]] std::optional<QString> stringOrNone(const QJsonValue &value);
// Reading a record: a string member into `into`, left as it is when the member is absent or
// null; false (a format error) for any other kind of value.
[[nodiscard]] bool readOptionalString(const QJsonObject &json, const QString &key, std::optional<QString> &into);

} // namespace JsonText
