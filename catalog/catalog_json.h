#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

// Reading the records of the catalog API and of the portal, which write the same member as a
// number in one answer and as a string in the next: members are read by their text form
// (JsonText::textForm).
namespace CatalogJson {

// The text form of a member; none when it is absent, null, an array or an object.
[[nodiscard]] std::optional<QString> text(const QJsonObject &object, const QString &key);
// The same, or an empty text.
[[nodiscard]] QString textOrEmpty(const QJsonObject &object, const QString &key);
// The member under `key`, or the one under `fallback` when that one is absent or null.
[[nodiscard]] QJsonValue valueOr(const QJsonObject &object, const QString &key, const QString &fallback);
// A decimal number written as text, blanks around it allowed, when it is a finite one ("nan" and
// "inf" are not).
[[nodiscard]] std::optional<double> decimal(const QString &text);

} // namespace CatalogJson
