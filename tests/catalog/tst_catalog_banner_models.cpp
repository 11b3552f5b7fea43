// The portal's "latest" banner lists as decoded: the list of each answer and of no answer, entries
// without an id or a title left out, TMDB image paths completed at the poster and backdrop sizes,
// the pictures each kind of entry prefers, dates, ratings and TMDB ids in their forms; and a banner
// as a poster row's title.

#include "catalog/catalog_banner_models.h"
#include "tests/catalog/catalog_test_values.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Each table row holds a JSON answer or a banner together with the records expected from it. The
// lists rows go through json() to the parser chosen by parserOf(), which gets a made-up image
// base; the asCatalogItem rows go straight to catalogItemFromBanner(). Expected banners are built
// with banner() and withDetails(), and toString() prints them when a comparison fails. The
// metatype declared here lets a banner be a column of a test table.
Q_DECLARE_METATYPE(CatalogBannerItem)

namespace {

// Passed to the parsers as the image base and only joined into addresses, so nothing is fetched
// from it.
const QString tmdbImages = u"https://images.test"_s;
const QString w500 = tmdbImages + u"/t/p/w500"_s;
const QString w780 = tmdbImages + u"/t/p/w780"_s;

using Parse = QList<CatalogBannerItem> (*)(const QJsonValue &, const QString &);

// A name other than "movies" and "series" selects the episode parser, so a row has to spell its
// list exactly.
Parse parserOf(const QString &list)
{
    return list == u"movies" ? parseLatestBannerMovies : list == u"series" ? parseLatestBannerSeries
                                                                           : parseLatestBannerEpisodes;
}

// An argument left out gives an empty address. Overview, date, rating and TMDB id keep their
// defaults, so a row using banner() alone also checks that none of these were filled in.
CatalogBannerItem banner(const QString &localId, const QString &title, const QString &posterUrl = {},
                         const QString &backdropUrl = {})
{
    CatalogBannerItem item;
    item.localId = localId;
    item.title = title;
    item.posterUrl = posterUrl;
    item.backdropUrl = backdropUrl;
    return item;
}

// Works on its own copy of the banner, so calls can be nested around banner(). For date, rating
// and tmdbId, {} means absent, which differs from a value of 0.
CatalogBannerItem withDetails(CatalogBannerItem item, const QString &overview, std::optional<QString> date,
                              std::optional<double> rating, std::optional<qint64> tmdbId)
{
    item.overview = overview;
    item.date = std::move(date);
    item.rating = rating;
    item.tmdbId = tmdbId;
    return item;
}

} // namespace

// QTest finds this by argument-dependent lookup, so it stands in the global namespace beside the
// type and not in the unnamed one above. QTest frees the text with delete[], which is why it has
// to come from qstrdup().
char *toString(const CatalogBannerItem &item)
{
    // One arg() call with all eight values fills the places in a single pass, so a title that
    // itself contains "%1" is printed as it is and not filled by a later value.
    const QString shown = u"{%1, %2, overview \"%3\", poster %4, backdrop %5, date %6, rating %7, tmdbId %8}"_s.arg(
        item.localId, item.title, item.overview, item.posterUrl, item.backdropUrl, item.date.value_or(u"none"_s),
        item.rating ? QString::number(*item.rating) : u"none"_s, item.tmdbId ? QString::number(*item.tmdbId) : u"none"_s);
    return qstrdup(shown.toUtf8().constData());
}

class TestCatalogBannerModels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The answers are written with single quotes, which strict JSON does not allow, so they have
    // to pass through json() before a parser sees them.
    void lists_data()
    {
        QTest::addColumn<QString>("list"); // movies, series or episodes
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QList<CatalogBannerItem>>("items");
        using Items = QList<CatalogBannerItem>;

        // Only an array under the list's key counts: a single entry given as an object is not
        // taken as a list of one.
        QTest::newRow("movies an object") << u"movies"_s << "{'movies': {'local_id': 1, 'title': 'A'}}"_ba << Items();
        QTest::newRow("no object") << u"movies"_s << "[{'local_id': 1, 'title': 'A'}]"_ba << Items();
        QTest::newRow("series read from series") << u"series"_s << "{'movies': [{'local_id': 1, 'title': 'A'}]}"_ba
                                                 << Items();
        // Ids and titles are trimmed before they are judged: ' 12 ' becomes "12", while ' ' counts
        // as no id. The entry with id 3 has no title, and 7 and 'x' are no objects, so two of the
        // six remain, in their order, and the number 4 becomes the text "4".
        QTest::newRow("entries without id or title, and no objects, left out")
            << u"movies"_s
            << "{'movies': [{'local_id': ' 12 ', 'title': ' B '}, {'local_id': ' ', 'title': 'C'},"
               " {'local_id': 3}, 7, 'x', {'local_id': 4, 'title': 'D'}]}"_ba
            << Items{banner(u"12"_s, u"B"_s), banner(u"4"_s, u"D"_s)};
        // The missing picture is filled with the finished address of the other, so the backdrop
        // here keeps the poster's w500 size.
        QTest::newRow("a poster without backdrop")
            << u"movies"_s << "{'movies': [{'local_id': 1, 'title': 'A', 'poster_path': '/abc.jpg'}]}"_ba
            << Items{banner(u"1"_s, u"A"_s, w500 + u"/abc.jpg"_s, w500 + u"/abc.jpg"_s)};
        // The path is trimmed first and then given its slash: ' abc.jpg ' ends as /abc.jpg after
        // the size.
        QTest::newRow("a poster path without its slash")
            << u"series"_s << "{'series': [{'local_id': 1, 'title': 'A', 'poster_path': ' abc.jpg '}]}"_ba
            << Items{banner(u"1"_s, u"A"_s, w500 + u"/abc.jpg"_s, w500 + u"/abc.jpg"_s)};
        // The reverse case: an empty poster_path counts as none, and the poster takes over the
        // backdrop's address at w780.
        QTest::newRow("a backdrop without poster")
            << u"movies"_s << "{'movies': [{'local_id': 1, 'title': 'A', 'poster_path': '', 'backdrop_path': '/b.jpg'}]}"_ba
            << Items{banner(u"1"_s, u"A"_s, w780 + u"/b.jpg"_s, w780 + u"/b.jpg"_s)};
        // A full http or https address gets neither the image base nor a size.
        QTest::newRow("addresses unchanged")
            << u"movies"_s
            << "{'movies': [{'local_id': 1, 'title': 'A', 'poster_path': 'http://cdn.test/p.jpg',"
               " 'backdrop_path': 'https://cdn.test/b.jpg'}]}"_ba
            << Items{banner(u"1"_s, u"A"_s, u"http://cdn.test/p.jpg"_s, u"https://cdn.test/b.jpg"_s)};
        // With both dates present a movie takes release_date, so '2023' must not appear in the
        // result.
        QTest::newRow("details of a movie")
            << u"movies"_s
            << "{'movies': [{'local_id': 1, 'title': 'A', 'overview': 'O', 'release_date': '2024-05-01',"
               " 'first_air_date': '2023', 'vote_average': 8, 'tmdb_id': 603}]}"_ba
            << Items{withDetails(banner(u"1"_s, u"A"_s), u"O"_s, u"2024-05-01"_s, 8.0, 603)};
        // Rating and id may also come as text: '7.5' reads as 7.5, and ' 1399 ' as 1399 in spite
        // of its blanks.
        QTest::newRow("details of a series")
            << u"series"_s
            << "{'series': [{'local_id': 1, 'title': 'A', 'first_air_date': '2023-01-02', 'vote_average': '7.5',"
               " 'tmdb_id': ' 1399 '}]}"_ba
            << Items{withDetails(banner(u"1"_s, u"A"_s), {}, u"2023-01-02"_s, 7.5, 1399)};
        // Text that is no number leaves the value absent; a 0 in its place would fail the
        // comparison.
        QTest::newRow("no rating, no TMDB id")
            << u"movies"_s << "{'movies': [{'local_id': 1, 'title': 'A', 'vote_average': 'n/a', 'tmdb_id': 'tt1'}]}"_ba
            << Items{banner(u"1"_s, u"A"_s)};
        // Overview and date of an episode entry come from next_episode. Without one they stay
        // empty, even though the series around it has both.
        QTest::newRow("an episode without next episode")
            << u"episodes"_s
            << "{'series': [{'local_id': 1, 'title': 'A', 'poster_path': '/p.jpg', 'backdrop_path': '/b.jpg',"
               " 'overview': 'series', 'first_air_date': '2020'}]}"_ba
            << Items{banner(u"1"_s, u"A"_s, w500 + u"/p.jpg"_s, w780 + u"/b.jpg"_s)};
        // The still replaces the backdrop at w780 while the poster stays the series' own. 'rating'
        // wins over 'vote_average', so 6.5 is expected and not 9, and the TMDB id is read from the
        // outer entry.
        QTest::newRow("an episode's still before the backdrop")
            << u"episodes"_s
            << "{'series': [{'local_id': 1, 'title': 'A', 'poster_path': '/p.jpg', 'backdrop_path': '/b.jpg',"
               " 'rating': 6.5, 'vote_average': 9, 'tmdb_id': 42, 'next_episode': {'still_path': '/s.jpg',"
               " 'overview': 'next', 'air_date': '2025-01-31'}}]}"_ba
            << Items{withDetails(banner(u"1"_s, u"A"_s, w500 + u"/p.jpg"_s, w780 + u"/s.jpg"_s), u"next"_s,
                                 u"2025-01-31"_s, 6.5, 42)};
        // The still fills the poster too and keeps w780 there. As 'rating' is missing,
        // 'vote_average' is used, and its text '7' gives 7.0.
        QTest::newRow("an episode's still as its only picture")
            << u"episodes"_s
            << "{'series': [{'local_id': 1, 'title': 'A', 'vote_average': '7', 'next_episode': {'still_path': 's.jpg'}}]}"_ba
            << Items{withDetails(banner(u"1"_s, u"A"_s, w780 + u"/s.jpg"_s, w780 + u"/s.jpg"_s), {}, {}, 7.0, {})};
        // A next_episode of the wrong type is treated as absent and does not drop the entry.
        QTest::newRow("an episode's next episode no object")
            << u"episodes"_s
            << "{'series': [{'local_id': 1, 'title': 'A', 'backdrop_path': '/b.jpg', 'next_episode': 'soon'}]}"_ba
            << Items{banner(u"1"_s, u"A"_s, w780 + u"/b.jpg"_s, w780 + u"/b.jpg"_s)};
    }
    void lists()
    {
        QFETCH(QString, list);
        QFETCH(QByteArray, answer);
        QFETCH(QList<CatalogBannerItem>, items);
        // Comparing whole lists checks the order and number of entries as well as their fields.
        QCOMPARE(parserOf(list)(json(answer), tmdbImages), items);
    }

    void asCatalogItem_data()
    {
        QTest::addColumn<CatalogBannerItem>("banner");
        QTest::addColumn<CatalogItem>("item");
        // The year is the start of the banner's date: "2024-05-01" gives "2024".
        CatalogItem full = catalogItem(u"7"_s, u"A"_s, u"2024"_s);
        // The poster becomes the thumbnail and the backdrop becomes the cover.
        full.thumbnail = u"https://p"_s;
        full.cover = u"https://b"_s;
        full.tmdbId = u"603"_s;
        // A whole rating keeps one decimal, so 7.0 is written "7.0" and not "7".
        full.tmdbRating = u"7.0"_s;
        QTest::newRow("everything") << withDetails(banner(u"7"_s, u"A"_s, u"https://p"_s, u"https://b"_s), u"O"_s,
                                                   u"2024-05-01"_s, 7.0, 603)
                                    << full;
        CatalogItem shortDate = catalogItem(u"7"_s, u"A"_s);
        // A second decimal is kept: 7.25 stays "7.25", so this step does not round to one decimal.
        shortDate.tmdbRating = u"7.25"_s;
        // "99" has fewer than the four characters of a year, so the item gets no year at all and
        // not a partial one.
        QTest::newRow("a date too short for a year")
            << withDetails(banner(u"7"_s, u"A"_s), {}, u"99"_s, 7.25, {}) << shortDate;
        // Absent details must stay absent in the item and not turn into texts such as "0".
        QTest::newRow("nothing but id and title") << banner(u"7"_s, u"A"_s) << catalogItem(u"7"_s, u"A"_s);
    }
    void asCatalogItem()
    {
        QFETCH(CatalogBannerItem, banner);
        QFETCH(CatalogItem, item);
        QCOMPARE(catalogItemFromBanner(banner), item);
    }
};

// Runs the tests with a core application only, as nothing here needs a window system. The moc
// output is included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestCatalogBannerModels)
#include "tst_catalog_banner_models.moc"
