/*
 * Keeps a flat list of JSON title records and answers a view's role queries from them on demand.
 * Each query reads the raw record again, so nothing derived is stored and nothing can go stale.
 * The watchlist mark comes from a separate set of ids that outlives a change of records, so
 * records set or appended later show the right marks at once.
 */
#include "watchlist_titles_model.h"

#include "json_text.h"
#include "local_watchlist_item.h"
#include "watchlist_poster_url.h"

using namespace Qt::StringLiterals;

// Empty text counts as missing: a record with poster "" and poster_path "/a.jpg" gives "/a.jpg".
QString posterOfRecord(const QJsonObject &record)
{
    for (const QString &key : {u"poster"_s, u"poster_path"_s, u"image"_s}) {
        const QString poster = JsonText::textForm(record.value(key)).value_or(QString());
        if (!poster.isEmpty())
            return poster;
    }
    return {};
}

WatchlistTitlesModel::WatchlistTitlesModel(Fallbacks fallbacks, QObject *parent)
    : QAbstractListModel(parent)
    , _fallbacks(std::move(fallbacks))
{
}

void WatchlistTitlesModel::setRecords(QList<QJsonObject> records)
{
    beginResetModel();
    _records = std::move(records);
    endResetModel();
    Q_EMIT countChanged();
}

void WatchlistTitlesModel::appendRecords(const QList<QJsonObject> &records)
{
    // An empty insertion would end before it starts, a range beginInsertRows does not accept.
    if (records.isEmpty())
        return;
    // The last row is inclusive: 15 rows held and 15 added announce rows 15 to 29.
    beginInsertRows({}, int(_records.size()), int(_records.size() + records.size() - 1));
    _records.append(records);
    endInsertRows();
    Q_EMIT countChanged();
}

void WatchlistTitlesModel::setLocalIds(const QSet<qint64> &ids)
{
    _localIds = ids;
    // Only the mark's role is announced, so views keep the other values. An empty list has no
    // valid index to announce.
    if (!_records.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(_records.size()) - 1), {InWatchlistRole});
}

int WatchlistTitlesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(_records.size());
}

QVariant WatchlistTitlesModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const QJsonObject &record = _records.at(index.row());
    const std::optional<qint64> id = LocalWatchlistItem::idOfApiTitle(record);
    switch (role) {
    case TitleRole: {
        const QString title = JsonText::textForm(record.value(u"title"_s)).value_or(QString());
        return title.isEmpty() ? _fallbacks.title : title;
    }
    case TypeLabelRole: {
        const QString type = JsonText::textForm(record.value(u"type"_s)).value_or(QString());
        // The fallback is upper-cased too.
        return (type.isEmpty() ? _fallbacks.type : type).toUpper();
    }
    case YearRole:
        return JsonText::textForm(record.value(u"year"_s)).value_or(QString());
    case PosterUrlRole:
        return fullPosterUrl(posterOfRecord(record), _mediaBaseUrl);
    case TitleIdRole:
        // An explicit null reaches QML as null; an invalid QVariant would arrive as undefined.
        return id ? QVariant(double(*id)) : QVariant::fromValue(nullptr);
    case InWatchlistRole:
        return id && _localIds.contains(*id);
    default:
        return {};
    }
}

QHash<int, QByteArray> WatchlistTitlesModel::roleNames() const
{
    return {
        {TitleRole, "title"},       {TypeLabelRole, "typeLabel"}, {YearRole, "year"},
        {PosterUrlRole, "posterUrl"}, {TitleIdRole, "titleId"},   {InWatchlistRole, "inWatchlist"},
    };
}
