/*
 * Sends the guide's sign-in, channel and search requests as coroutines and folds their outcomes
 * into result values. Each request gets its own HttpClient from _client(), carrying the session
 * cookie known at that moment, and authenticate() is what writes that cookie. So a sign-in must
 * have finished before a request that depends on it is started. Channels and searches share
 * fetchObject(), and the categories are gathered from the channel list. One cancel handle serves
 * all requests and is cancelled by the destructor.
 */
#include "epg_api_service.h"

#include "cookieless_network.h"
#include "settings.h"

#include <QJsonDocument>
#include <QLoggingCategory>
#include <QSet>
#include <QUrlQuery>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

Q_LOGGING_CATEGORY(lcEpgApi, "velmo.epg")

namespace {

const QString allChannels = u"All Channels"_s;
const QString allCategories = u"All Categories"_s;
const QString sessionExpiredText = u"Session expired. Please refresh."_s;

// The list is present but empty, so a caller that goes straight to channels() or results() gets no
// entries. sessionExpired stays false here; the 401 case sets it afterwards.
EpgPortalAnswer failed(const QString &listKey, const QString &error)
{
    EpgPortalAnswer answer;
    answer.object = {{listKey, QJsonArray()}, {u"total"_s, 0}, {u"error"_s, error}};
    return answer;
}

// A GET whose answer is a JSON object; `listKey` names the list a failure leaves empty.
QCoro::Task<EpgPortalAnswer> fetchObject(HttpClient client, QString path, QUrlQuery query, QString listKey,
                                         QString failurePrefix, std::shared_ptr<HttpCancelHandle> cancel)
{
    // Client, texts and handle are parameters by value: they live in the coroutine's frame while
    // it waits, even when the service is gone.
    const HttpResponse response = co_await client.get(path, query, cancel);
    // Tested before the general status check, which would also catch 401 but report it as an
    // ordinary failure without sessionExpired.
    if (response.transportOk() && response.statusCode == 401) {
        qCInfo(lcEpgApi) << path << "answered 401: the sign-in is gone";
        EpgPortalAnswer answer = failed(listKey, sessionExpiredText);
        answer.sessionExpired = true;
        co_return answer;
    }
    // Redirects are not followed, so a 302 arrives here as an answer and counts as a failure too.
    if (!response.transportOk() || response.statusCode < 200 || response.statusCode > 299) {
        const QString error = failurePrefix + response.failureDescription();
        qCWarning(lcEpgApi).noquote() << path << error;
        co_return failed(listKey, error);
    }
    const QJsonDocument document = QJsonDocument::fromJson(response.body);
    // Malformed JSON gives a null document, so this one test covers broken text as well as a
    // top-level array.
    if (!document.isObject()) {
        qCWarning(lcEpgApi) << path << "answered something that is not a JSON object";
        co_return failed(listKey, u"Invalid response format"_s);
    }
    EpgPortalAnswer answer;
    answer.object = document.object();
    co_return answer;
}

// The text of the first "set-cookie" header up to its first ';' (Qt joins repeated headers with
// line feeds); empty without one.
QString firstCookie(const HttpResponse &response)
{
    for (const auto &[name, value] : response.headers) {
        if (name.compare("set-cookie", Qt::CaseInsensitive) != 0)
            continue;
        // For "SID=abc; path=/" and "lang=en" joined by a line feed, the first split leaves
        // "SID=abc; path=/" and the second "SID=abc". split() returns at least one element, so
        // constFirst() is valid on an empty value too.
        return QString::fromUtf8(value.split('\n').constFirst().split(';').constFirst()).trimmed();
    }
    return {};
}

// Turns the portal's refusal page into a text for the user by looking for known phrases. The first
// match wins, and a page with none of them gets the general text.
QString signInRefusal(const QByteArray &body)
{
    const QString text = QString::fromUtf8(body);
    if (text.contains(u"Invalid username or password"))
        return u"Invalid configuration"_s;
    if (text.contains(u"do not have the required subscriptions"))
        return u"Content access not available. Please check your subscription."_s;
    if (text.contains(u"use your username"))
        return u"Please use your display ID for configuration."_s;
    return u"Configuration failed. Please check your settings."_s;
}

} // namespace

bool EpgPortalAnswer::hasError() const
{
    const QJsonValue error = object.value(u"error"_s);
    // A missing key reads as undefined, and an explicit null counts as no error as well. An empty
    // string does count as one.
    return !error.isUndefined() && !error.isNull();
}

QString EpgPortalAnswer::error() const
{
    // Going through QVariant also renders a number, so an error of 5 reads "5", where
    // QJsonValue::toString() would give an empty text.
    return object.value(u"error"_s).toVariant().toString();
}

QJsonArray EpgChannelsResult::channels() const
{
    return object.value(u"channels"_s).toArray();
}

QJsonArray EpgSearchAnswer::results() const
{
    return object.value(u"results"_s).toArray();
}

EpgApiService::EpgApiService(const Settings &settings, CookielessNetwork &network)
    : _network(&network)
    , _session(std::make_shared<Session>())
{
    _options.baseUrl = QUrl(settings.portalHttpsBase + u"/epgsearch2/"_s);
    _options.connectTimeout = 30s;
    _options.receiveTimeout = 30s;
    // authenticate() judges a sign-in by the 302 and its "location" header; following the redirect
    // would hide both.
    _options.followRedirects = false;
    _options.headers = {{"Content-Type", "application/json"}};
}

EpgApiService::~EpgApiService()
{
    _cancel->cancel();
}

HttpClient EpgApiService::_client() const
{
    // The cookie goes into a copy. Appended to _options itself, it would pile up with each request
    // and outlast a new sign-in.
    HttpClient::Options options = _options;
    if (!_session->cookie.isEmpty())
        options.headers.append({"Cookie", _session->cookie.toUtf8()});
    return HttpClient(*_network, options);
}

QCoro::Task<EpgAuthResult> EpgApiService::authenticate(QString username, QString password)
{
    const HttpClient client = _client();
    // The coroutine holds its own share of the session, because the service may be destroyed
    // during the wait. After the co_await nothing here may touch a member.
    const std::shared_ptr<Session> session = _session;
    // Encoding keeps a '&' or '=' in the password from splitting the form: "a&b" is sent as
    // "a%26b".
    const QByteArray form = "username=" + QUrl::toPercentEncoding(username) + "&password="
        + QUrl::toPercentEncoding(password);
    const HttpResponse response =
        co_await client.post(u"login.php"_s, form, "application/x-www-form-urlencoded", {}, _cancel);

    EpgAuthResult result;
    // No answer or a server error says nothing about the credentials, so it is reported as a
    // connection problem. A 4xx goes on to signInRefusal().
    if (!response.transportOk() || response.statusCode >= 500) {
        result.error = u"Error reaching content server: "_s + response.failureDescription();
        qCWarning(lcEpgApi).noquote() << "Sign-in:" << result.error;
        co_return result;
    }
    // An answer without a cookie leaves the one held before in place.
    if (const QString cookie = firstCookie(response); !cookie.isEmpty())
        session->cookie = cookie;
    // The status alone does not decide: a 302 to "index.php" is accepted, while a 302 to
    // "login.php" or a 200 without that header is a refusal.
    const bool accepted = (response.statusCode == 302 || response.statusCode == 200)
        && response.header("location").contains("index.php");
    if (accepted) {
        result.success = true;
        result.displayId = username;
        co_return result;
    }
    result.error = signInRefusal(response.body);
    qCInfo(lcEpgApi).noquote() << "Sign-in refused with status" << response.statusCode << ":" << result.error;
    co_return result;
}

QCoro::Task<EpgChannelsResult> EpgApiService::getChannels()
{
    EpgPortalAnswer answer =
        co_await fetchObject(_client(), u"channels.php"_s, QUrlQuery(), u"channels"_s, u"Error loading channels: "_s,
                             _cancel);
    co_return EpgChannelsResult{std::move(answer)};
}

QCoro::Task<QStringList> EpgApiService::getCategories()
{
    const EpgChannelsResult channels = co_await getChannels();
    if (channels.hasError())
        co_return QStringList{allCategories};
    // Seeded with the catch-all entry, so it is there even when no channel names a category. The
    // set drops duplicates.
    QSet<QString> names{allCategories};
    for (const QJsonValue &channel : channels.channels()) {
        for (const QJsonValue &category : channel.toObject().value(u"categories"_s).toArray()) {
            const QString name = category.toVariant().toString().trimmed();
            if (!name.isEmpty())
                names.insert(name);
        }
    }
    QStringList sorted(names.begin(), names.end());
    std::sort(sorted.begin(), sorted.end()); // QString's operator< compares code units
    co_return sorted;
}

QCoro::Task<EpgSearchAnswer> EpgApiService::searchPrograms(QString category, QString channel, QString endDate,
                                                           QString query, QString startDate)
{
    QUrlQuery parameters;
    parameters.addQueryItem(u"page"_s, u"1"_s);
    parameters.addQueryItem(u"per_page"_s, u"50"_s);
    const auto add = [&](const QString &key, const QString &value, const QString &any = {}) {
        // Encoded beforehand because QUrlQuery leaves a '+' as it is, which many servers read as a
        // space: "a+b" goes out as "a%2Bb". With `any` left empty, the second test adds nothing to
        // the first.
        if (!value.isEmpty() && value != any)
            parameters.addQueryItem(key, QString::fromUtf8(QUrl::toPercentEncoding(value)));
    };
    add(u"search"_s, query);
    add(u"channel"_s, channel, allChannels);
    add(u"category"_s, category, allCategories);
    add(u"start_date"_s, startDate);
    add(u"end_date"_s, endDate);
    EpgPortalAnswer answer =
        co_await fetchObject(_client(), u"search.php"_s, parameters, u"results"_s, u"Search error: "_s,
                             _cancel);
    co_return EpgSearchAnswer{std::move(answer)};
}
