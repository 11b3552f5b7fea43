// What the search screen's lists show of a portal title record: the fallbacks of each list, the
// poster among its keys and under the media base, and no watchlist id for a record whose id is no
// number.

#include "watchlist_poster_url.h"
#include "watchlist_titles_model.h"

#include <QAbstractItemModelTester>
#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;

// Table tests come in pairs: Qt Test calls the slot ending in _data to fill the table, then the
// slot of the plain name once for each row, where QFETCH reads the columns by name and type. A
// column renamed or retyped in one slot has to change in the other too. No state is kept between
// rows or slots.
class TestWatchlistTitlesModel : public QObject
{
    Q_OBJECT

    static QJsonObject recordOf(const QByteArray &json) { return QJsonDocument::fromJson(json).object(); }

private Q_SLOTS:
    // The base used by posterAddresses() ends in a slash and the relative path starts without one,
    // so the two join as they are. An empty poster has to stay empty, as the bare media base would
    // look like a picture to load. Absolute addresses of either scheme come back unchanged.
    void posterAddresses_data()
    {
        QTest::addColumn<QString>("poster");
        QTest::addColumn<QString>("url");
        QTest::newRow("none") << QString() << QString();
        QTest::newRow("relative") << u"posters/a.jpg"_s << u"https://media.example/posters/a.jpg"_s;
        QTest::newRow("http") << u"http://cdn.example/a.jpg"_s << u"http://cdn.example/a.jpg"_s;
        QTest::newRow("https") << u"https://cdn.example/a.jpg"_s << u"https://cdn.example/a.jpg"_s;
    }
    void posterAddresses()
    {
        QFETCH(QString, poster);
        QFETCH(QString, url);
        QCOMPARE(fullPosterUrl(poster, u"https://media.example/"_s), url);
    }

    // latestStrip picks the fallbacks the model is built with; the other columns hold the record
    // and what row 0 has to show for it.
    void rows_data()
    {
        QTest::addColumn<bool>("latestStrip");
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("poster");
        QTest::addColumn<QVariant>("titleId");
        QTest::newRow("a full record") << false
            << "{\"id\": 7, \"title\": \"A\", \"type\": \"series\", \"year\": 2021, \"poster\": \"p.jpg\"}"_ba
            << u"A"_s << u"SERIES"_s << u"2021"_s << u"https://m/p.jpg"_s << QVariant(7.0);
        QTest::newRow("an id as text") << false << "{\"id\": \"12\", \"title\": \"B\"}"_ba
            << u"B"_s << QString() << QString() << QString() << QVariant(12.0);
        // The expected id is a null value, not an invalid QVariant: QML sees the first as null and
        // the second as undefined.
        QTest::newRow("an id that is no number") << false << "{\"id\": \"n/a\"}"_ba
            << u"Unknown Title"_s << QString() << QString() << QString() << QVariant::fromValue(nullptr);
        // The fallback type is given as "movie" and expected as "MOVIE", so the capitals apply to
        // fallbacks as well.
        QTest::newRow("latest: fallbacks") << true << "{\"id\": 3}"_ba
            << u"Unknown"_s << u"MOVIE"_s << QString() << QString() << QVariant(3.0);
        // With both keys there, poster_path wins over image.
        QTest::newRow("latest: poster_path") << true << "{\"id\": 3, \"poster_path\": \"pp.jpg\", \"image\": \"i.jpg\"}"_ba
            << u"Unknown"_s << u"MOVIE"_s << QString() << u"https://m/pp.jpg"_s << QVariant(3.0);
        // An empty poster counts as missing, so image is used, and its absolute address stays
        // without the media base.
        QTest::newRow("latest: image") << true << "{\"id\": 3, \"poster\": \"\", \"image\": \"https://x/i.jpg\"}"_ba
            << u"Unknown"_s << u"MOVIE"_s << QString() << u"https://x/i.jpg"_s << QVariant(3.0);
    }
    void rows()
    {
        QFETCH(bool, latestStrip);
        QFETCH(QByteArray, record);
        QFETCH(QString, title);
        QFETCH(QString, type);
        QFETCH(QString, year);
        QFETCH(QString, poster);
        QFETCH(QVariant, titleId);
        WatchlistTitlesModel model(latestStrip ? WatchlistTitlesModel::Fallbacks{u"Unknown"_s, u"movie"_s}
                                               : WatchlistTitlesModel::Fallbacks{u"Unknown Title"_s, QString()});
        // Attached before the records arrive, so it also watches the signals setRecords() sends; a
        // broken model contract then fails the test.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setMediaBaseUrl(u"https://m/"_s);
        model.setRecords({recordOf(record)});
        const QModelIndex row = model.index(0);
        QCOMPARE(row.data(WatchlistTitlesModel::TitleRole).toString(), title);
        QCOMPARE(row.data(WatchlistTitlesModel::TypeLabelRole).toString(), type);
        QCOMPARE(row.data(WatchlistTitlesModel::YearRole).toString(), year);
        QCOMPARE(row.data(WatchlistTitlesModel::PosterUrlRole).toString(), poster);
        QCOMPARE(row.data(WatchlistTitlesModel::TitleIdRole), titleId);
    }

    // The marks follow the ids of this device's watchlist; a record without an id is never marked.
    void watchlistMarks()
    {
        WatchlistTitlesModel model({u"Unknown Title"_s, QString()});
        // Ids as a number, as text and as no number: the text "2" has to match the 2 among the
        // local ids.
        model.setRecords({recordOf("{\"id\": 1}"), recordOf("{\"id\": \"2\"}"), recordOf("{\"id\": \"x\"}")});
        model.appendRecords({recordOf("{\"id\": 4}")});
        QCOMPARE(model.count(), 4);
        // Set after the rows are in, so rows already there have to show the marks, the appended
        // one included.
        model.setLocalIds({2, 4});
        QList<bool> marks;
        for (int row = 0; row < model.count(); ++row)
            marks << model.index(row).data(WatchlistTitlesModel::InWatchlistRole).toBool();
        QCOMPARE(marks, (QList<bool>{false, true, false, true}));
    }
};

QTEST_GUILESS_MAIN(TestWatchlistTitlesModel)
#include "tst_watchlist_titles_model.moc"
