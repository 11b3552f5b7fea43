/*
 * Imitates a watchlist web API over a fixed catalogue, with watchlists held in memory for each
 * user. A request first meets the faults that end it at once, then is split by method: POST
 * changes a watchlist, and other methods read the catalogue or a list. The remaining fault word
 * travels down to the helpers that build the answer, which spoil its shape or content type there.
 * Titles live in static lists, so pointers to them stay valid until the program ends.
 */
#include "watchlist_portal.h"

#include "demo_titles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace DemoPortalDetail {

namespace {

constexpr int pageSize = 15;

using DemoTitles::Title;

// The portal's back catalogue: Telugu films and series of earlier years that only this API lists,
// enough of them to page through. TMDB does not know them.
const QList<Title> &archive()
{
    static const QList<Title> titles = [] {
        QList<Title> made;
        for (int i = 1; i <= 40; ++i) {
            Title title{};
            title.id = 3000 + i;
            title.title = u"Demo Archive %1"_s.arg(i, 2, 10, QChar(u'0'));
            // Each fourth title is a series, which makes 10 series and 30 films.
            title.type = i % 4 == 0 ? u"series"_s : u"movie"_s;
            // Years run from 2000 to 2019: title 1 gets 2018, title 19 gets 2000 and title 20 gets
            // 2019.
            title.year = 2019 - i % 20;
            title.language = u"telugu"_s;
            // Even-numbered titles have no poster, so their records lack the "poster" key.
            title.poster = i % 2 == 1 ? u"logos/film2.png"_s : QString();
            made.append(title);
        }
        return made;
    }();
    return titles;
}

// Every title the API lists: the demo playlist's, then the back catalogue.
const QList<Title> &listed()
{
    static const QList<Title> titles = DemoTitles::titles() + archive();
    return titles;
}

// Null for an unknown id; the pointer refers into the static list and is not owned by the caller.
const Title *titleById(qint64 id)
{
    for (const Title &title : listed()) {
        if (title.id == id)
            return &title;
    }
    return nullptr;
}

// Films are named with their year, as the portal writes them (and as the playlist names most of
// them: "Demo Voyage (2024)"); series by name alone.
QString nameOf(const Title &title)
{
    return title.type == u"movie" ? u"%1 (%2)"_s.arg(title.title).arg(title.year) : title.title;
}

QJsonObject recordOf(const Title &title)
{
    QJsonObject record{{u"id"_s, DemoTitles::numberOrText(title.id, title.id)},
                       {u"title"_s, nameOf(title)},
                       {u"type"_s, title.type},
                       {u"year"_s, title.year},
                       {u"language"_s, title.language}};
    // Left out rather than sent as 0, so a client sees the key only with a usable id.
    if (title.tmdbId > 0)
        record[u"tmdb_id"_s] = title.tmdbId;
    if (!title.poster.isEmpty())
        record[u"poster"_s] = title.poster;
    return record;
}

HttpResponse json(int status, const QJsonDocument &document, const QString &fault)
{
    // Replaces the whole answer and its status: a malformed answer still reports 200.
    if (fault == u"malformed")
        return HttpResponse::content(200, "text/html", "<html><body>Maintenance</body></html>");
    const QByteArray type = fault == u"plaintype" ? "text/plain" : "application/json";
    return HttpResponse::content(status, type, document.toJson(QJsonDocument::Compact));
}

HttpResponse error(int status, const QString &message)
{
    // Passes no fault, so error answers keep their status and JSON type even when a fault was
    // asked for.
    return json(status, QJsonDocument(QJsonObject{{u"error"_s, message}}), {});
}

// A list answer, or the object a broken portal sends instead.
HttpResponse list(const QJsonArray &records, const QString &fault)
{
    if (fault == u"object")
        return json(200, QJsonDocument(QJsonObject{{u"error"_s, u"Database busy"_s}}), fault);
    return json(200, QJsonDocument(records), fault);
}

bool matches(const Title &title, const QUrlQuery &query)
{
    // An absent or empty parameter filters nothing; those given must all match. Type and language
    // are compared exactly, with case, and the year as text.
    const QString type = query.queryItemValue(u"type"_s, QUrl::FullyDecoded);
    const QString language = query.queryItemValue(u"language"_s, QUrl::FullyDecoded);
    const QString year = query.queryItemValue(u"year"_s);
    return (type.isEmpty() || title.type == type) && (language.isEmpty() || title.language == language)
        && (year.isEmpty() || QString::number(title.year) == year);
}

HttpResponse page(const QList<Title> &found, const QUrlQuery &query, const QString &fault)
{
    bool ok = false;
    const int number = query.queryItemValue(u"page"_s).toInt(&ok);
    // A missing, non-numeric, zero or negative page counts as page 1. Page 2 starts at index 15
    // and page 3 at 30; a page past the end gives an empty array, not an error.
    const qsizetype first = qsizetype(ok && number > 0 ? number - 1 : 0) * pageSize;
    QJsonArray records;
    for (qsizetype i = first; i < found.size() && i < first + pageSize; ++i)
        records.append(recordOf(found.at(i)));
    return list(records, fault);
}

} // namespace

bool WatchlistPortal::isEndpoint(const QStringList &pathSegments)
{
    return pathSegments == QStringList{u"kodi"_s, u"watchlistapi"_s, u"api.php"_s};
}

HttpResponse WatchlistPortal::route(const HttpRequest &request, const QString &fault)
{
    static const QStringList faults{u"fail"_s,   u"malformed"_s, u"object"_s,    u"plaintype"_s,
                                    u"slow"_s,   u"strtrue"_s,   u"nodeleted"_s, u"badrecord"_s};
    // An unknown fault word gets 404, so a mistyped test address fails visibly instead of acting
    // like the healthy portal. A new fault must be added to this list too.
    if (!fault.isEmpty() && !faults.contains(fault))
        return HttpResponse::text(404);
    if (fault == u"fail")
        return error(500, u"Internal error"_s);
    if (fault == u"slow")
        return HttpResponse::neverAnswered();
    // The query is kept encoded until a single value is read, so that an encoded "&" inside a
    // search text does not split it.
    const QUrlQuery query(QUrl(QString::fromUtf8(request.target())).query(QUrl::FullyEncoded));
    const QString action = query.queryItemValue(u"action"_s);
    if (request.method() == "POST") {
        if (action == u"add_watchlist" || action == u"remove_watchlist")
            return changeWatchlist(request, action == u"add_watchlist", fault);
        return error(400, u"Unknown action"_s);
    }
    QList<Title> found;
    if (action == u"list_titles" || action == u"search_titles") {
        // Listing honours "q" as well. Without it the text is empty, which each title contains, so
        // only the filters count; a search insists on a text.
        const QString text = query.queryItemValue(u"q"_s, QUrl::FullyDecoded).trimmed();
        if (action == u"search_titles" && text.isEmpty())
            return error(400, u"Missing search query"_s);
        for (const Title &title : listed()) {
            // The search looks at the bare title, not at the name with the year that the record
            // shows.
            if (matches(title, query) && title.title.contains(text, Qt::CaseInsensitive))
                found.append(title);
        }
        return page(found, query, fault);
    }
    if (action == u"latest_releases") {
        QJsonArray records;
        // Reads the playlist's titles alone and ignores filters and pages. The archive ends in
        // 2019 and could not pass the year test anyway.
        for (const Title &title : DemoTitles::titles()) {
            if (title.year >= 2023)
                records.append(recordOf(title));
        }
        return list(records, fault);
    }
    if (action == u"user_watchlist") {
        const QString user = query.queryItemValue(u"username"_s, QUrl::FullyDecoded);
        if (user.isEmpty())
            return error(400, u"Missing parameter"_s);
        if (user == u"nobody")
            return error(404, u"Content not found"_s);
        QJsonArray records;
        // value() returns an empty list for an unknown user without storing one, so reading
        // creates no entry and the answer is an empty array.
        for (const qint64 id : _watchlists.value(user)) {
            if (const Title *title = titleById(id); title && matches(*title, query))
                records.append(recordOf(*title));
        }
        // The broken row goes second, between good ones where there are enough, or first when the
        // list is empty.
        if (fault == u"badrecord")
            records.insert(records.isEmpty() ? 0 : 1, QJsonObject{{u"id"_s, u"n/a"_s}, {u"title"_s, u"Broken row"_s}});
        return list(records, fault);
    }
    return error(400, u"Unknown action"_s);
}

HttpResponse WatchlistPortal::changeWatchlist(const HttpRequest &request, bool add, const QString &fault)
{
    // A body that is not a JSON object becomes an empty object here and so ends in the 400 below.
    const QJsonObject body = QJsonDocument::fromJson(request.body()).object();
    const QString user = body.value(u"username"_s).toString();
    const QJsonValue id = body.value(u"title_id"_s);
    // The id must be a JSON number; "3001" in quotes is refused.
    if (user.isEmpty() || !id.isDouble())
        return error(400, u"Missing parameter"_s);
    const qint64 titleId = qint64(id.toDouble());
    if (!titleById(titleId))
        return error(404, u"Content not found"_s);
    // Creates the user's list on first use. This happens only after the checks, so a refused
    // request leaves no trace.
    QList<qint64> &watchlist = _watchlists[user];
    QJsonObject answer{{u"success"_s, true}};
    if (add) {
        // Adding a title twice keeps one entry but still answers success.
        if (!watchlist.contains(titleId))
            watchlist.append(titleId);
        answer[u"message"_s] = u"Added"_s;
    } else {
        // The count is 0 or 1, as adding keeps ids unique; removing an absent title is still a
        // success.
        const qsizetype deleted = watchlist.removeAll(titleId);
        if (fault != u"nodeleted")
            answer[u"deleted"_s] = deleted;
    }
    if (fault == u"strtrue")
        answer[u"success"_s] = u"true"_s;
    // By now the change is stored: a fault alters only what the client is told, so a later read
    // shows the new list.
    return json(200, QJsonDocument(answer), fault);
}

} // namespace DemoPortalDetail
