/*
 * Reads single members of catalog records whatever JSON type they were written in, so that 7 and
 * "7" come out alike, and parses numbers from such texts.
 */
#include "catalog_json.h"

#include "json_text.h"

#include <cmath>

std::optional<QString> CatalogJson::text(const QJsonObject &object, const QString &key)
{
    return JsonText::textForm(object.value(key));
}

QString CatalogJson::textOrEmpty(const QJsonObject &object, const QString &key)
{
    return text(object, key).value_or(QString());
}

QJsonValue CatalogJson::valueOr(const QJsonObject &object, const QString &key, const QString &fallback)
{
    // Only an absent or null member turns to the fallback; an empty string counts as present and
    // is returned.
    const QJsonValue value = object.value(key);
    return value.isUndefined() || value.isNull() ? object.value(fallback) : value;
}

std::optional<double> CatalogJson::decimal(const QString &text)
{
    bool ok = false;
    const double number = text.toDouble(&ok);
    return ok && std::isfinite(number) ? std::optional(number) : std::nullopt;
}
