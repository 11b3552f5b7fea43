// The catalog's records as the catalog API's answers give them: the body read as JSON (blank, any
// single value, or an error), the titles of a list answer of any shape, each member's text form,
// and the title, rating badge and poster a card shows.

#include "catalog/catalog_models.h"
#include "tests/catalog/catalog_test_values.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;

// Checks the way from a raw body to what a card shows, one step per test. decodeCatalogResponse()
// turns bytes into a JSON value or an error, parseCatalogListResponse() picks the records out of
// that value, and CatalogItem::fromJson() reads the members of one record. The last three tests
// fill items by hand and check the title, rating and poster derived from them. Each test function
// is run once for every row of the _data function of the same name, and the tests share no state.
class TestCatalogModels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decodeResponse_data()
    {
        QTest::addColumn<QByteArray>("body");
        // Undefined is kept apart from JSON null, since "null" is a valid body with a value of its
        // own.
        QTest::addColumn<QJsonValue>("json"); // undefined: none
        QTest::addColumn<bool>("isError");
        const QJsonValue none(QJsonValue::Undefined);
        // A blank body is no error: it gives an undefined value, which the list parser then reads
        // as an empty list.
        QTest::newRow("empty") << QByteArray() << none << false;
        QTest::newRow("only blanks") << " \r\n\t "_ba << none << false;
        QTest::newRow("an object among blanks") << "\n {\"data\": []} \n"_ba
                                                << QJsonValue(QJsonObject{{u"data"_s, QJsonArray()}}) << false;
        // A body may be a bare value without an object or array around it, so numbers, texts and
        // null have to decode too.
        QTest::newRow("a single number") << "123"_ba << QJsonValue(123) << false;
        QTest::newRow("a single string") << "\"x\""_ba << QJsonValue(u"x"_s) << false;
        QTest::newRow("null") << "null"_ba << QJsonValue(QJsonValue::Null) << false;
        // The inner object is closed but the array and the outer object are not. The part already
        // read must not be handed out as a value.
        QTest::newRow("cut short") << "{\"data\": [{\"id\": 1}"_ba << none << true;
        QTest::newRow("HTML") << "<html><body>Bad gateway</body></html>"_ba << none << true;
        // These would be valid elements inside an array, so a decoder that puts brackets around
        // the body to read single values has to check that exactly one came out.
        QTest::newRow("two values") << "1, 2"_ba << none << true;
        // A complete value at the start is not enough: anything but blanks after it makes the
        // whole body an error.
        QTest::newRow("a value and more") << "{} x"_ba << none << true;
    }
    void decodeResponse()
    {
        QFETCH(QByteArray, body);
        QFETCH(QJsonValue, json);
        QFETCH(bool, isError);
        const CatalogResult<QJsonValue> decoded = decodeCatalogResponse(body);
        // Error and value are checked separately, so a failed body must leave the value undefined
        // as well as set the error.
        QCOMPARE(decoded.error.has_value(), isError);
        QCOMPARE(decoded.value, json);
    }

    void parseList_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QList<CatalogItem>>("items");
        QTest::newRow("only blanks") << "   "_ba << QList<CatalogItem>();
        // The list is read only from the "data" member of an object; a bare array gives no titles.
        QTest::newRow("an array") << "[{\"id\": 1}]"_ba << QList<CatalogItem>();
        QTest::newRow("no data") << "{\"items\": [{\"id\": 1}]}"_ba << QList<CatalogItem>();
        // A lone record under "data" is not treated as a list of one.
        QTest::newRow("data is an object") << "{\"data\": {\"id\": 5, \"title\": \"A\"}}"_ba << QList<CatalogItem>();
        // Elements that are no objects are skipped one by one, so they do not cost the record
        // after them.
        QTest::newRow("data holds a number, a text and an object")
            << "{\"data\": [1, \"x\", {\"id\": 5, \"title\": \"A\"}]}"_ba << QList<CatalogItem>{catalogItem(u"5"_s, u"A"_s)};
        // An id alone is enough here, unlike for banners, and a repeated id is not merged: three
        // records give three items in the order of the answer.
        QTest::newRow("in order, twins and empty titles kept")
            << "{\"data\": [{\"id\": 2, \"title\": \"B\"}, {\"id\": 1}, {\"id\": 2, \"title\": \"B\"}]}"_ba
            << QList<CatalogItem>{catalogItem(u"2"_s, u"B"_s), catalogItem(u"1"_s, {}), catalogItem(u"2"_s, u"B"_s)};
    }
    void parseList()
    {
        QFETCH(QByteArray, body);
        QFETCH(QList<CatalogItem>, items);
        // Only the value is passed on. A blank body gives an undefined value here, so the parser
        // has to accept that too.
        QCOMPARE(parseCatalogListResponse(decodeCatalogResponse(body).value), items);
    }

    void itemFromJson_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<CatalogItem>("item");
        // Numbers are written in their shortest form: 8 becomes "8" and not "8.0", while 7.5 and
        // 0.25 keep their decimals. A numeric title such as 1917 is turned into text the same way.
        CatalogItem numbers = catalogItem(u"7"_s, u"1917"_s, u"2019"_s);
        numbers.tmdbId = u"603"_s;
        numbers.rating = u"7.5"_s;
        numbers.imdbRating = u"8"_s;
        numbers.tmdbRating = u"0.25"_s;
        QTest::newRow("numbers as their text")
            << "{'id': 7, 'title': 1917, 'year': 2019, 'tmdb_id': 603, 'rating': 7.5, 'imdb_rating': 8,"
               " 'tmdb_rating': 0.25}"_ba
            << numbers;
        // Texts are stored untouched, blanks and the word "null" included. Trimming and the
        // skipping of such values happen later, in the functions that make the title, rating and
        // poster.
        CatalogItem texts = catalogItem(u" 7 "_s, u" Heat "_s, u"null"_s);
        texts.thumbnail = u" https://img/t.jpg "_s;
        // Sets the cover to a present but empty text, which is not the same as having no cover. A
        // null QString compares equal to the empty one read from the JSON.
        texts.cover = QString();
        texts.tmdbId = u"0"_s;
        texts.rating = u"n/a"_s;
        QTest::newRow("texts as they are")
            << "{'id': ' 7 ', 'title': ' Heat ', 'year': 'null', 'thumbnail': ' https://img/t.jpg ',"
               " 'cover': '', 'tmdb_id': '0', 'rating': 'n/a', 'plot': '...', 'files': [{'size': 1}]}"_ba
            << texts;
        // A JSON null and a missing member both leave the field as in a default item.
        QTest::newRow("null and absent") << "{'id': null, 'title': null, 'cover': null, 'tmdb_id': null}"_ba
                                         << CatalogItem();
        // tmdb_id is stricter than the other members: the texts "null" and "" count as no id,
        // while the year above keeps its "null".
        QTest::newRow("tmdb_id the text null") << "{'tmdb_id': 'null'}"_ba << CatalogItem();
        QTest::newRow("tmdb_id an empty text") << "{'tmdb_id': ''}"_ba << CatalogItem();
        // Only plain values have a text form; an object or a list leaves the field unset and is
        // not written out as JSON.
        QTest::newRow("an object or a list has no text") << "{'id': {'a': 1}, 'rating': [7]}"_ba << CatalogItem();
    }
    void itemFromJson()
    {
        QFETCH(QByteArray, record);
        QFETCH(CatalogItem, item);
        QCOMPARE(CatalogItem::fromJson(json(record).toObject()), item);
    }

    void titleWithYear_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("shown");
        // The title is trimmed before the year is added, so "Heat " does not give two blanks
        // before the bracket.
        QTest::newRow("with a year") << u"Heat "_s << u"1995"_s << u"Heat (1995)"_s;
        QTest::newRow("a year with blanks") << u" Heat"_s << u" 1995 "_s << u"Heat (1995)"_s;
        // A year of "0", "null" or only blanks counts as none, and the brackets are left out with
        // it.
        QTest::newRow("year 0") << u"Heat "_s << u"0"_s << u"Heat"_s;
        QTest::newRow("year null") << u"Heat "_s << u"null"_s << u"Heat"_s;
        QTest::newRow("no year") << u"Heat "_s << QString() << u"Heat"_s;
        QTest::newRow("a blank year") << u"Heat "_s << u"  "_s << u"Heat"_s;
    }
    void titleWithYear()
    {
        QFETCH(QString, title);
        QFETCH(QString, year);
        QFETCH(QString, shown);
        QCOMPARE(catalogTitleWithYear(catalogItem({}, title, year)), shown);
    }

    void displayRating_data()
    {
        // QVariant stands in for an optional text, as an invalid one can mean "none" and stay
        // distinct from an empty text. optionalOf() and variantOf() convert between the two.
        QTest::addColumn<QVariant>("tmdb"); // invalid: none, here and below
        QTest::addColumn<QVariant>("imdb");
        QTest::addColumn<QVariant>("rating");
        QTest::addColumn<QVariant>("badge");
        const QVariant none;
        // The order is TMDB, IMDb, then the plain rating, and the first one that reads as a number
        // above 0 wins. The badge is that number with one decimal, so " 6.8 " gives "6.8" and the
        // 9 is not reached.
        QTest::newRow("tmdb 0.0 skipped for imdb") << QVariant(u"0.0"_s) << QVariant(u" 6.8 "_s) << QVariant(u"9"_s)
                                                   << QVariant(u"6.8"_s);
        QTest::newRow("tmdb no number, no imdb") << QVariant(u"abc"_s) << none << QVariant(u"9"_s) << QVariant(u"9.0"_s);
        // Rounded and not cut off: 7.26 becomes "7.3".
        QTest::newRow("tmdb first") << QVariant(u"7.26"_s) << QVariant(u"6.8"_s) << QVariant(u"9"_s) << QVariant(u"7.3"_s);
        QTest::newRow("0, null and empty") << QVariant(u"0"_s) << QVariant(u"null"_s) << QVariant(u""_s) << none;
        QTest::newRow("no ratings") << none << none << none << none;
        // Zero is judged by its value and not its spelling, so "0.00" and " 0 " are passed over
        // like "0".
        QTest::newRow("zero written otherwise") << QVariant(u"0.00"_s) << QVariant(u" 0 "_s) << QVariant(u"10"_s)
                                                << QVariant(u"10.0"_s);
        QTest::newRow("below zero") << QVariant(u"-1"_s) << none << none << none;
        QTest::newRow("nan and inf are no numbers") << QVariant(u"nan"_s) << QVariant(u"inf"_s) << QVariant(u"5"_s)
                                                    << QVariant(u"5.0"_s);
    }
    void displayRating()
    {
        QFETCH(QVariant, tmdb);
        QFETCH(QVariant, imdb);
        QFETCH(QVariant, rating);
        QFETCH(QVariant, badge);
        // A fresh item for each row, so ratings that are not set here are really absent.
        CatalogItem item;
        item.tmdbRating = optionalOf(tmdb);
        item.imdbRating = optionalOf(imdb);
        item.rating = optionalOf(rating);
        QCOMPARE(variantOf(catalogDisplayRating(item)), badge);
    }

    void posterUrl_data()
    {
        QTest::addColumn<QVariant>("cover"); // invalid: none, here and below
        QTest::addColumn<QVariant>("thumbnail");
        QTest::addColumn<QVariant>("poster");
        const QVariant none;
        // The trimmed text is returned, so blanks around a stored address do not reach the
        // poster's address.
        QTest::newRow("the cover first, trimmed") << QVariant(u" https://img/c.jpg "_s) << QVariant(u"https://img/t.jpg"_s)
                                                  << QVariant(u"https://img/c.jpg"_s);
        // A cover of blanks is present but useless, so the thumbnail has to take its place.
        QTest::newRow("a blank cover") << QVariant(u"  "_s) << QVariant(u"https://img/t.jpg"_s)
                                       << QVariant(u"https://img/t.jpg"_s);
        // A path without a host is passed on as it is; no base is added at this stage.
        QTest::newRow("no cover") << none << QVariant(u"/t.jpg"_s) << QVariant(u"/t.jpg"_s);
        // When nothing usable is left the result is no poster at all, not an empty address.
        QTest::newRow("an empty thumbnail") << none << QVariant(u""_s) << none;
        QTest::newRow("neither") << none << none << none;
    }
    void posterUrl()
    {
        QFETCH(QVariant, cover);
        QFETCH(QVariant, thumbnail);
        QFETCH(QVariant, poster);
        CatalogItem item;
        item.cover = optionalOf(cover);
        item.thumbnail = optionalOf(thumbnail);
        QCOMPARE(variantOf(catalogPosterUrl(item)), poster);
    }
};

// No window system is needed: these tests only handle bytes, JSON values and texts.
QTEST_GUILESS_MAIN(TestCatalogModels)
#include "tst_catalog_models.moc"
