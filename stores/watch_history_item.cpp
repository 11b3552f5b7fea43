/*
 * Converts a history item to and from its JSON record and computes the watched share. Writing
 * builds the text member by member; reading goes through small helpers that return false on a
 * wrong JSON type and leave their output untouched when a member is missing or null. That way the
 * defaults set beforehand survive, and fromJson needs only one failure path.
 */
#include "watch_history_item.h"

#include "json_text.h"

#include <QJsonValue>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

const QString lastWatchedFormat = u"yyyy-MM-ddTHH:mm:ss.zzz"_s;

// The JSON form of a whole number of milliseconds; a fraction or a value beyond 64 bits is not one.
std::optional<qint64> wholeNumber(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double d = value.toDouble();
    // The limit lies just under 2^63 (about 9.223e18), so the cast to qint64 below cannot
    // overflow. 1.5 fails the first test because its truncated value is 1.
    if (d != std::trunc(d) || std::fabs(d) >= 9.2e18)
        return std::nullopt;
    // toInteger keeps whole numbers above 2^53 exact where a double would round them; the cast
    // value is only the fallback.
    return value.toInteger(qint64(d));
}

bool fail(QString *error, const QString &key, const QString &expected)
{
    if (error)
        *error = u"\"%1\" is not %2"_s.arg(key, expected);
    // The constant false lets the readers report and leave in one statement.
    return false;
}

// Reads an optional text member; false (with the error) when it holds another JSON type.
bool readText(const QJsonObject &json, const QString &key, std::optional<QString> &out, QString *error)
{
    const QJsonValue value = json.value(key);
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isString())
        return fail(error, key, u"a string"_s);
    out = value.toString();
    return true;
}

bool readMilliseconds(const QJsonObject &json, const QString &key, std::chrono::milliseconds &out, QString *error)
{
    const QJsonValue value = json.value(key);
    if (value.isUndefined() || value.isNull())
        return true;
    const std::optional<qint64> ms = wholeNumber(value);
    if (!ms)
        return fail(error, key, u"a whole number of milliseconds"_s);
    out = std::chrono::milliseconds(*ms);
    return true;
}

} // namespace

double WatchHistoryItem::progress() const
{
    // Keeps zero and negative durations away from the division.
    if (duration < std::chrono::milliseconds(1))
        return 0.0;
    return double(position.count()) / double(duration.count());
}

QString WatchHistoryItem::toJsonText() const
{
    const QString stamp = lastWatched.toLocalTime().toString(lastWatchedFormat);
    return JsonText::object({
        {u"title"_s, JsonText::quoted(title)},
        {u"source"_s, JsonText::quoted(source)},
        {u"logoUrl"_s, logoUrl ? JsonText::quoted(*logoUrl) : u"null"_s},
        {u"positionMs"_s, QString::number(position.count())},
        {u"durationMs"_s, QString::number(duration.count())},
        {u"lastWatched"_s, JsonText::quoted(stamp)},
    });
}

std::optional<WatchHistoryItem> WatchHistoryItem::fromJson(const QJsonObject &json, const QDateTime &loadingTime,
                                                           QString *error)
{
    WatchHistoryItem item;
    std::optional<QString> title;
    std::optional<QString> source;
    std::optional<QString> lastWatched;
    // The chain stops at the first unreadable member, so `error` names that one. The logo is read
    // straight into the item because its field is itself optional.
    if (!readText(json, u"title"_s, title, error) || !readText(json, u"source"_s, source, error)
        || !readText(json, u"logoUrl"_s, item.logoUrl, error)
        || !readMilliseconds(json, u"positionMs"_s, item.position, error)
        || !readMilliseconds(json, u"durationMs"_s, item.duration, error)
        || !readText(json, u"lastWatched"_s, lastWatched, error))
        return std::nullopt;
    item.title = title.value_or(QString());
    item.source = source.value_or(QString());
    // Written without a zone, so read as local time; a text with a zone is moved into local time.
    const QDateTime parsed = lastWatched ? QDateTime::fromString(*lastWatched, Qt::ISODateWithMs) : QDateTime();
    item.lastWatched = parsed.isValid() ? parsed.toLocalTime() : loadingTime;
    return item;
}
