/*
 * Sends the watchlist requests to one portal endpoint, where the "action" query item selects the
 * operation. Readings go out as GET through readTitles and changes as POST through
 * changeWatchlist. Both pass the response to failureOf first and look at the body only when that
 * finds no failure. The public methods add just the parameters and the texts of their operation.
 * All requests share one cancel handle, which the destructor triggers.
 */
#include "watchlist_api_service.h"

#include "settings.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcWatchlistApi, "velmo.watchlist")

namespace {

const QString apiPath = u"api.php"_s;

// What each operation says when it fails: its status-specific texts, then the prefix of any other
// failure.
struct FailureTexts
{
    // The failure's description is appended directly, so the prefix has to end with its own
    // separator.
    QString prefix;
    QList<QPair<int, QString>> byStatus;
};

// Any 2xx passes here, even one without a body; the callers then reject it for its shape.
bool isSuccessStatus(int status)
{
    return status >= 200 && status <= 299;
}

// The body as JSON, when the response says it is JSON; anything else stays text and so is no JSON
// value at all.
QJsonDocument jsonBody(const HttpResponse &response)
{
    // The prefix test lets parameters through, as in "application/json; charset=utf-8", and
    // "+json" accepts types such as "application/problem+json". Lower-casing makes both tests
    // ignore case.
    const QByteArray type = response.header("content-type").toLower();
    if (!type.startsWith("application/json") && !type.contains("+json"))
        return {};
    return QJsonDocument::fromJson(response.body);
}

// The result of a request that got no usable answer; nothing when it did.
std::optional<WatchlistResult> failureOf(const HttpResponse &response, const FailureTexts &texts)
{
    if (response.transportOk() && isSuccessStatus(response.statusCode))
        return std::nullopt;
    WatchlistResult result;
    if (response.transportOk()) {
        // The table is consulted only when the transport worked, as only then is there a status
        // from the portal. A match returns its text as it stands, without a log entry: a search
        // answered with 400 says "Missing search query", while 404 falls through to the prefix and
        // description below.
        for (const auto &[status, text] : texts.byStatus) {
            if (status == response.statusCode) {
                result.error = text;
                return result;
            }
        }
    }
    result.error = texts.prefix + response.failureDescription();
    qCWarning(lcWatchlistApi).noquote() << result.error;
    return result;
}

// A filter that is not set is left out of the query altogether rather than sent empty. A language
// " English " goes out as "english"; the type is sent unchanged.
void addFilters(QUrlQuery &query, const QString &type, const QString &language, std::optional<int> year)
{
    if (!type.isEmpty())
        query.addQueryItem(u"type"_s, type);
    if (!language.isEmpty())
        query.addQueryItem(u"language"_s, language.toLower().trimmed());
    if (year)
        query.addQueryItem(u"year"_s, QString::number(*year));
}

// A reading operation: success when the body is a JSON array. `emptyTitlesOnFailure`: the failure
// result carries an empty list.
QCoro::Task<WatchlistResult> readTitles(const HttpClient &client, QUrlQuery query, FailureTexts texts,
                                        bool emptyTitlesOnFailure, std::optional<int> page,
                                        std::shared_ptr<HttpCancelHandle> cancel)
{
    // The query, texts and cancel handle are taken by value, so the coroutine has its own copies
    // while it waits for the network. The client is a reference to the service's member.
    const HttpResponse response = co_await client.get(apiPath, query, cancel);
    std::optional<WatchlistResult> failure = failureOf(response, texts);
    if (!failure) {
        const QJsonDocument document = jsonBody(response);
        if (document.isArray()) {
            WatchlistResult result;
            result.success = true;
            result.titles = document.array();
            result.page = page;
            co_return result;
        }
        // The request itself succeeded but the body is no JSON array, for instance an object or a
        // page of HTML. This replaces the empty optional, so from here on a failure is present
        // whichever way it came about.
        failure = WatchlistResult{};
        failure->error = u"Invalid response format"_s;
    }
    // Gives callers a list they can read without first checking for failure. Without the flag,
    // titles stays absent.
    if (emptyTitlesOnFailure)
        failure->titles = QJsonArray();
    co_return *failure;
}

// An add or a removal: success when the body is a JSON object whose "success" is true itself (not
// the text "true"). The answer comes back with the result, for what a removal reports.
struct ChangeOutcome
{
    WatchlistResult result;
    QJsonObject answer;
};

// The id and user name travel in the JSON body, the action in the query. The two kinds of failure
// get different texts: failureOf words a failed request, and shapeFailure covers a 2xx answer that
// does not confirm the change.
QCoro::Task<ChangeOutcome> changeWatchlist(const HttpClient &client, QString action, qint64 titleId,
                                           QString username, FailureTexts texts, QString shapeFailure,
                                           std::shared_ptr<HttpCancelHandle> cancel)
{
    const QJsonObject request{{u"username"_s, username}, {u"title_id"_s, double(titleId)}};
    const QByteArray body = QJsonDocument(request).toJson(QJsonDocument::Compact);
    QUrlQuery query;
    query.addQueryItem(u"action"_s, action);
    const HttpResponse response = co_await client.post(apiPath, body, "application/json", query, cancel);
    if (std::optional<WatchlistResult> failure = failureOf(response, texts))
        co_return ChangeOutcome{*failure, {}};
    // A body that is not a JSON object yields an empty object here. Its "success" is then
    // undefined, which does not equal true, so no separate shape check is needed.
    ChangeOutcome outcome{{}, jsonBody(response).object()};
    outcome.result.success = outcome.answer.value(u"success"_s) == QJsonValue(true);
    if (!outcome.result.success)
        outcome.result.error = shapeFailure;
    co_return outcome;
}

} // namespace

WatchlistApiService::WatchlistApiService(const Settings &settings, QNetworkAccessManager &network, Timeouts timeouts)
    : _client(network, {QUrl(settings.portalHttpsBase + u"/kodi/watchlistapi/"_s),
                        {{"Content-Type", "application/json"}},
                        timeouts.connect,
                        timeouts.receive,
                        true})
{
}

// The body runs before the members are destroyed, so the requests are cancelled while the client
// still exists. Each request holds its own share of the handle, which therefore outlasts the
// service for as long as one needs it.
WatchlistApiService::~WatchlistApiService()
{
    _cancel->cancel();
}

QCoro::Task<WatchlistResult> WatchlistApiService::listTitles(QString language, int page, QString type,
                                                             std::optional<int> year)
{
    QUrlQuery query;
    query.addQueryItem(u"action"_s, u"list_titles"_s);
    query.addQueryItem(u"page"_s, QString::number(page));
    addFilters(query, type, language, year);
    const FailureTexts texts{u"Error loading titles: "_s, {}};
    // The page asked for is echoed in the result on success; it is not read from the answer.
    co_return co_await readTitles(_client, query, texts, true, page, _cancel);
}

QCoro::Task<WatchlistResult> WatchlistApiService::searchTitles(QString language, int page, QString query,
                                                               QString type, std::optional<int> year)
{
    QUrlQuery parameters;
    parameters.addQueryItem(u"action"_s, u"search_titles"_s);
    parameters.addQueryItem(u"q"_s, query);
    parameters.addQueryItem(u"page"_s, QString::number(page));
    addFilters(parameters, type, language, year);
    const FailureTexts texts{u"Error searching titles: "_s, {{400, u"Missing search query"_s}}};
    co_return co_await readTitles(_client, parameters, texts, true, page, _cancel);
}

QCoro::Task<WatchlistResult> WatchlistApiService::getLatestReleases()
{
    QUrlQuery query;
    query.addQueryItem(u"action"_s, u"latest_releases"_s);
    const FailureTexts texts{u"Error loading latest releases: "_s, {}};
    // The releases are not paged, so the result carries no page.
    co_return co_await readTitles(_client, query, texts, true, std::nullopt, _cancel);
}

QCoro::Task<WatchlistResult> WatchlistApiService::getUserWatchlist(QString username, QString type)
{
    QUrlQuery query;
    query.addQueryItem(u"action"_s, u"user_watchlist"_s);
    query.addQueryItem(u"username"_s, username);
    query.addQueryItem(u"page"_s, u"1"_s);
    if (!type.isEmpty())
        query.addQueryItem(u"type"_s, type);
    const FailureTexts texts{u"Error fetching library: "_s, {{404, u"Content not found"_s}, {400, u"Missing parameter"_s}}};
    // A failure here keeps titles absent, unlike the other three readings, so a list that could
    // not be fetched differs from an empty one.
    co_return co_await readTitles(_client, query, texts, false, std::nullopt, _cancel);
}

QCoro::Task<WatchlistResult> WatchlistApiService::addToWatchlist(qint64 titleId, QString username)
{
    const FailureTexts texts{u"Error adding to library: "_s, {{404, u"Content not found"_s}}};
    ChangeOutcome outcome = co_await changeWatchlist(_client, u"add_watchlist"_s, titleId, username, texts,
                                                     u"Failed to add to library"_s, _cancel);
    // The message is set only after the portal confirmed the change; on failure it stays empty and
    // the error speaks.
    if (outcome.result.success)
        outcome.result.message = u"Added to library"_s;
    co_return outcome.result;
}

QCoro::Task<WatchlistResult> WatchlistApiService::removeFromWatchlist(qint64 titleId, QString username)
{
    const FailureTexts texts{u"Error removing from library: "_s, {{404, u"Content not found"_s}}};
    ChangeOutcome outcome = co_await changeWatchlist(_client, u"remove_watchlist"_s, titleId, username, texts,
                                                     u"Failed to remove from library"_s, _cancel);
    if (outcome.result.success) {
        outcome.result.message = u"Removed from library"_s;
        const QJsonValue deleted = outcome.answer.value(u"deleted"_s);
        // A confirmed removal without a count, or with a null one, reports 0. Any other value is
        // passed on as the portal sent it: "deleted": 2 stays 2.
        outcome.result.deleted = deleted.isNull() || deleted.isUndefined() ? QJsonValue(0) : deleted;
    }
    co_return outcome.result;
}
