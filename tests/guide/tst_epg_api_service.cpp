// The guide search client over loopback HTTP: against the demo portal's guide search (sign-in,
// channels, categories, searches and their faults), and against a server with canned answers for
// what the portal never answers (a 503, a redirect elsewhere) and for the exact requests sent (the
// cookie kept, the form, the search parameters).

#include "blocking_wait.h"
#include "cookieless_network.h"
#include "epg_api_service.h"
#include "network_access.h"
#include "settings.h"
#include "tests/support/canned_http_server.h"
#include "expected_text.h"
#include "tests/support/demo_portal_fixture.h"

#include <QDate>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

using Headers = QList<QPair<QByteArray, QByteArray>>;

namespace {

// Default settings with only the portal's base replaced, so a client can be pointed at a canned
// server or at a port where nobody answers. The base may be plain HTTP in spite of the field's
// name.
Settings portalAt(const QString &httpsBase)
{
    Settings settings;
    settings.portalHttpsBase = httpsBase;
    return settings;
}

// The text under `key` of each object, in order. An object without it gives an empty string and is
// not skipped, so an index in the result is also the index in the array;
// channelsAndCategoriesNeedTheSignIn relies on that.
QStringList namesOf(const QJsonArray &objects, const QString &key)
{
    QStringList names;
    for (const QJsonValue &object : objects)
        names << object.toObject().value(key).toString();
    return names;
}

// A date counted from today, in the form the search takes: day(0) is today and day(7) a week
// ahead. Searches at the demo portal use it so that they do not depend on a fixed calendar date.
QString day(int fromToday)
{
    return QDate::currentDate().addDays(fromToday).toString(u"yyyy-MM-dd"_s);
}

} // namespace

// One demo portal serves the whole run, while each test makes its own client, so no sign-in
// carries over from one row to the next. Tests with canned answers also have a server of their
// own, whose list of requests starts empty.
class TestEpgApiService : public QObject
{
    Q_OBJECT

    QTemporaryDir _portalDir;
    // Declared after its folder, so it is destroyed first and the portal is gone before the folder
    // is removed.
    std::unique_ptr<DemoPortal> _portal;
    Settings _portalSettings;
    // Shared by all clients here, so a cookie that one client sends again has to be kept by that
    // client and not by the network.
    CookielessNetwork _network;

    // A client of the demo portal, signed in as the demo user.
    std::unique_ptr<EpgApiService> signedIn()
    {
        // Gives nullptr when the sign-in fails; callers verify the pointer before they use it.
        auto client = std::make_unique<EpgApiService>(_portalSettings, _network);
        if (!blockingWait(client->authenticate(u"demo"_s, u"demo-password"_s)).success)
            return nullptr;
        return client;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        _portal = DemoPortalFixture::start(_portalDir.path(), &error);
        QVERIFY2(_portal, qPrintable(error));
        // Read only after the portal has started, so the settings reflect the environment as that
        // start left it. The certificates they name are then trusted before the first client
        // connects.
        _portalSettings = Settings::fromEnvironment();
        NetworkAccess::trustCertificates(_portalSettings.extraCaCertificates);
    }

    void signInAtThePortal_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("error"); // empty: signed in
        QTest::newRow("demo user") << u"demo"_s << u"demo-password"_s << QString();
        QTest::newRow("wrong password") << u"demo"_s << u"not-it"_s << u"Invalid configuration"_s;
        QTest::newRow("no subscription") << u"nosub"_s << u"demo-password"_s
                                         << u"Content access not available. Please check your subscription."_s;
        // The "@" alone does not stop a sign-in: "alice@home" is posted and accepted in
        // keepsTheFirstCookieOfTheSignIn.
        QTest::newRow("e-mail address") << u"demo@example.com"_s << u"demo-password"_s
                                        << u"Please use your display ID for configuration."_s;
    }

    void signInAtThePortal()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, error);
        EpgApiService client(_portalSettings, _network);
        const EpgAuthResult result = blockingWait(client.authenticate(user, password));
        QCOMPARE(result.error, error);
        QCOMPARE(result.success, error.isEmpty());
        // The display ID is the user name on success and stays empty after a refusal.
        QCOMPARE(result.displayId, error.isEmpty() ? user : QString());
    }

    // Statuses below 500 are answers: a redirect is looked at, not followed.
    void signInAnswers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("location");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error"); // empty: signed in; ending in "…": its beginning
        const QString failed = u"Configuration failed. Please check your settings."_s;
        QTest::newRow("302 to index.php") << 302 << "/epgsearch2/index.php"_ba << QByteArray() << QString();
        // It is enough that the Location contains "index.php" somewhere, even in its query.
        QTest::newRow("302, index.php in the query") << 302 << "/home?next=index.php"_ba << QByteArray() << QString();
        // A 200 with such a Location counts as signed in just like a 302, but the 301 below does
        // not, so both the status and the Location decide.
        QTest::newRow("200 with a location") << 200 << "index.php"_ba << QByteArray() << QString();
        QTest::newRow("302 elsewhere, known phrase")
            << 302 << "/welcome.php"_ba << "<p>Invalid username or password</p>"_ba << u"Invalid configuration"_s;
        // Without a known phrase in the body the general message is given; with one, as in the row
        // above, the phrase chooses the message.
        QTest::newRow("302 elsewhere, no phrase") << 302 << "/welcome.php"_ba << "<p>Hello</p>"_ba << failed;
        QTest::newRow("301 to index.php") << 301 << "index.php"_ba << QByteArray() << failed;
        QTest::newRow("200 without a location") << 200 << QByteArray() << "Welcome"_ba << failed;
        // The body is searched for phrases in a refusal such as 403 too, not only in a 200 or a
        // redirect.
        QTest::newRow("403 with a phrase") << 403 << QByteArray() << "you do not have the required subscriptions"_ba
                                           << u"Content access not available. Please check your subscription."_s;
        // Has the Location of a successful sign-in, and the 500 below has a known phrase: from 500
        // on, neither is considered and the answer is reported as a failure to reach the server.
        QTest::newRow("503") << 503 << "index.php"_ba << QByteArray() << u"Error reaching content server: …"_s;
        QTest::newRow("500") << 500 << QByteArray() << "Invalid username or password"_ba
                             << u"Error reaching content server: …"_s;
    }

    void signInAnswers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, location);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        CannedHttpServer server;
        // For an empty location the header is left out altogether, which is not the same answer as
        // an empty Location.
        server.answerWith(status, location.isEmpty() ? Headers() : Headers{{"Location", location}}, body);
        EpgApiService client(portalAt(server.base()), _network);
        // The password has characters that mean something in a form, and is distinctive enough to
        // be searched for in the error text below.
        const EpgAuthResult result = blockingWait(client.authenticate(u"alice"_s, u"pa&ss+word 1"_s));
        QCOMPARE(server.requests.size(), 1); // no redirect followed
        QVERIFY2(readsAs(result.error, error), qPrintable(result.error));
        QCOMPARE(result.success, error.isEmpty());
        // The error may carry the transport's own words, and the password must not be among them.
        QVERIFY(!result.error.contains(u"pa&ss"));
    }

    // The form, the one cookie kept of three, a sign-in without a cookie keeping the earlier one,
    // and a second client sharing nothing with the first.
    void keepsTheFirstCookieOfTheSignIn()
    {
        CannedHttpServer server;
        EpgApiService client(portalAt(server.base()), _network);
        // The answer has to be set before the call that fetches it, and it stays in force for
        // later requests until it is replaced.
        server.answerWith(200, {{"Content-Type", "application/json"}}, R"({"channels":[],"total":0})");
        QVERIFY(!blockingWait(client.getChannels()).hasError());
        // Before a sign-in no cookie header is sent at all, and the portal is still asked.
        QVERIFY(!server.requests.last().hasHeader("cookie"));
        QCOMPARE(server.requests.last().target(), "/epgsearch2/channels.php"_ba);

        // Of this answer only "PHPSESSID=abc123" may come back: the attributes after the semicolon
        // are dropped, and so are the second and third cookies.
        server.answerWith(302, {{"Location", "index.php?s=1"}, {"Set-Cookie", "PHPSESSID=abc123; path=/; HttpOnly"},
                                {"Set-Cookie", "theme=dark; path=/"}, {"Set-Cookie", "lang=en"}});
        QVERIFY(blockingWait(client.authenticate(u"alice@home"_s, u"pa&ss+word 1"_s)).success);
        // Taken as a copy, because later calls add requests and last() would then be another one.
        const CannedHttpServer::Request login = server.requests.last();
        QCOMPARE(login.head.split(' ').value(0), "POST"_ba);
        QCOMPARE(login.target(), "/epgsearch2/login.php"_ba);
        QCOMPARE(login.header("content-type"), "application/x-www-form-urlencoded"_ba);
        // Each value is percent-encoded, so "&" in the password becomes %26 and does not end the
        // field, "+" becomes %2B, and the blank becomes %20 and not "+".
        QCOMPARE(login.body, "username=alice%40home&password=pa%26ss%2Bword%201"_ba);

        server.answerWith(200, {{"Content-Type", "application/json"}}, R"({"channels":[],"total":0})");
        QVERIFY(!blockingWait(client.getChannels()).hasError());
        QCOMPARE(server.requests.last().header("cookie"), "PHPSESSID=abc123"_ba);

        server.answerWith(302, {{"Location", "index.php"}}); // no cookie this time
        QVERIFY(blockingWait(client.authenticate(u"alice"_s, u"x"_s)).success);
        server.answerWith(200, {{"Content-Type", "application/json"}}, R"({"results":[],"total":0})");
        // A search this time, to show that it sends the same cookie as the channel listing.
        QVERIFY(!blockingWait(client.searchPrograms(QString(), QString(), QString(), QString(), QString())).hasError());
        QCOMPARE(server.requests.last().header("cookie"), "PHPSESSID=abc123"_ba);

        // On the same network and the same server, yet without the cookie: the session belongs to
        // the client object.
        EpgApiService other(portalAt(server.base()), _network);
        QVERIFY(!blockingWait(other.getChannels()).hasError());
        QVERIFY(!server.requests.last().hasHeader("cookie"));
    }

    // The columns follow the argument order of searchPrograms. Its five arguments are all strings,
    // so the compiler would not notice two of them swapped; the row "everything" would, as each
    // value there is different.
    void searchParameters_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("channel");
        QTest::addColumn<QString>("endDate");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("startDate");
        QTest::addColumn<QByteArray>("target");
        const QByteArray path = "/epgsearch2/search.php?page=1&per_page=50";
        QTest::newRow("nothing") << QString() << QString() << QString() << QString() << QString() << path;
        // These two names stand for no filter, so the request is the same as with empty strings.
        QTest::newRow("all channels and categories")
            << u"All Categories"_s << u"All Channels"_s << QString() << QString() << QString() << path;
        // The parameters go out in a fixed order that is not the order of the arguments: search,
        // channel, category, start date, end date.
        QTest::newRow("everything")
            << u"News"_s << u"Demo News 24"_s << u"2024-01-08"_s << u"evening news"_s << u"2024-01-01"_s
            << path + "&search=evening%20news&channel=Demo%20News%2024&category=News&start_date=2024-01-01"
                      "&end_date=2024-01-08";
        // Unencoded, "a&b=c+d" would be read as a search for "a" and a second parameter "b".
        QTest::newRow("delimiters in the text") << QString() << QString() << QString() << u"a&b=c+d"_s << QString()
                                                << path + "&search=a%26b%3Dc%2Bd";
        // The dates are independent: an end date is sent without a start date, and no empty
        // start_date is added.
        QTest::newRow("end date only") << QString() << QString() << u"2024-01-08"_s << QString() << QString()
                                       << path + "&end_date=2024-01-08";
    }

    void searchParameters()
    {
        QFETCH(QString, category);
        QFETCH(QString, channel);
        QFETCH(QString, endDate);
        QFETCH(QString, query);
        QFETCH(QString, startDate);
        QFETCH(QByteArray, target);
        CannedHttpServer server;
        server.answerWith(200, {{"Content-Type", "application/json"}}, R"({"results":[{"title":"A"}],"total":1})");
        EpgApiService client(portalAt(server.base()), _network);
        const EpgSearchAnswer answer = blockingWait(client.searchPrograms(category, channel, endDate, query, startDate));
        // value(0) gives an empty request if none arrived, so the comparison fails with a message
        // where at(0) would abort the run.
        QCOMPARE(server.requests.value(0).target(), target);
        QVERIFY(!answer.hasError());
        QCOMPARE(namesOf(answer.results(), u"title"_s), QStringList{u"A"_s});
    }

    // The failures of a listing and of a search, each with its own prefix; the portal's own
    // "error" is the answer's.
    void failedAnswers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("channelsError"); // ending in "…": its beginning
        QTest::addColumn<QString>("searchError");
        QTest::newRow("401") << 401 << "{}"_ba << u"Session expired. Please refresh."_s
                             << u"Session expired. Please refresh."_s;
        QTest::newRow("500") << 500 << "{}"_ba << u"Error loading channels: …"_s << u"Search error: …"_s;
        // Unlike in a sign-in, a status below 500 is a failure here too, and gets the prefix of
        // its call.
        QTest::newRow("404") << 404 << "{}"_ba << u"Error loading channels: …"_s << u"Search error: …"_s;
        QTest::newRow("not JSON") << 200 << "<html>busy</html>"_ba << u"Invalid response format"_s
                                  << u"Invalid response format"_s;
        // Valid JSON is not enough: the top level has to be an object.
        QTest::newRow("a JSON list") << 200 << "[1, 2]"_ba << u"Invalid response format"_s
                                     << u"Invalid response format"_s;
        // Arrives with status 200 and is passed on word for word, without the prefix of the
        // listing or the search.
        QTest::newRow("the portal's error") << 200 << R"({"error":"Too many requests"})"_ba
                                            << u"Too many requests"_s << u"Too many requests"_s;
    }

    void failedAnswers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, channelsError);
        QFETCH(QString, searchError);
        CannedHttpServer server;
        // Set once for both calls below, which therefore get the same status and body.
        server.answerWith(status, {{"Content-Type", "application/json"}}, body);
        EpgApiService client(portalAt(server.base()), _network);
        const EpgChannelsResult channels = blockingWait(client.getChannels());
        const EpgSearchAnswer search = blockingWait(client.searchPrograms(QString(), QString(), QString(), u"news"_s, QString()));
        // The pairs refer to the two answers through their common base, so both go through the
        // same checks without being copied; the answers themselves outlive the loop.
        for (const auto &[answer, expected] : {std::pair<const EpgPortalAnswer &, QString>(channels, channelsError),
                                               std::pair<const EpgPortalAnswer &, QString>(search, searchError)}) {
            QVERIFY(answer.hasError());
            QVERIFY2(readsAs(answer.error(), expected), qPrintable(answer.error()));
            // The flag is for a 401 alone. Other failures leave it unset, so a caller can tell an
            // ended session from a fault.
            QCOMPARE(answer.sessionExpired, status == 401);
        }
        // For these statuses the object does not come from the body, which is just "{}", but is
        // built by the client: an empty list, a total of 0 and the error, so the usual keys are
        // there. The rows with status 200 are left out, as their object is not checked here.
        if (status != 200) {
            QCOMPARE(channels.object, (QJsonObject{{u"channels"_s, QJsonArray()}, {u"total"_s, 0},
                                                   {u"error"_s, channels.error()}}));
            QCOMPARE(search.object, (QJsonObject{{u"results"_s, QJsonArray()}, {u"total"_s, 0},
                                                 {u"error"_s, search.error()}}));
        }
    }

    void aServerThatCannotBeReached()
    {
        // Nothing is expected to listen on this port, so the connection itself fails. Only the
        // prefix is compared, because the rest is the transport's wording, which can differ
        // between systems.
        EpgApiService client(portalAt(u"http://127.0.0.1:1"_s), _network);
        const EpgAuthResult result = blockingWait(client.authenticate(u"demo"_s, u"demo-password"_s));
        QVERIFY2(result.error.startsWith(u"Error reaching content server: "_s), qPrintable(result.error));
        QVERIFY(blockingWait(client.getChannels()).error().startsWith(u"Error loading channels: "_s));
    }

    void channelsAndCategoriesNeedTheSignIn()
    {
        EpgApiService client(_portalSettings, _network);
        const EpgChannelsResult refused = blockingWait(client.getChannels());
        QCOMPARE(refused.error(), u"Session expired. Please refresh."_s);
        QVERIFY(refused.channels().isEmpty());
        // Without a session the categories report no error: the list falls back to its one fixed
        // entry.
        QCOMPARE(blockingWait(client.getCategories()), QStringList{u"All Categories"_s});

        // The same client signs in after being refused, so an earlier refusal must not stay with
        // it.
        QVERIFY(blockingWait(client.authenticate(u"demo"_s, u"demo-password"_s)).success);
        const EpgChannelsResult channels = blockingWait(client.getChannels());
        QVERIFY(!channels.hasError());
        QCOMPARE(channels.object.value(u"total"_s).toInt(), channels.channels().size());
        const QStringList names = namesOf(channels.channels(), u"name"_s);
        // Checked before the index is used below: for a missing name indexOf gives -1, which at()
        // does not accept.
        QVERIFY2(names.contains(u"Demo News 24"_s) && names.contains(u"Demo Kids - UK"_s), qPrintable(names.join(u'|')));
        QCOMPARE(channels.channels().at(names.indexOf(u"Demo News 24"_s)).toObject().value(u"tvg_id"_s).toString(),
                 u"news24.demo"_s);
        // " Sports" and "Sports" once; a blank category left out; "Action" before "All Categories".
        QCOMPARE(blockingWait(client.getCategories()),
                 (QStringList{u"Action"_s, u"All Categories"_s, u"Entertainment"_s, u"Kids"_s, u"News"_s,
                              u"Sports"_s}));
    }

    void searchesAtThePortal_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("channel");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("titles");
        // "NEWS" finds "Evening News", so the portal's text search ignores case.
        QTest::newRow("by text, in the next days") << QString() << QString() << u"NEWS"_s
                                                   << QStringList{u"Evening News"_s};
        // The text is empty and the channel is the name for no filter, so the category alone
        // selects. The titles are compared in order as well.
        QTest::newRow("by category") << u"Sports"_s << u"All Channels"_s << QString()
                                     << QStringList{u"Cup Final Live"_s, u"Sports Roundup"_s};
        QTest::newRow("by channel") << u"All Categories"_s << u"Demo Headlines US"_s << QString()
                                    << QStringList{u"Morning Briefing"_s};
    }

    void searchesAtThePortal()
    {
        QFETCH(QString, category);
        QFETCH(QString, channel);
        QFETCH(QString, query);
        QFETCH(QStringList, titles);
        const auto client = signedIn();
        QVERIFY(client);
        // Asks for today and the seven days after it, so the demo portal's programmes must lie in
        // that span for the expected titles to be found.
        const EpgSearchAnswer answer = blockingWait(client->searchPrograms(category, channel, day(7), query, day(0)));
        QVERIFY2(!answer.hasError(), qPrintable(answer.error()));
        QCOMPARE(namesOf(answer.results(), u"title"_s), titles);
    }

    void portalFaults_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("error"); // ending in "…": its beginning
        // The demo portal answers these special search texts with a fault, so the client meets
        // each one over a real connection and not from a canned answer.
        QTest::newRow("malformed") << u"!malformed"_s << u"Invalid response format"_s;
        QTest::newRow("server error") << u"!fail"_s << u"Search error: …"_s;
        QTest::newRow("session ended") << u"!expire"_s << u"Session expired. Please refresh."_s;
    }

    void portalFaults()
    {
        QFETCH(QString, query);
        QFETCH(QString, error);
        // Signed in first, so that "Session expired" in the last row is caused by the search text
        // and not by a missing session.
        const auto client = signedIn();
        QVERIFY(client);
        const EpgSearchAnswer answer = blockingWait(client->searchPrograms(QString(), QString(), QString(), query, QString()));
        QVERIFY2(readsAs(answer.error(), error), qPrintable(answer.error()));
        // After any of these faults the results read as an empty list, so a caller may go through
        // them without looking at the error first.
        QVERIFY(answer.results().isEmpty());
    }
};

QTEST_MAIN(TestEpgApiService)
#include "tst_epg_api_service.moc"
