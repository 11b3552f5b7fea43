/*
 * Builds the three banner lists from the demo titles and answers them as JSON. A request passes
 * isEndpoint first, and answer relies on that, since it reads the fourth path segment without
 * checking the count. answer then picks the titles of one type, sorts them and turns each into an
 * entry with entryOf, which withNextEpisode extends for the episode list. Only the image base is
 * kept between requests.
 */
#include "banner_feeds.h"

#include "demo_titles.h"
#include "tmdb_api.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

using namespace Qt::StringLiterals;
using DemoTitles::Title;

namespace DemoPortalDetail {

namespace {

const QString folder = u"continue_watchlist"_s;
const QString moviesFile = u"latest_banner_movies.php"_s;
const QString seriesFile = u"latest_banner_series.php"_s;
const QString episodesFile = u"latest_banner_episode.php"_s;
// Ids whose entries depart from the odd and even forms; entryOf tests for them before it falls
// back to those forms.
constexpr qint64 wholeUrlPoster = 104; // Demo Voyage
constexpr qint64 noPoster = 105;       // Demo Classic
constexpr qint64 noBackdrop = 103;     // Demo Film Three

// A TMDB image path as the portal writes it: with its leading "/" for titles of odd ids.
QString imagePath(const QString &file, const Title &title)
{
    // The file must begin with "/", as one character is dropped unseen: for an even id
    // "/still-9-s01e04.png" becomes "still-9-s01e04.png".
    return title.id % 2 != 0 ? file : file.sliced(1);
}

QJsonObject entryOf(const Title &title, const QString &tmdbImageBase)
{
    const bool series = title.type == u"series";
    QJsonObject entry{
        {u"local_id"_s, DemoTitles::numberOrText(title.id, title.id)},
        {u"title"_s, title.title},
        {u"overview"_s, title.overview},
        {series ? u"first_air_date"_s : u"release_date"_s, u"%1-03-08"_s.arg(title.year)},
        {u"tmdb_id"_s, DemoTitles::numberOrText(title.tmdbId, title.id)},
    };
    const double vote = TmdbApi::voteAverage(title);
    if (title.id == noPoster)
        entry.insert(u"vote_average"_s, u"n/a"_s);
    else
        entry.insert(u"vote_average"_s, title.id % 2 != 0 ? QJsonValue(vote) : QJsonValue(QString::number(vote)));
    // 104 is even, so imagePath would strip the "/" needed between "w500" and the file name; the
    // file is therefore joined as it is.
    if (title.id == wholeUrlPoster)
        entry.insert(u"poster_path"_s, tmdbImageBase + u"/t/p/w500"_s + TmdbApi::posterFile(title));
    else if (title.id != noPoster)
        entry.insert(u"poster_path"_s, imagePath(TmdbApi::posterFile(title), title));
    if (title.id != noBackdrop)
        entry.insert(u"backdrop_path"_s, imagePath(TmdbApi::backdropFile(title), title));
    return entry;
}

QJsonObject withNextEpisode(QJsonObject entry, const Title &title)
{
    const QString still = u"/still-%1-s01e04.png"_s.arg(title.tmdbId);
    // QString::number keeps six significant digits by default, so a vote of 7.1 gives "7.4"
    // without a binary tail.
    entry.insert(u"rating"_s, QString::number(TmdbApi::voteAverage(title) + 0.3));
    entry.insert(u"next_episode"_s,
                 QJsonObject{{u"still_path"_s, imagePath(still, title)},
                             {u"overview"_s, u"The next episode of %1."_s.arg(title.title)},
                             {u"air_date"_s, QDate::currentDate().addDays(2).toString(Qt::ISODate)},
                             {u"season_number"_s, 1},
                             {u"episode_number"_s, 4},
                             {u"name"_s, u"Episode 4"_s}});
    return entry;
}

} // namespace

BannerFeeds::BannerFeeds(QString tmdbImageBase)
    : _tmdbImageBase(std::move(tmdbImageBase))
{
}

QString BannerFeeds::faultWord() const
{
    return u"banners"_s;
}

bool BannerFeeds::isEndpoint(const QStringList &pathSegments) const
{
    return pathSegments.size() == 4 && pathSegments[0] == u"kodi" && pathSegments[1] == u"web"
        && pathSegments[2] == folder && QStringList{moviesFile, seriesFile, episodesFile}.contains(pathSegments[3]);
}

HttpResponse BannerFeeds::answer(const QStringList &pathSegments, const HttpRequest &)
{
    const QString &file = pathSegments[3];
    QList<Title> titles;
    for (const Title &title : DemoTitles::titles()) {
        // The episode list starts from the series too; whatever file is not the films' one selects
        // series here.
        if (title.type == (file == moviesFile ? u"movie"_s : u"series"_s))
            titles.append(title);
    }
    // Stable, so that titles of one year keep their order in DemoTitles rather than an arbitrary
    // one.
    std::stable_sort(titles.begin(), titles.end(), [](const Title &a, const Title &b) { return a.year > b.year; });
    QJsonArray entries;
    for (const Title &title : titles) {
        const QJsonObject entry = entryOf(title, _tmdbImageBase);
        entries.append(file == episodesFile ? withNextEpisode(entry, title) : entry);
    }
    if (file == moviesFile) {
        // Added after the sort, so it stays last whatever the years are; its title is a blank
        // rather than a missing key.
        entries.append(QJsonObject{{u"local_id"_s, 108}, {u"title"_s, u" "_s}, {u"overview"_s, u"Coming soon"_s}});
        return jsonAnswer(200, QJsonDocument(QJsonObject{{u"movies"_s, entries}}));
    }
    return jsonAnswer(200, QJsonDocument(QJsonObject{{u"series"_s, entries}}));
}

} // namespace DemoPortalDetail
