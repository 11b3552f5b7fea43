/*
 * Turns one JSON object of a guide search's answer into a SearchResult and lists its streams.
 * fromJson() refuses a value of the wrong shape with a reason, and takes most texts through
 * textOr(), which puts a fallback where a key is absent or null. streams() works from the variants
 * kept by fromJson(), making the list anew on each call.
 */
#include "search_result.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace {

bool isThere(const QJsonValue &value)
{
    return !value.isUndefined() && !value.isNull();
}

QString textOr(const QJsonObject &object, const QString &key, const QString &fallback)
{
    const QJsonValue value = object.value(key);
    // The way through QVariant lets a number read as text too. An empty string counts as there, so
    // it does not bring in the fallback.
    return isThere(value) ? value.toVariant().toString() : fallback;
}

} // namespace

QString SearchResult::_formatTime(const QString &time)
{
    if (time.size() != 4)
        return time;
    return time.first(2) + u':' + time.last(2);
}

std::optional<SearchResult> SearchResult::fromJson(const QJsonValue &value, QString *error)
{
    if (!value.isObject()) {
        *error = u"a result is not an object"_s;
        return std::nullopt;
    }
    const QJsonObject object = value.toObject();
    const QJsonValue variants = object.value(u"variants"_s);
    if (isThere(variants) && !variants.isArray()) {
        *error = u"\"variants\" is not a list"_s;
        return std::nullopt;
    }
    SearchResult result;
    // An absent or null list gives no rounds here. An entry that is not an object becomes an empty
    // one: it still counts in variantCount, and streams() gives it the label "Stream" and an empty
    // address.
    for (const QJsonValue &variant : variants.toArray())
        result.variants.append(variant.toObject());
    result.variantCount = int(result.variants.size());
    result.categoryName = result.variants.isEmpty() ? u"Unknown"_s
                                                    : textOr(result.variants.constFirst(), u"category_name"_s, u"Unknown"_s);

    const QJsonValue startDate = object.value(u"start_date"_s);
    const QJsonValue startTime = object.value(u"start_time"_s);
    if (isThere(startDate) && isThere(startTime)) {
        // Checked only when both keys are there: a numeric "start_time" without a "start_date" is
        // no error and leaves startText empty.
        if (!startTime.isString()) {
            *error = u"\"start_time\" is not a text"_s;
            return std::nullopt;
        }
        result.startText = startDate.toVariant().toString() + u' ' + _formatTime(startTime.toString());
    }
    result.tvgLogo = textOr(object, u"tvg_logo"_s, {});
    result.tvgName = textOr(object, u"tvg_name"_s, u"Unknown Channel"_s);
    result.title = textOr(object, u"title"_s, u"Unknown Program"_s);
    result.description = textOr(object, u"description"_s, {});
    return result;
}

QList<SearchStream> SearchResult::streams() const
{
    QList<SearchStream> streams;
    for (const QJsonObject &variant : variants) {
        const QJsonValue chlink = variant.value(u"chlink"_s);
        streams.append({textOr(variant, u"category_name"_s, u"Stream"_s),
                        isThere(chlink) ? chlink.toVariant().toString() : textOr(variant, u"stream_url"_s, {})});
    }
    return streams;
}
