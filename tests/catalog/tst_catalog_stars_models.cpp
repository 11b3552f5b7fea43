// Actors as decoded: the actor search's cast with names trimmed and pictures made absolute
// addresses with their paths percent-encoded, the first actor of each shape of filmography answer,
// and an actor's movie as a catalog title (its id, year and poster completed under the media base).

#include "catalog/catalog_stars_models.h"
#include "tests/catalog/catalog_test_values.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Checks decoding on text held in memory: each data function fills a table of raw input and
// expected result, and the test function of the same name runs once per row. JSON is written with
// single quotes and passes through json() before it reaches a decoder. Star pictures are completed
// against the portal address, posters against the media address. Filmography rows compare ids
// alone; how one movie's fields are read is left to the actorMovie rows.
Q_DECLARE_METATYPE(CatalogStarPerson)

namespace {

// The portal base has no slash at its end and the media base has one, so expected values add
// /img/a.jpg to the first but t.jpg to the second.
const QString portal = u"https://portal.test:8443"_s;
const QString media = u"https://media.test/"_s;

QStringList idsOf(const QList<CatalogItem> &items)
{
    QStringList ids;
    for (const CatalogItem &item : items)
        ids << item.id;
    return ids;
}

} // namespace

// QCOMPARE finds this by the argument's type when it prints a mismatch, so it has to stand outside
// the unnamed namespace above. Qt Test frees the text with delete[], which fits qstrdup. Both
// values go in through one arg() call, so the percent signs of an encoded address are not taken
// for place markers.
char *toString(const CatalogStarPerson &star)
{
    return qstrdup(u"{\"%1\", \"%2\"}"_s.arg(star.name, star.imageUrl).toUtf8().constData());
}

class TestCatalogStarsModels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stars_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QList<CatalogStarPerson>>("stars");
        using Stars = QList<CatalogStarPerson>;
        QTest::newRow("no cast") << "{'actors': [{'name': 'A'}]}"_ba << Stars();
        QTest::newRow("cast an object") << "{'cast': {'name': 'A'}}"_ba << Stars();
        QTest::newRow("no object") << "[{'name': 'A'}]"_ba << Stars();
        // Of six entries three stay, in their order: the blank name, the missing name and the bare
        // 'C' go. A null picture does not drop its entry, and the number 7 is read as the name
        // "7".
        QTest::newRow("names trimmed, nameless and no objects left out")
            << "{'cast': [{'name': ' Ana B ', 'image_url': '/img/ana.jpg', 'gender': 'Actress'}, {'name': '  '},"
               " {'image_url': 'x.jpg'}, 'C', {'name': 'Dee', 'image_url': null}, {'name': 7}]}"_ba
            << Stars{{u"Ana B"_s, portal + u"/img/ana.jpg"_s}, {u"Dee"_s, QString()}, {u"7"_s, QString()}};
    }
    void stars()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QList<CatalogStarPerson>, stars);
        QCOMPARE(parseStarsResponse(json(answer), portal), stars);
    }

    void starImage_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("url");
        QTest::newRow("no picture") << u"  "_s << QString();
        QTest::newRow("null") << u" null "_s << QString();
        // Two leading slashes mean a host follows, so only https: is put in front; with one slash
        // or none the text is a path on the portal.
        QTest::newRow("without scheme") << u" //cdn.test/a.jpg "_s << u"https://cdn.test/a.jpg"_s;
        QTest::newRow("a path") << u"/img/a.jpg"_s << portal + u"/img/a.jpg"_s;
        QTest::newRow("a relative path") << u"people/x.jpg"_s << portal + u"/people/x.jpg"_s;
        QTest::newRow("blanks in a path") << u"/img/Ana B.jpg"_s << portal + u"/img/Ana%20B.jpg"_s;
        QTest::newRow("blanks in an address") << u"https://cdn.test/a b/c d.jpg"_s << u"https://cdn.test/a%20b/c%20d.jpg"_s;
        QTest::newRow("query and fragment kept") << u"http://cdn.test/a.jpg?w=1 2&h=3#top"_s
                                                 << u"http://cdn.test/a.jpg?w=1%202&h=3#top"_s;
        // What is encoded already is not encoded twice: %2F stays, so it does not become a slash
        // that splits the segment, while %7E turns into the plain ~. The é becomes its two UTF-8
        // bytes, %C3%A9.
        QTest::newRow("segments encoded again") << u"https://cdn.test/caf\u00e9/a%2Fb(1)/%7Eana.jpg"_s
                                                << u"https://cdn.test/caf%C3%A9/a%2Fb(1)/~ana.jpg"_s;
        QTest::newRow("no address: as it is") << u"https://cdn.test:99999/a b.jpg"_s
                                              << u"https://cdn.test:99999/a%20b.jpg"_s;
    }
    void starImage()
    {
        QFETCH(QString, raw);
        QFETCH(QString, url);
        // QString's comparison treats null and empty as equal, so the rows without a picture
        // accept either.
        QCOMPARE(normalizeCatalogStarImageUrl(raw, portal), url);
    }

    void filmography_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QStringList>("ids");
        const QByteArray movies = "{'actor_movies_list': [{'movie_id': 1, 'title': 'A'}, {'movie_id': 2, 'title': 'B'}]}";
        // A second actor, whose id 9 would show up in the result if the decoder read past the
        // first actor.
        const QByteArray other = "{'actor_movies_list': [{'movie_id': 9, 'title': 'Z'}]}";
        const QStringList both{u"1"_s, u"2"_s};
        QTest::newRow("a list of actors") << "[" + movies + ", " + other + "]" << both;
        QTest::newRow("an empty list") << "[]"_ba << QStringList();
        QTest::newRow("a list led by no object") << "[1, " + movies + "]" << QStringList();
        QTest::newRow("data a list of one actor with only actorMoviesList")
            << "{'data': [{'actorMoviesList': [{'id': 5, 'title': 'E'}]}]}"_ba << QStringList{u"5"_s};
        QTest::newRow("data a list led by no object") << "{'data': ['x', " + movies + "]}" << QStringList();
        QTest::newRow("data an object with data") << "{'data': {'data': [" + movies + "], 'items': [" + other + "]}}"
                                                  << both;
        QTest::newRow("data an object with items") << "{'data': {'items': [" + movies + ", " + other + "]}}" << both;
        // An empty inner data list still wins: items is read when the inner data is absent, as in
        // the row above, not when it is empty.
        QTest::newRow("data an object with empty data") << "{'data': {'data': [], 'items': [" + movies + "]}}"
                                                        << QStringList();
        QTest::newRow("data a text") << "{'data': 'none'}"_ba << QStringList();
        QTest::newRow("no data") << "{'items': [" + movies + "]}" << QStringList();
        QTest::newRow("actor_movies_list first")
            << "[{'actor_movies_list': [{'id': 1, 'title': 'A'}], 'actorMoviesList': [{'id': 2, 'title': 'B'}]}]"_ba
            << QStringList{u"1"_s};
        QTest::newRow("movies no list") << "[{'actor_movies_list': {'id': 1, 'title': 'A'}}]"_ba << QStringList();
        // 3 stays; 4 is no object, the next id is blank and 5 has no title. In the last entry
        // movie_id comes before id and is trimmed, which gives 6 and not 7.
        QTest::newRow("movies without id or title, and no objects, left out")
            << "[{'actor_movies_list': [{'id': 3, 'title': 'C'}, 4, {'id': ' ', 'title': 'D'}, {'id': 5},"
               " {'movie_id': ' 6 ', 'id': 7, 'title': 'F'}]}]"_ba
            << QStringList{u"3"_s, u"6"_s};
    }
    void filmography()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QStringList, ids);
        QCOMPARE(idsOf(parseActorFilmographyResponse(json(answer), media)), ids);
    }

    void actorMovie_data()
    {
        QTest::addColumn<QByteArray>("movie");
        QTest::addColumn<CatalogItem>("item");
        CatalogItem full = catalogItem(u"12"_s, u"Heat"_s, u"2019"_s);
        full.thumbnail = full.cover = media + u"posters/heat.jpg"_s;
        full.rating = u"8"_s;
        full.imdbRating = u"8.3"_s;
        // The text null is kept as a rating, unlike in a star's picture, where it means none.
        full.tmdbRating = u"null"_s;
        // The poster beats the thumbnail and fills both picture fields. Its leading slashes are
        // dropped before the media base goes in front, so posters is a folder here, not a host as
        // it would be for a star's picture. The year is the first four characters of the trimmed
        // date.
        QTest::newRow("everything")
            << "{'movie_id': 12, 'title': ' Heat ', 'release_date': ' 2019-03-08 ', 'movie_poster': '//posters/heat.jpg',"
               " 'thumbnail': 'no.jpg', 'rating': 8, 'imdb_rating': '8.3', 'tmdb_rating': 'null', 'tmdb_id': 949}"_ba
            << full;
        QTest::newRow("a year alone") << "{'id': 1, 'title': 'A', 'release_date': 2019}"_ba
                                      << catalogItem(u"1"_s, u"A"_s, u"2019"_s);
        QTest::newRow("a date too short") << "{'id': 1, 'title': 'A', 'release_date': '201'}"_ba
                                          << catalogItem(u"1"_s, u"A"_s);
        CatalogItem thumbnail = catalogItem(u"1"_s, u"A"_s);
        thumbnail.thumbnail = thumbnail.cover = media + u"t.jpg"_s;
        QTest::newRow("the thumbnail without poster") << "{'id': 1, 'title': 'A', 'thumbnail': 't.jpg'}"_ba << thumbnail;
        CatalogItem address = catalogItem(u"1"_s, u"A"_s);
        address.thumbnail = address.cover = u"http://cdn.test/p.jpg"_s;
        QTest::newRow("an address as it is") << "{'id': 1, 'title': 'A', 'movie_poster': 'http://cdn.test/p.jpg'}"_ba
                                             << address;
        // An empty poster must leave both pictures empty rather than give the bare media base.
        CatalogItem empty = catalogItem(u"1"_s, u"A"_s);
        empty.thumbnail = empty.cover = QString();
        QTest::newRow("an empty poster") << "{'id': 1, 'title': 'A', 'movie_poster': ''}"_ba << empty;
    }
    void actorMovie()
    {
        QFETCH(QByteArray, movie);
        QFETCH(CatalogItem, item);
        const std::optional<CatalogItem> decoded = catalogItemFromActorMovie(json(movie).toObject(), media);
        QVERIFY(decoded);
        QCOMPARE(*decoded, item);
    }
};

QTEST_GUILESS_MAIN(TestCatalogStarsModels)
#include "tst_catalog_stars_models.moc"
