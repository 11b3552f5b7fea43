// The play-from-playlist sheet against the demo portal over HTTPS: the sources of a film, a
// series season by season, the only match played at once, no match, a download that fails, and a
// sheet closed while its download runs.

#include "http_client.h"
#include "network_access.h"
#include "play_from_playlist_sheet.h"
#include "settings.h"
#include "tests/support/demo_portal_fixture.h"
#include "tools/demo_portal/demo_catalog.h"

#include <QAbstractItemModelTester>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Reads one role of the top-level rows, from column 0, into a list of strings, so a whole model
// can be compared in one check. Row order is kept, and a row without a value for the role gives an
// empty string instead of being skipped.
QStringList column(const QAbstractItemModel *model, int role)
{
    QStringList values;
    for (int row = 0; row < model->rowCount(); ++row)
        values << model->index(row, 0).data(role).toString();
    return values;
}

} // namespace

class TestPlayFromPlaylistSheet : public QObject
{
    Q_OBJECT

    QTemporaryDir _portalDir;
    // Declared after its folder and so destroyed before it: the portal is gone by the time the
    // folder is removed.
    std::unique_ptr<DemoPortal> _portal;
    // Filled in initTestCase() once the portal runs; portal() and the tests build their addresses
    // from it, so it is of no use earlier.
    Settings _settings;
    QNetworkAccessManager _network;

    // Long time-outs: a transfer that ends early was cancelled.
    HttpClient client()
    {
        // A minute is well beyond the 20 seconds searched() waits and the default five of
        // QTRY_VERIFY in the closing test, so neither wait can be satisfied by a transfer that
        // merely timed out.
        HttpClient::Options options;
        options.connectTimeout = std::chrono::minutes(1);
        options.receiveTimeout = std::chrono::minutes(1);
        return HttpClient(_network, options);
    }
    QString portal(const QString &path) const { return _settings.portalHttpsBase + path; }
    QString demoUserPlaylist() const { return portal(u"/u/demo/demo-password"_s); }

    // A sheet opened on the demo user's playlist, until it has searched it.
    std::unique_ptr<PlayFromPlaylistSheet> searched(const QString &title, const QString &url)
    {
        auto sheet = std::make_unique<PlayFromPlaylistSheet>(_settings, client(), title, url);
        // Attached before open(), so it watches the rows from their first change, and reports a
        // breach of the model rules as a test failure. The sheet is its parent and deletes it.
        new QAbstractItemModelTester(sheet->rows(), QAbstractItemModelTester::FailureReportingMode::QtTest,
                                     sheet.get());
        sheet->open();
        // The download needs a running event loop, which this wait provides. open() has set
        // loading() by the time it returns, so the wait cannot end before the search began. On a
        // time-out the callers get null and stop at their QVERIFY.
        if (!QTest::qWaitFor([&] { return !sheet->loading(); }, 20000))
            return nullptr;
        return sheet;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        _portal = DemoPortalFixture::start(_portalDir.path(), &error);
        QVERIFY2(_portal, qPrintable(error));
        // Comes after the start because the addresses have to be those of the running portal. The
        // certificates are added before the first request, as the playlists are fetched over
        // HTTPS.
        _settings = Settings::fromEnvironment();
        NetworkAccess::trustCertificates(_settings.extraCaCertificates);
    }

    // One title in three versions: a source each, in playlist order.
    void listsTheSourcesOfAFilm()
    {
        const auto sheet = searched(u"Demo Voyage (2024)"_s, demoUserPlaylist());
        QVERIFY(sheet);
        QCOMPARE(sheet->message(), QString());
        QVERIFY(!sheet->seasonView());
        QCOMPARE(sheet->countText(), u"3 sources"_s);
        const PlayFromPlaylistRowsModel *rows = sheet->rows();
        // The order 1080p, 720p, 2160p follows neither quality nor size (2.1, 1.2, 8.4 GB), so
        // sorting the rows by either would fail here.
        QCOMPARE(column(rows, PlayFromPlaylistRowsModel::LabelRole),
                 (QStringList{u"Demo.Voyage.2024.1080p.WEB.2.1GB"_s, u"Demo.Voyage.2024.720p.WEB.1.2GB"_s,
                              u"Demo.Voyage.2024.2160p.4K.8.4GB"_s}));
        QCOMPARE(column(rows, PlayFromPlaylistRowsModel::QualityRole), (QStringList{u"FHD"_s, u"HD"_s, u"4K"_s}));
        QCOMPARE(column(rows, PlayFromPlaylistRowsModel::FileSizeRole),
                 (QStringList{u"2.1GB"_s, u"1.2GB"_s, u"8.4GB"_s}));
        QVERIFY(sheet->seasons().isEmpty());
        QVERIFY(!sheet->showsSeasonStrip());

        QSignalSpy plays(sheet.get(), &PlayFromPlaylistSheet::playRequested);
        // Rows count from 0, so this is the 720p source. The first argument of the signal is the
        // title, not the row's label, and the third is the stream address, of which the end is
        // enough to tell the sources apart.
        sheet->play(1);
        QCOMPARE(plays.count(), 1);
        QCOMPARE(plays.at(0).at(0).toString(), u"Demo Voyage (2024)"_s);
        QVERIFY(plays.at(0).at(2).toString().endsWith(u"?name=Demo.Voyage.2024.720p.WEB.1.2GB.mkv"_s));
    }

    // A series: the last season first, every season's episodes from the newest down; an episode
    // without a marker at the end, and the avi episode never.
    void listsASeriesSeasonBySeason()
    {
        const auto sheet = searched(u"Demo Chronicles"_s, demoUserPlaylist());
        QVERIFY(sheet);
        QVERIFY(sheet->seasonView());
        // The sum of the seasons checked below: one in S10, three in S02 and three in S01. The avi
        // episode is left out of the count as well as of the rows.
        QCOMPARE(sheet->countText(), u"7 episodes"_s);
        QCOMPARE(sheet->seasons(), (QStringList{u"S01"_s, u"S02"_s, u"S10"_s}));
        QVERIFY(sheet->showsSeasonStrip());
        // The seasons are offered in ascending order but the last one is selected, hence index 2
        // of three.
        QCOMPARE(sheet->selectedSeason(), u"S10"_s);
        QCOMPARE(sheet->selectedSeasonIndex(), 2);
        QCOMPARE(sheet->seasonLine(), u"S10 • 1 episodes"_s);
        const PlayFromPlaylistRowsModel *rows = sheet->rows();
        QCOMPARE(column(rows, PlayFromPlaylistRowsModel::MarkerRole), QStringList{u"S10E01"_s});
        QCOMPARE(column(rows, PlayFromPlaylistRowsModel::QualityRole), QStringList{u"4K"_s});

        // Created after the sheet made its first selection, so it counts only the changes asked
        // for here.
        QSignalSpy seasonChanges(sheet.get(), &PlayFromPlaylistSheet::selectedSeasonChanged);
        sheet->selectSeason(u"S02"_s);
        QCOMPARE(seasonChanges.count(), 1);
        QCOMPARE(sheet->seasonLine(), u"S02 • 3 episodes"_s);
        // The episode without a number still belongs to S02 by its name; it gets the marker "E?"
        // and goes below the numbered ones. Having no number to go by, it shows its full file name
        // as its label, where the others show just the quality.
        QCOMPARE(column(rows, PlayFromPlaylistRowsModel::MarkerRole), (QStringList{u"S02E02"_s, u"S02E01"_s, u"E?"_s}));
        QCOMPARE(column(rows, PlayFromPlaylistRowsModel::LabelRole),
                 (QStringList{u"720p"_s, u"720p"_s, u"Demo.Chronicles.S02.Behind.The.Scenes"_s}));

        sheet->selectSeason(u"S01"_s);
        QCOMPARE(column(rows, PlayFromPlaylistRowsModel::MarkerRole),
                 (QStringList{u"S01E03"_s, u"S01E02"_s, u"S01E01"_s}));
        // A season that is not offered changes nothing.
        sheet->selectSeason(u"S05"_s);
        QCOMPARE(sheet->selectedSeason(), u"S01"_s);
        // One change to S02 and one to S01; the refused S05 adds none.
        QCOMPARE(seasonChanges.count(), 2);

        QSignalSpy plays(sheet.get(), &PlayFromPlaylistSheet::playRequested);
        // The index counts within the selected season. S01 is listed from the newest down, so row
        // 0 is S01E03.
        sheet->play(0);
        QCOMPARE(plays.count(), 1);
        QVERIFY(plays.at(0).at(2).toString().endsWith(u"?name=Demo.Chronicles.S01E03.1080p.mp4"_s));
    }

    void playsTheOnlyMatchAtOnce()
    {
        // Built by hand instead of through searched(), because the spy has to be connected before
        // open(): the sheet asks for playback by itself, without a call of play().
        auto sheet = std::make_unique<PlayFromPlaylistSheet>(_settings, client(), u"Demo Film One (2023)"_s,
                                                             demoUserPlaylist());
        QSignalSpy plays(sheet.get(), &PlayFromPlaylistSheet::playRequested);
        sheet->open();
        QTRY_COMPARE_WITH_TIMEOUT(plays.count(), 1, 20000);
        // The title here is the playlist entry's name with its "1080p", longer than the title
        // searched for.
        QCOMPARE(plays.at(0).at(0).toString(), u"Demo Film One (2023) 1080p"_s);
        QCOMPARE(plays.at(0).at(1).toString(), _settings.mediaBaseUrl + u"logos/film1.png"_s);
        // The playlist was fetched over HTTPS, yet the stream address is the plain HTTP one the
        // entry carries.
        QCOMPARE(plays.at(0).at(2).toString(), _settings.portalHttpBase + u"/media/"_s + DemoCatalog::filmWithTracksMp4());
        QVERIFY(!sheet->loading());
        QCOMPARE(sheet->rows()->rowCount(), 0);
        QCOMPARE(sheet->message(), QString());
    }

    void tellsWhenNothingIsThere_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("message");
        // The blanks around the title are trimmed before it is quoted in the message.
        QTest::newRow("no such title") << u"  Not In The Playlist  "_s << u"/u/demo/demo-password"_s
                                       << u"Stream not available in your playlist for \"Not In The Playlist\""_s;
        // The avi file is filtered out, so the title counts as having no match at all.
        QTest::newRow("only an avi file") << u"Demo Classic (1999)"_s << u"/u/demo/demo-password"_s
                                          << u"Stream not available in your playlist for \"Demo Classic (1999)\""_s;
        QTest::newRow("wrong password") << u"Demo Voyage (2024)"_s << u"/u/demo/wrong-secret"_s
                                        << u"Failed to load: Failed to load playlist (status 404)"_s;
        // An empty expected message makes the test check just the prefix "Failed to load: ",
        // without fixing the wording of the reason.
        QTest::newRow("not a playlist") << u"Demo Voyage (2024)"_s << u"/test/invalid-utf8.m3u"_s << QString();
    }

    void tellsWhenNothingIsThere()
    {
        QFETCH(QString, title);
        QFETCH(QString, path);
        QFETCH(QString, message);
        const auto sheet = searched(title, portal(path));
        QVERIFY(sheet);
        if (message.isEmpty())
            QVERIFY2(sheet->message().startsWith(u"Failed to load: "_s), qPrintable(sheet->message()));
        else
            QCOMPARE(sheet->message(), message);
        QVERIFY(!sheet->message().contains(u"Exception: "_s));
        QCOMPARE(sheet->rows()->rowCount(), 0);
        QCOMPARE(sheet->countText(), QString());
    }

    // Closed while its download runs: the download stops at once (the portal would never answer
    // "hang.m3u", and the time-outs are long), and nothing of it shows, however it ended.
    void closingCancelsTheDownloadAndDropsItsEnd_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("a portal that never answers") << u"/test/hang.m3u"_s;
        // This download would succeed and find a single match, which plays at once; without the
        // cancelling, a playRequested could follow the close.
        QTest::newRow("the user's playlist") << u"/u/demo/demo-password"_s;
    }

    void closingCancelsTheDownloadAndDropsItsEnd()
    {
        QFETCH(QString, path);
        PlayFromPlaylistSheet sheet(_settings, client(), u"Demo Film One (2023)"_s, portal(path));
        QSignalSpy plays(&sheet, &PlayFromPlaylistSheet::playRequested);
        QSignalSpy results(&sheet, &PlayFromPlaylistSheet::resultChanged);
        QSignalSpy closings(&sheet, &PlayFromPlaylistSheet::closed);
        sheet.open();
        QVERIFY(sheet.loading());
        sheet.close();
        // Closing again must not emit closed() a second time.
        sheet.close();
        QCOMPARE(closings.count(), 1);
        // The loading state may end only after close() has returned, once the event loop runs. The
        // wait is far shorter than the client's time-outs.
        QTRY_VERIFY(!sheet.loading());
        QCOMPARE(plays.count(), 0);
        QCOMPARE(results.count(), 0);
        QCOMPARE(sheet.message(), QString());
    }
};

QTEST_GUILESS_MAIN(TestPlayFromPlaylistSheet)
#include "tst_play_from_playlist_sheet.moc"
