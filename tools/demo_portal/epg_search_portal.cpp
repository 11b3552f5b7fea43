/*
 * Plays a programme-guide site with a sign-in, a channel list and a paged search. login() stores a
 * session id and sends it as a cookie; route() looks the cookie up again and lets channel and
 * search requests through only when it names a user. Channels and programmes are built anew for
 * each request, and the user decides which channel list applies. The state kept between requests
 * is the sessions and the switch that holds back certain searches.
 */
#include "epg_search_portal.h"

#include "demo_catalog.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace DemoPortalDetail {

namespace {

constexpr QByteArrayView jsonType = "application/json";
const QString sessionCookieName = u"EPGSESSID"_s;
const QString crowdedUser = u"crowded"_s; // signs in with the demo password; 80 channels
constexpr int crowdedChannelCount = 80;

HttpResponse jsonResponse(const QJsonObject &object)
{
    return HttpResponse::content(200, jsonType.toByteArray(), QJsonDocument(object).toJson(QJsonDocument::Compact));
}

HttpResponse page(const QString &text)
{
    return HttpResponse::content(200, "text/html; charset=utf-8", u"<html><body><p>%1</p></body></html>"_s.arg(text).toUtf8());
}

// A form body or a query: '+' stands for a blank.
QUrlQuery formFields(QByteArray encoded)
{
    // Replaced before the percent codes are decoded, so that an encoded plus survives: "a+b%2Bc"
    // becomes "a b+c".
    encoded.replace('+', ' ');
    return QUrlQuery(QString::fromUtf8(encoded));
}

// A missing field and an empty one both come back as an empty string, which the search takes as no
// filter.
QString field(const QUrlQuery &fields, const QString &name)
{
    return fields.queryItemValue(name, QUrl::FullyDecoded);
}

// The exact names must be tested before the general "Sports" test, which would match them as well.
QJsonArray categoriesOf(const QString &channel)
{
    if (channel == u"Demo Sports One")
        return {u" Sports"_s}; // the same category as "Sports", with a leading blank
    if (channel == u"Demo Sports Arena")
        return {u"Sports"_s, u"Action"_s}; // "Action" sorts before "All Categories"
    if (channel.contains(u"Sports"))
        return {u"Sports"_s};
    if (channel.contains(u"News") || channel.contains(u"Headlines"))
        return {u"News"_s};
    // The second category consists of blanks only, so it is empty once trimmed and no category
    // filter matches it.
    if (channel.contains(u"Kids"))
        return {u"Kids"_s, u"  "_s};
    return {u"Entertainment"_s};
}

// The demo playlist's live channels, each name once, with their tvg ids.
QJsonArray demoChannels()
{
    QJsonArray channels;
    QStringList seen;
    for (const DemoCatalog::Entry &entry : DemoCatalog::playlistEntries()) {
        // Of several entries with the same name the first one counts.
        if (!entry.path.startsWith(u"/live/") || entry.tvgId.isEmpty() || seen.contains(entry.name))
            continue;
        seen << entry.name;
        channels.append(QJsonObject{
            {u"name"_s, entry.name}, {u"tvg_id"_s, entry.tvgId}, {u"categories"_s, categoriesOf(entry.name)}});
    }
    return channels;
}

QJsonArray crowdedChannels()
{
    QJsonArray channels;
    for (int i = 1; i <= crowdedChannelCount; ++i) {
        // The name is padded to two digits and the id is not: the first channel is "Guide Channel
        // 01" with "guide1.demo".
        channels.append(QJsonObject{{u"name"_s, u"Guide Channel %1"_s.arg(i, 2, 10, QLatin1Char('0'))},
                                    {u"tvg_id"_s, u"guide%1.demo"_s.arg(i)},
                                    {u"categories"_s, QJsonArray{u"Entertainment"_s}}});
    }
    return channels;
}

// The programmes of the guide, dated from today on (one of them lies in the past).
QJsonArray programmes(const EpgSearchPortal::Config &config)
{
    const QStringList live = DemoCatalog::liveChannelIds();
    // Takes an index into the live channel ids. The programmes below use 0 and 1, so the catalog
    // must have at least two.
    const auto liveUrl = [&](int channel) {
        QUrl url = config.httpBase;
        url.setPath(u"/live/%1.m3u8"_s.arg(live.at(channel)));
        return url.toString();
    };
    // The path is resolved against the base, which must end in a slash or its last folder would be
    // replaced.
    const auto media = [&](const QString &mediaPath) { return config.mediaBase.resolved(QUrl(mediaPath)).toString(); };
    // Year first and zero-padded, so that dates compare correctly as text; search() relies on it.
    const auto date = [](int days) { return QDate::currentDate().addDays(days).toString(u"yyyy-MM-dd"_s); };
    // The days count from today, and a negative number lies in the past. The start time is passed
    // on as written, and the programmes use several spellings on purpose: "2030", "930" and
    // "20:30".
    const auto programme = [&](const QString &channel, const QString &logo, const QString &title, int days,
                               const QString &startTime) {
        QJsonObject object{{u"tvg_name"_s, channel}, {u"title"_s, title}, {u"start_date"_s, date(days)},
                           {u"start_time"_s, startTime}};
        if (!logo.isEmpty())
            object.insert(u"tvg_logo"_s, media(logo));
        return object;
    };

    QJsonObject evening = programme(u"Demo News 24"_s, u"logos/news.png"_s, u"Evening News"_s, 0, u"2030"_s);
    evening.insert(u"description"_s, u"The day's headlines and the weather."_s);
    evening.insert(u"variants"_s, QJsonArray{
        QJsonObject{{u"category_name"_s, u"News"_s}, {u"chlink"_s, liveUrl(0)}},
        QJsonObject{{u"category_name"_s, u"News Replay"_s}, {u"stream_url"_s, media(DemoCatalog::filmPlainMp4())}},
    });
    // Only a stream_url; no description.
    QJsonObject morning = programme(u"Demo Headlines US"_s, u"logos/news.png"_s, u"Morning Briefing"_s, 1, u"930"_s);
    morning.insert(u"variants"_s, QJsonArray{
        QJsonObject{{u"category_name"_s, u"News"_s}, {u"stream_url"_s, liveUrl(0)}}});
    // Both addresses: the chlink is the one to play.
    QJsonObject final = programme(u"Demo Sports One"_s, u"logos/sports.png"_s, u"Cup Final Live"_s, 2, u"20:30"_s);
    final.insert(u"description"_s, u"The final, live from the arena."_s);
    final.insert(u"variants"_s, QJsonArray{QJsonObject{{u"category_name"_s, u"Sports"_s},
                                                       {u"chlink"_s, liveUrl(1)},
                                                       {u"stream_url"_s, media(DemoCatalog::filmWithTracksMkv())}}});
    // No streams at all.
    QJsonObject roundup = programme(u"Demo Sports Two"_s, u"logos/sports.png"_s, u"Sports Roundup"_s, 0, u"1800"_s);
    roundup.insert(u"description"_s, u"The goals of the week."_s);
    // No logo; a stream without an address and one without a label.
    QJsonObject cartoons = programme(u"Demo Kids - UK"_s, {}, u"Cartoon Morning"_s, 3, u"0800"_s);
    cartoons.insert(u"description"_s, u"Cartoons for the young."_s);
    cartoons.insert(u"variants"_s, QJsonArray{
        QJsonObject{{u"category_name"_s, u"Kids HD"_s}},
        QJsonObject{{u"stream_url"_s, media(DemoCatalog::filmWithTracksMp4())}},
    });
    // Before today: outside every search of the next days.
    QJsonObject archive = programme(u"Demo News 24"_s, u"logos/news.png"_s, u"News Archive"_s, -3, u"1200"_s);
    archive.insert(u"variants"_s, QJsonArray{QJsonObject{{u"category_name"_s, u"News"_s}, {u"chlink"_s, liveUrl(0)}}});

    // The search keeps this order, so its pages follow this list and not the dates.
    return {evening, morning, final, roundup, cartoons, archive};
}

// Goes by the categories of the programme's channel, not by the labels of its streams. The
// channel's categories are trimmed, so " Sports" matches "Sports", but the wanted one is compared
// as given. A channel missing from the list is in no category, so the crowded user, whose channels
// have no programmes, finds nothing once a category is set.
bool inCategory(const QJsonArray &channels, const QString &channel, const QString &category)
{
    for (const QJsonValue &value : channels) {
        const QJsonObject object = value.toObject();
        if (object.value(u"name"_s).toString() != channel)
            continue;
        for (const QJsonValue &name : object.value(u"categories"_s).toArray())
            if (name.toString().trimmed() == category)
                return true;
    }
    return false;
}

} // namespace

EpgSearchPortal::EpgSearchPortal(Config config)
    : _config(std::move(config))
{
}

bool EpgSearchPortal::isEndpoint(const QStringList &pathSegments)
{
    // Two segments at least, so that route() has a path left after dropping the first.
    return pathSegments.size() >= 2 && pathSegments[0] == u"epgsearch2";
}

bool EpgSearchPortal::takesForm(const QStringList &pathSegments)
{
    return pathSegments == QStringList{u"epgsearch2"_s, u"login.php"_s};
}

// Expects a path that isEndpoint() accepts. The sign-in and the test switches come before the
// session check and work without a cookie; unknown paths get their 404 before it as well.
HttpResponse EpgSearchPortal::route(const QStringList &pathSegments, const HttpRequest &request)
{
    const QString path = pathSegments.sliced(1).join(u'/');
    if (path == u"login.php")
        return request.method() == "POST" ? login(request) : HttpResponse::text(405);
    if (path == u"test/hold") {
        _heldSearches.turnOn(0);
        return HttpResponse::text(200, "Searches \"!held\" are held\n");
    }
    if (path == u"test/release") {
        // Each connection waiting on the switch now passes its request to its handler again, and
        // search() then finds the switch off.
        _heldSearches.turnOff();
        return HttpResponse::text(200, "Held searches answered\n");
    }
    if (path != u"channels.php" && path != u"search.php")
        return HttpResponse::text(404);
    const QString user = sessionUser(request);
    // No cookie, an unknown id and an ended session all look alike here: the user is empty.
    if (user.isEmpty())
        return HttpResponse::content(401, jsonType.toByteArray(), R"({"error":"Not logged in"})");
    if (path == u"channels.php") {
        const QJsonArray channels = user == crowdedUser ? crowdedChannels() : demoChannels();
        return jsonResponse({{u"channels"_s, channels}, {u"total"_s, channels.size()}});
    }
    return search(request, user);
}

// Refusals are ordinary pages with status 200, so a client has to tell them by their text; only
// the redirect means success. The "@" and "nosub" cases are tested before the password and so
// appear with any password.
HttpResponse EpgSearchPortal::login(const HttpRequest &request)
{
    const QUrlQuery form = formFields(request.body());
    const QString user = field(form, u"username"_s);
    const QString password = field(form, u"password"_s);
    if (user.contains(u'@'))
        return page(u"Please use your username, not your e-mail address."_s);
    if (user == u"nosub")
        return page(u"Sorry, you do not have the required subscriptions for the guide."_s);
    if ((user != _config.user && user != crowdedUser) || password != _config.password)
        return page(u"Invalid username or password."_s);

    // The number only goes up, so a new sign-in gets its own id and leaves the user's earlier
    // sessions valid.
    const QString session = u"demo-session-%1"_s.arg(++_sessionsMade);
    _sessions.insert(session, user);
    HttpResponse response = HttpResponse::redirect(302, "index.php?welcome=1");
    // The path limits this cookie to the guide. The two cookies after it are not read back by the
    // portal.
    response.addHeader("Set-Cookie", (sessionCookieName + u'=' + session).toUtf8() + "; Path=/epgsearch2; HttpOnly");
    response.addHeader("Set-Cookie", "epg_theme=dark; Path=/");
    response.addHeader("Set-Cookie", "epg_lang=en; Path=/; Max-Age=86400");
    return response;
}

HttpResponse EpgSearchPortal::search(const HttpRequest &request, const QString &user)
{
    // Split into fields while still encoded, so that an encoded "&" within a value does not end
    // it; field() decodes afterwards.
    const QUrlQuery query(QUrl::fromEncoded(request.target()).query(QUrl::FullyEncoded));
    QString text = field(query, u"search"_s);
    if (text == u"!malformed")
        return HttpResponse::content(200, jsonType.toByteArray(), "<html>Guide temporarily unavailable</html>");
    if (text == u"!fail")
        return HttpResponse::text(500);
    if (text == u"!expire") {
        // With the entry gone, later requests with the same cookie get the 401 of route() until
        // the next sign-in.
        _sessions.remove(sessionId(request));
        return HttpResponse::content(401, jsonType.toByteArray(), R"({"error":"Session expired"})");
    }
    if (text == u"!held") {
        // The whole request is run again after the release, session check included.
        if (_heldSearches.isOn())
            return HttpResponse::held(&_heldSearches);
        // Without this the text would be looked for in the titles and nothing would be found.
        text.clear();
    }

    const QJsonArray channels = user == crowdedUser ? crowdedChannels() : demoChannels();
    const QString channel = field(query, u"channel"_s);
    const QString category = field(query, u"category"_s);
    const QString from = field(query, u"start_date"_s);
    const QString to = field(query, u"end_date"_s);
    QJsonArray found;
    for (const QJsonValue &value : programmes(_config)) {
        const QJsonObject programme = value.toObject();
        const QString date = programme.value(u"start_date"_s).toString();
        const QString name = programme.value(u"tvg_name"_s).toString();
        // An empty filter lets every programme pass. The channel must match exactly, the title
        // only in part, and both end dates are included.
        if ((text.isEmpty() || programme.value(u"title"_s).toString().contains(text, Qt::CaseInsensitive))
            && (channel.isEmpty() || name == channel) && (category.isEmpty() || inCategory(channels, name, category))
            && (from.isEmpty() || date >= from) && (to.isEmpty() || date <= to))
            found.append(programme);
    }
    // Missing, malformed or negative numbers become 1, so a search without "per_page" shows one
    // programme. With 4 per page, page 2 starts at index 4 and shows the last two of six matches.
    const int perPage = std::max(1, field(query, u"per_page"_s).toInt());
    const int first = (std::max(1, field(query, u"page"_s).toInt()) - 1) * perPage;
    QJsonArray shown;
    // A page past the end is empty rather than an error.
    for (qsizetype i = first; i < found.size() && i < first + perPage; ++i)
        shown.append(found.at(i));
    // The total counts all matches, not just those on this page, so a client can tell whether more
    // pages follow.
    return jsonResponse({{u"results"_s, shown}, {u"total"_s, found.size()}});
}

// From "epg_theme=dark; EPGSESSID=demo-session-1" it returns "demo-session-1". The "=" is part of
// the comparison, so a cookie whose name merely begins the same way is passed over.
QString EpgSearchPortal::sessionId(const HttpRequest &request) const
{
    for (const QByteArray &pair : request.header("cookie").split(';')) {
        const QByteArray trimmed = pair.trimmed();
        if (trimmed.startsWith(sessionCookieName.toUtf8() + '='))
            return QString::fromUtf8(trimmed.sliced(sessionCookieName.size() + 1));
    }
    return {};
}

QString EpgSearchPortal::sessionUser(const HttpRequest &request) const
{
    // An id that is not in the table gives an empty string.
    return _sessions.value(sessionId(request));
}

} // namespace DemoPortalDetail
