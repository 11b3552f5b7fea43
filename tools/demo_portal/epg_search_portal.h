#pragma once

#include "http_request.h"
#include "http_response.h"
#include "stall_switch.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace DemoPortalDetail {

// The portal's programme-guide search below "/epgsearch2/":
// - POST "login.php" with the form username=...&password=...: the demo user with its password is
//   answered 302 to "index.php?..." with three Set-Cookie headers, the first of them the session;
//   so is the user "crowded" (whose guide lists 80 channels). A wrong password gets a page saying
//   "Invalid username or password", the user "nosub" one saying it does "not have the required
//   subscriptions", and a user name with an "@" one asking to "use your username".
// - GET "channels.php": {"channels": [{"name", "tvg_id", "categories"}], "total"}, the demo
//   playlist's live channels (a category written once with a leading blank, one that sorts before
//   "All Categories").
// - GET "search.php?page&per_page&search&channel&category&start_date&end_date": {"results", "total"},
//   programmes of the next days whose title holds the search text (any letter case), on that
//   channel, in that category and between those dates (YYYY-MM-DD, both included). Their streams
//   play the demo live channels and films.
// Without a valid session cookie "channels.php" and "search.php" answer 401.
// Faults for tests, by search text: "!malformed" answers 200 with a body that is not JSON,
// "!fail" 500, "!expire" ends the session and answers 401, and "!held" is held without an answer
// while "test/hold" is on (until "test/release"); its answer then lists the programmes of the
// other filters.
class EpgSearchPortal
{
public:
    struct Config
    {
        QString user;
        QString password;
        QUrl httpBase;  // of the live channels
        QUrl mediaBase; // "https://127.0.0.1:PORT/media/"
    };

    explicit EpgSearchPortal(Config config);

    static bool isEndpoint(const QStringList &pathSegments);
    // Whether the request is one that posts a form here.
    static bool takesForm(const QStringList &pathSegments);
    [[nodiscard]] HttpResponse route(const QStringList &pathSegments, const HttpRequest &request);

private:
    [[nodiscard]] HttpResponse login(const HttpRequest &request);
    [[nodiscard]] HttpResponse search(const HttpRequest &request, const QString &user);
    // The user of the request's session cookie; empty without a valid one.
    [[nodiscard]] QString sessionUser(const HttpRequest &request) const;
    [[nodiscard]] QString sessionId(const HttpRequest &request) const;

    Config _config;
    QHash<QString, QString> _sessions; // session id → user
    int _sessionsMade = 0;
    StallSwitch _heldSearches;
};

} // namespace DemoPortalDetail
