#pragma once

// What the catalog's tests share: catalog titles as table values and in failure messages, optional
// texts as table values (an invalid variant for none), and JSON in single quotes.

#include "catalog/catalog_models.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaType>
#include <QVariant>
#include <QByteArray>

Q_DECLARE_METATYPE(CatalogItem)

inline std::optional<QString> optionalOf(const QVariant &text)
{
    return text.isValid() ? std::optional(text.toString()) : std::nullopt;
}

inline QVariant variantOf(const std::optional<QString> &text)
{
    return text ? QVariant(*text) : QVariant();
}

// JSON written with single quotes, which read better in a table, as JSON.
inline QJsonValue json(QByteArray text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson("[" + text.replace('\'', '"') + "]", &error);
    if (error.error != QJsonParseError::NoError)
        qFatal("A test's JSON does not read: %s", text.constData());
    return document.array().at(0);
}

inline CatalogItem catalogItem(const QString &id, const QString &title, const QString &year = {})
{
    CatalogItem item;
    item.id = id;
    item.title = title;
    item.year = year;
    return item;
}

inline char *toString(const CatalogItem &item)
{
    const auto text = [](const std::optional<QString> &value) {
        return value ? u'"' + *value + u'"' : QStringLiteral("none");
    };
    const QString shown = QStringLiteral("{id \"%1\", title \"%2\", year \"%3\", thumbnail %4, cover %5, tmdbId %6, "
                                         "rating %7, imdb %8, tmdb %9}")
                              .arg(item.id, item.title, item.year, text(item.thumbnail), text(item.cover),
                                   text(item.tmdbId), text(item.rating), text(item.imdbRating), text(item.tmdbRating));
    return qstrdup(shown.toUtf8().constData());
}
