// The playback engine over real libmpv, playing media from the demo portal on loopback.

#include "tools/demo_portal/demo_catalog.h"
#include "playback_engine.h"
#include "tests/support/demo_portal_process.h"

#include <QDir>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <clocale>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Upper limits, not delays: the polling checks go on as soon as their condition holds, so only a
// failing test waits this long.
constexpr int startTimeoutMs = 20000;
constexpr int endTimeoutMs = 30000;
constexpr double filmSeconds = 16.0; // every generated film

// Each test calls this for an engine of its own, so no track choice, pause or position carries
// over. The unique_ptr also destroys the engine when a failed check returns from the test early.
std::unique_ptr<PlaybackEngine> makeEngine()
{
    // No audio device and no network helpers on test machines.
    return std::make_unique<PlaybackEngine>(PlaybackEngine::OptionList{{"ao", "null"}, {"ytdl", "no"}});
}

// Reduces a track list to its ids in list order, so that one comparison covers count, order and
// identity.
QStringList ids(const PlaybackTrackList &tracks)
{
    QStringList result;
    for (const PlaybackTrack &track : tracks)
        result.append(track.id);
    return result;
}

} // namespace

// The portal and the non-HTTP server are started once in initTestCase and shared by all tests,
// while engines are made per test. The media tests take their URLs from the portal, so nothing
// here can run before initTestCase has succeeded.
class TestPlaybackEngine : public QObject
{
    Q_OBJECT

    DemoPortalProcess _portal;
    // Empty until initTestCase has started the portal. The _data functions may use it too, since
    // Qt Test runs them after initTestCase.
    QString _httpBase; // "http://127.0.0.1:PORT"
    // Answers every request with a line that is not HTTP, then hangs up.
    QTcpServer _notHttpServer;

    // The path is appended as it stands, so it must come without a leading slash.
    QString media(const QString &path) const { return _httpBase + u"/media/"_s + path; }

    // Opens `url` and waits until it plays with a known duration.
    static bool openAndWaitPlaying(PlaybackEngine &engine, const QString &url)
    {
        engine.open(url);
        // isPlaying() turns true as soon as open() is called, so a duration and a position above
        // zero are needed to show that the film really runs. A timeout gives false instead of
        // failing here: QVERIFY can only return from a void function, so callers wrap this call in
        // their own.
        return QTest::qWaitFor([&] { return engine.isPlaying() && engine.duration() > 0 && engine.position() > 0; },
                               startTimeoutMs);
    }

private Q_SLOTS:
    // When a check fails here, Qt Test skips every test function, so the others need not test for
    // a missing portal or server.
    void initTestCase()
    {
        // libmpv refuses to start under any other numeric locale.
        std::setlocale(LC_NUMERIC, "C");
        QString error;
        QVERIFY2(_portal.start(u"velmo-tst-playback-engine-portal"_s, &error), qPrintable(error));
        _httpBase = _portal.httpBase();

        // No port is given, so the system picks a free one; reportsErrors_data asks for it with
        // serverPort().
        QVERIFY(_notHttpServer.listen(QHostAddress::LocalHost));
        connect(&_notHttpServer, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal may stand for several waiting connections, so they are
            // taken until none is left.
            while (QTcpSocket *socket = _notHttpServer.nextPendingConnection()) {
                // The socket is also the context object, so the connection ends with it and the
                // captured pointer cannot be used after its deletion.
                connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    socket->readAll();
                    socket->write("garbage\r\n\r\n");
                    // Closes only after the pending bytes are written, so the client still gets
                    // the garbage line.
                    socket->disconnectFromHost();
                });
                // The server owns the sockets it hands out and would keep them until its own end;
                // this frees each one when its connection closes.
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    void startsIdle()
    {
        const auto engine = makeEngine();
        QVERIFY(engine->isValid());
        QVERIFY(!engine->isPlaying());
        QVERIFY(!engine->isBuffering());
        QCOMPARE(engine->duration(), 0.0);
        // "auto" and "no" are listed even without a file. The tracks of a file follow them, which
        // is why the other tests find the first real track at index 2.
        QCOMPARE(ids(engine->audioTracks()), (QStringList{u"auto"_s, u"no"_s}));
        QCOMPARE(ids(engine->subtitleTracks()), (QStringList{u"auto"_s, u"no"_s}));
        QCOMPARE(engine->currentAudioTrack(), PlaybackTrack::automatic());
        QCOMPARE(engine->currentSubtitleTrack(), PlaybackTrack::automatic());
        // The creation options reached libmpv.
        QCOMPARE(engine->readProperty("vid"), u"no"_s);
        // With keep-open libmpv keeps a finished file loaded; endsAndReplaysFromStart depends on
        // that.
        QCOMPARE(engine->readProperty("keep-open"), u"yes"_s);
        QCOMPARE(engine->readProperty("network-timeout"), u"5.000000"_s);
        QCOMPARE(engine->readProperty("sub-visibility"), u"no"_s);
        // 150 * 1024 * 1024 bytes, that is 150 MiB.
        QCOMPARE(engine->readProperty("demuxer-max-bytes"), u"157286400"_s);
        const QString lavf = engine->readProperty("demuxer-lavf-o");
        QVERIFY2(lavf.contains(u"allowed_extensions=ALL"_s), qPrintable(lavf));
        QVERIFY2(lavf.contains(u"protocol_whitelist=udp,rtp,tcp,tls,data,file,http,https,crypto"_s), qPrintable(lavf));
    }

    void opensAndPlays()
    {
        const auto engine = makeEngine();
        // The spies must exist before open(), which changes the playing state before it returns; a
        // later spy would miss the first signal.
        QSignalSpy playing(engine.get(), &PlaybackEngine::playingChanged);
        QSignalSpy buffering(engine.get(), &PlaybackEngine::bufferingChanged);
        QSignalSpy position(engine.get(), &PlaybackEngine::positionChanged);
        engine->open(media(DemoCatalog::filmPlainMp4()));
        // No event loop has run since open(), so this holds only if the engine sets the state
        // itself without waiting for a report from libmpv.
        QVERIFY(engine->isPlaying());
        QTRY_VERIFY_WITH_TIMEOUT(engine->duration() > 0, startTimeoutMs);
        QVERIFY2(qAbs(engine->duration() - filmSeconds) < 0.5, qPrintable(QString::number(engine->duration())));
        QTRY_VERIFY_WITH_TIMEOUT(engine->position() > 1.0, startTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(!engine->isBuffering(), startTimeoutMs);
        QVERIFY(engine->isPlaying());
        QCOMPARE(playing.first().first().toBool(), true);
        // Loading the file counted as buffering, and it ended.
        QVERIFY(buffering.size() >= 2);
        QCOMPARE(buffering.first().first().toBool(), true);
        // Every signal reports a change: no value twice in a row.
        for (const QSignalSpy *spy : {&playing, &buffering, &position}) {
            // Compares each report with the one before it, so it starts at 1; a spy with fewer
            // than two signals passes.
            for (qsizetype i = 1; i < spy->size(); ++i)
                QVERIFY(spy->at(i).first() != spy->at(i - 1).first());
        }
    }

    void pausesWithoutBufferingAndResumes()
    {
        const auto engine = makeEngine();
        QVERIFY(openAndWaitPlaying(*engine, media(DemoCatalog::filmPlainMp4())));
        QTRY_VERIFY_WITH_TIMEOUT(!engine->isBuffering(), startTimeoutMs);
        // Created only after loading has finished, so that the buffering reports of the load are
        // not counted against the pause.
        QSignalSpy buffering(engine.get(), &PlaybackEngine::bufferingChanged);

        engine->pause();
        QTRY_VERIFY_WITH_TIMEOUT(!engine->isPlaying(), startTimeoutMs);
        // libmpv goes idle because we paused it: that is not buffering.
        QTRY_COMPARE_WITH_TIMEOUT(engine->readProperty("core-idle"), u"yes"_s, startTimeoutMs);
        QTest::qWait(300); // let the idle report arrive
        QVERIFY(!engine->isBuffering());
        QVERIFY2(buffering.isEmpty(), "a pause of our own was reported as buffering");

        // Taken once the pause has taken effect, so a position 0.5 s beyond it can only come from
        // resumed playback.
        const double pausedAt = engine->position();
        engine->play();
        QVERIFY(engine->isPlaying());
        QTRY_VERIFY_WITH_TIMEOUT(engine->position() > pausedAt + 0.5, startTimeoutMs);
        QCOMPARE(engine->readProperty("pause"), u"no"_s);
    }

    void seeks_data()
    {
        QTest::addColumn<double>("target");
        QTest::newRow("forward") << 9.5;
        QTest::newRow("fractional") << 4.2345;
        QTest::newRow("start") << 0.0;
    }

    void seeks()
    {
        QFETCH(double, target);
        const auto engine = makeEngine();
        QVERIFY(openAndWaitPlaying(*engine, media(DemoCatalog::filmPlainMp4())));
        QTRY_VERIFY_WITH_TIMEOUT(engine->position() > 1.5, startTimeoutMs); // away from every target
        // Target 0 accepts positions up to 1.5, which the wait above has only just passed. Going
        // on to 2.5 leaves a clear second between the old position and the accepted range.
        if (target == 0.0)
            QTRY_VERIFY_WITH_TIMEOUT(engine->position() > 2.5, startTimeoutMs);
        engine->seek(target);
        // The film plays on while this polls, so the range reaches further up than down: for
        // target 9.5 it accepts 9.45 up to, but not including, 11.0.
        QTRY_VERIFY_WITH_TIMEOUT(engine->position() >= target - 0.05 && engine->position() < target + 1.5,
                                 startTimeoutMs);
        QVERIFY(engine->isPlaying());
    }

    void listsAndSelectsTracks_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("mp4") << DemoCatalog::filmWithTracksMp4();
        QTest::newRow("mkv") << DemoCatalog::filmWithTracksMkv();
    }

    void listsAndSelectsTracks()
    {
        QFETCH(QString, path);
        const auto engine = makeEngine();
        QSignalSpy tracks(engine.get(), &PlaybackEngine::tracksChanged);
        engine->open(media(path));
        // Four entries are "auto", "no" and the two audio tracks of the file, so reaching this
        // size means that the track list has arrived.
        QTRY_COMPARE_WITH_TIMEOUT(engine->audioTracks().size(), 4, startTimeoutMs);
        QCOMPARE(ids(engine->audioTracks()), (QStringList{u"auto"_s, u"no"_s, u"1"_s, u"2"_s}));
        QCOMPARE(engine->audioTracks().at(2).language, u"eng"_s);
        QCOMPARE(engine->audioTracks().at(3).language, u"deu"_s);
        QCOMPARE(engine->audioTracks().at(0), PlaybackTrack::automatic());
        QCOMPARE(engine->audioTracks().at(1), PlaybackTrack::none());
        QCOMPARE(ids(engine->subtitleTracks()), (QStringList{u"auto"_s, u"no"_s, u"1"_s}));
        QCOMPARE(engine->subtitleTracks().at(2).language, u"eng"_s);
        QVERIFY(tracks.size() >= 1);

        QSignalSpy track(engine.get(), &PlaybackEngine::trackChanged);
        const PlaybackTrack german = engine->audioTracks().at(3);
        engine->setAudioTrack(german);
        // Checked without waiting: the signal and the current track must change inside
        // setAudioTrack(). Only libmpv's own "aid" may follow later, so that one is polled.
        QCOMPARE(track.size(), 1);
        QCOMPARE(engine->currentAudioTrack(), german);
        QCOMPARE(engine->currentSubtitleTrack(), PlaybackTrack::automatic());
        // "2" is the track's id, not its place in the list, which is 3.
        QTRY_COMPARE_WITH_TIMEOUT(engine->readProperty("aid"), u"2"_s, startTimeoutMs);
        engine->setAudioTrack(german); // unchanged: no signal
        QCOMPARE(track.size(), 1);

        const PlaybackTrack noSubtitles = engine->subtitleTracks().at(1);
        engine->setSubtitleTrack(noSubtitles);
        // One signal serves both kinds of track, so the subtitle choice raises the same count from
        // 1 to 2.
        QCOMPARE(track.size(), 2);
        QCOMPARE(engine->currentAudioTrack(), german);
        QCOMPARE(engine->currentSubtitleTrack(), noSubtitles);
        QTRY_COMPARE_WITH_TIMEOUT(engine->readProperty("sid"), u"no"_s, startTimeoutMs);
    }

    void endsAndReplaysFromStart()
    {
        const auto engine = makeEngine();
        engine->open(media(DemoCatalog::filmWithTracksMp4()));
        QTRY_COMPARE_WITH_TIMEOUT(engine->audioTracks().size(), 4, startTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(engine->duration() > 0, startTimeoutMs);
        // A choice other than automatic, so that the return to automatic at the end of the file
        // can be seen.
        engine->setAudioTrack(engine->audioTracks().at(3));
        // Skips to about 15 s of the 16 s film, so the test need not play all of it.
        engine->seek(engine->duration() - 1.0);

        QTRY_VERIFY_WITH_TIMEOUT(!engine->isPlaying(), endTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(engine->readProperty("eof-reached"), u"yes"_s, endTimeoutMs);
        QTest::qWait(300); // let the end-of-file reports arrive
        QVERIFY(!engine->isPlaying());
        QVERIFY(!engine->isBuffering());
        QCOMPARE(engine->currentAudioTrack(), PlaybackTrack::automatic());
        QCOMPARE(engine->currentSubtitleTrack(), PlaybackTrack::automatic());
        // The position stays near the end, above roughly 14.5 s, and is not set back to zero until
        // play() is called.
        QVERIFY(engine->position() > engine->duration() - 1.5);
        QCOMPARE(engine->audioTracks().size(), 4); // the file stays loaded

        engine->play();
        QVERIFY(engine->isPlaying());
        // Below 3.0 shows the jump back from the end; the next wait, above 1.0, shows that the
        // film then runs on from there.
        QTRY_VERIFY_WITH_TIMEOUT(engine->position() < 3.0, startTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(engine->position() > 1.0 && engine->position() < 8.0, startTimeoutMs);
        QVERIFY(engine->isPlaying());
        QCOMPARE(engine->readProperty("eof-reached"), u"no"_s);
    }

    void reportsErrors_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QStringList>("expected");
        // Listens only to learn a free port and closes again, so that a connection to that port is
        // refused.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 closedPort = probe.serverPort();
        probe.close();
        const QString refused = u"http://127.0.0.1:%1/media/film.mp4"_s.arg(closedPort);
        // The ffmpeg "tcp:" line is reported, other ffmpeg lines (the HTTP status) are not.
        QTest::newRow("closed port")
            << refused
            << QStringList{u"tcp: Connection to tcp://127.0.0.1:%1 failed: Connection refused"_s.arg(closedPort),
                           u"Failed to open %1."_s.arg(refused)};
        const QString notFound = _httpBase + u"/test/status/404"_s;
        QTest::newRow("not found") << notFound << QStringList{u"Failed to open %1."_s.arg(notFound)};
        // ffmpeg's own complaint ("http: Stream ends prematurely ...") is an error, but not reported.
        QTest::newRow("not an HTTP answer")
            << u"http://127.0.0.1:%1/media/film.mp4"_s.arg(_notHttpServer.serverPort())
            << QStringList{u"Failed to recognize file format."_s};
        const QString missing = QDir::temp().filePath(u"velmo-no-such-film.mp4"_s);
        QTest::newRow("missing local file")
            << missing
            << QStringList{u"Cannot open file '%1': No such file or directory"_s.arg(missing),
                           u"Failed to open %1."_s.arg(missing)};
    }

    void reportsErrors()
    {
        QFETCH(QString, url);
        QFETCH(QStringList, expected);
        const auto engine = makeEngine();
        QSignalSpy errors(engine.get(), &PlaybackEngine::error);
        engine->open(url);
        // Waits for the expected number of errors, then a little longer so that a surplus one
        // would show up. The final comparison covers texts and order.
        QTRY_COMPARE_WITH_TIMEOUT(errors.size(), expected.size(), startTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(!engine->isBuffering(), startTimeoutMs);
        QTest::qWait(200); // nothing more arrives
        QStringList texts;
        for (const QList<QVariant> &error : errors)
            texts.append(error.first().toString());
        QCOMPARE(texts, expected);
        // A file that failed to open must leave no duration behind.
        QCOMPARE(engine->duration(), 0.0);
    }

    void playsLiveChannel()
    {
        const auto engine = makeEngine();
        // The demo loop's timestamps start over at every loop: count the playback time that
        // passes (small forward steps) rather than comparing positions.
        double played = 0.0;
        double last = 0.0;
        // Positions 5.0, 5.2, 0.1, 0.4 add 0.2, nothing, then 0.3: the jump back at the loop is
        // skipped and counting goes on from the new position.
        const auto countProgress = [&](double seconds) {
            if (seconds > last && seconds - last < 1.0)
                played += seconds - last;
            // Updated for skipped steps too; otherwise nothing would count after a loop until the
            // old position was passed again.
            last = seconds;
        };
        connect(engine.get(), &PlaybackEngine::positionChanged, this, countProgress);
        engine->open(_httpBase + u"/live/%1.m3u8"_s.arg(DemoCatalog::liveChannelIds().first()));
        // Beyond the segments of the first playlist: the sliding playlist is followed.
        const double beyondFirstPlaylist = (DemoCatalog::liveWindowSegments + 1) * DemoCatalog::liveSegmentSeconds;
        // The limit is one segment more than the playlist window holds, so it cannot be reached
        // without loading the playlist again.
        QTRY_VERIFY_WITH_TIMEOUT(played > beyondFirstPlaylist, endTimeoutMs);
        QVERIFY(engine->isPlaying());
        QVERIFY(!engine->isBuffering());
        QCOMPARE(ids(engine->audioTracks()), (QStringList{u"auto"_s, u"no"_s, u"1"_s}));
    }

    void opensWhereAsked()
    {
        const auto engine = makeEngine();
        engine->open(media(DemoCatalog::filmPlainMp4()), 9.0);
        QVERIFY(QTest::qWaitFor([&] { return engine->isPlaying() && engine->position() > 9.0; }, startTimeoutMs));
        QVERIFY(engine->position() < 13.0);
    }

    void stopReturnsToDefaults()
    {
        const auto engine = makeEngine();
        engine->open(media(DemoCatalog::filmWithTracksMkv()));
        QTRY_COMPARE_WITH_TIMEOUT(engine->audioTracks().size(), 4, startTimeoutMs);
        // Playback and the track choice below move the engine away from its defaults first, so the
        // checks after stop() see a real reset.
        QTRY_VERIFY_WITH_TIMEOUT(engine->position() > 0.5, startTimeoutMs);
        engine->setAudioTrack(engine->audioTracks().at(3));

        engine->stop();
        // These checks run straight after stop() with no event loop between, so the engine must
        // reset its own state at once; libmpv becomes idle later and is polled below.
        QVERIFY(!engine->isPlaying());
        QVERIFY(!engine->isBuffering());
        QCOMPARE(ids(engine->audioTracks()), (QStringList{u"auto"_s, u"no"_s}));
        QCOMPARE(ids(engine->subtitleTracks()), (QStringList{u"auto"_s, u"no"_s}));
        QCOMPARE(engine->currentAudioTrack(), PlaybackTrack::automatic());
        QCOMPARE(engine->duration(), 0.0);
        QCOMPARE(engine->position(), 0.0);
        QTRY_COMPARE_WITH_TIMEOUT(engine->readProperty("idle-active"), u"yes"_s, startTimeoutMs);
        QTest::qWait(300); // late reports of the stopped file must not bring anything back
        QVERIFY(!engine->isPlaying());
        QVERIFY(!engine->isBuffering());
        QCOMPARE(engine->duration(), 0.0);
        QCOMPARE(engine->audioTracks().size(), 2);

        // The engine plays again after a stop.
        QVERIFY(openAndWaitPlaying(*engine, media(DemoCatalog::filmPlainMp4())));
    }

    void destroysWhilePlaying_data()
    {
        QTest::addColumn<bool>("waitForPlayback");
        // Without the wait the engine is destroyed while libmpv may still be opening the file; the
        // other row destroys it in mid-playback.
        QTest::newRow("right after open") << false;
        QTest::newRow("while playing") << true;
    }

    void destroysWhilePlaying()
    {
        QFETCH(bool, waitForPlayback);
        auto engine = makeEngine();
        engine->open(media(DemoCatalog::filmWithTracksMp4()));
        if (waitForPlayback)
            QTRY_VERIFY_WITH_TIMEOUT(engine->position() > 0.5, startTimeoutMs);
        // Destroyed here and not at the end of the scope, so that the event loop below runs with
        // the engine already gone.
        engine.reset();
        QTest::qWait(200); // any drain queued for the destroyed engine would run now

        // The process still plays media afterwards.
        const auto next = makeEngine();
        QVERIFY(openAndWaitPlaying(*next, media(DemoCatalog::filmPlainMp4())));
    }
};

// Runs the tests with a QCoreApplication and no GUI; its event loop is what the waits above need
// to receive the engine's reports.
QTEST_GUILESS_MAIN(TestPlaybackEngine)
#include "tst_playback_engine.moc"
