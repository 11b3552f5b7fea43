// The video output draws libmpv's frames into a real window (under Xvfb), moves between places in
// the view without losing its render context, and keeps drawing without a usable audio output.

#include "playback_engine.h"
#include "playback_video_output.h"
#include "video_slot.h"
#include "tests/support/demo_portal_process.h"
#include "tools/demo_portal/demo_catalog.h"

#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <clocale>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int startTimeoutMs = 20000;

struct Rgb
{
    int red, green, blue;
};

Rgb colourAt(const QImage &image, double x, double y)
{
    const QColor colour = image.pixelColor(int(x * (image.width() - 1)), int(y * (image.height() - 1)));
    return {colour.red(), colour.green(), colour.blue()};
}

// One stream played beside the others in keepsPlayingWithoutUsableAudioUnderLoad().
struct Stream
{
    QString name;
    bool live = false;
    std::unique_ptr<PlaybackEngine> engine;
    QRect area; // its part of the window
    bool audioTrackChosen = false;
    int loopPoints = 0; // times the live channel's timestamps started again
    double lastPosition = 0.0;
    QImage lastPicture;
    int pictureChanges = 0; // since the audio track was chosen and since the last loop point
    bool reached = false;

    // The film plays on for a few seconds, the live channel past two of its loop points, and
    // the picture changes after that.
    bool farEnough()
    {
        const bool played = live ? loopPoints >= 2 && lastPosition > 1.0 : lastPosition > 4.0;
        reached = reached || (played && pictureChanges >= 3);
        return reached;
    }
};

// Busy processes beside the test for as long as it exists, as a compiling machine has. Each also
// stops by itself once the test's process is gone (a test killed for taking too long).
class CpuLoad
{
public:
    explicit CpuLoad(int processes)
    {
        const QString loop = u"while kill -0 %1 2>/dev/null; do :; done"_s.arg(QCoreApplication::applicationPid());
        for (int i = 0; i < processes; ++i) {
            auto &process = _processes.emplace_back(std::make_unique<QProcess>());
            process->start(u"sh"_s, {u"-c"_s, loop});
        }
    }
    ~CpuLoad()
    {
        for (auto &process : _processes) {
            process->kill();
            process->waitForFinished();
        }
    }

private:
    std::vector<std::unique_ptr<QProcess>> _processes;
};

} // namespace

class TestVideoOutput : public QObject
{
    Q_OBJECT

    DemoPortalProcess _portal;

private Q_SLOTS:
    void initTestCase()
    {
        std::setlocale(LC_NUMERIC, "C");
        QString error;
        QVERIFY2(_portal.start(u"velmo-tst-playback-engine-portal"_s, &error), qPrintable(error));
    }

    // The film's first picture is a set of colour bars: in its upper part, left to right, grey,
    // yellow, cyan, green, magenta, red and blue. Finding them where they belong also shows the
    // picture is not upside down (its lower part holds other colours).
    void drawsTheFilmAndKeepsDrawingAfterMovingToAnotherSlot()
    {
        QQuickWindow window;
        window.resize(640, 360);
        window.setColor(Qt::black);
        auto *first = new VideoSlot(window.contentItem());
        first->setSize({640, 360});
        VideoSlot second(window.contentItem());
        second.setSize({320, 180});

        PlaybackEngine engine({{"ao", "null"}, {"ytdl", "no"}});
        QVERIFY(engine.isValid());
        auto *video = new PlaybackVideoOutput(&engine);
        first->setVideo(video);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY2(QTest::qWaitFor([&] { return engine.hasVideoOutput(); }, startTimeoutMs),
                 "the render context was never made");
        QTRY_COMPARE_WITH_TIMEOUT(engine.readProperty("vo"), u"libmpv"_s, startTimeoutMs);

        // Hardware decoders the machine lacks are tried and given up quietly.
        QSignalSpy errors(&engine, &PlaybackEngine::error);
        engine.open(_portal.httpBase() + u"/media/"_s + DemoCatalog::filmWithTracksMp4());
        QVERIFY(QTest::qWaitFor([&] { return engine.isPlaying() && engine.position() > 0.5; }, startTimeoutMs));
        engine.pause();
        QVERIFY(QTest::qWaitFor([&] { return !engine.isPlaying(); }, startTimeoutMs));
        QTest::qWait(300); // the last frame reaches the window
        QVERIFY2(errors.isEmpty(), qPrintable(errors.value(0).value(0).toString()));

        const auto expectBars = [](const QImage &image) {
            const Rgb yellow = colourAt(image, 3.5 / 14, 0.3);
            const Rgb cyan = colourAt(image, 5.5 / 14, 0.3);
            const Rgb magenta = colourAt(image, 9.5 / 14, 0.3);
            const Rgb blue = colourAt(image, 13.5 / 14, 0.3);
            QVERIFY2(yellow.red > 140 && yellow.green > 140 && yellow.blue < 90, "no yellow bar");
            QVERIFY2(cyan.red < 90 && cyan.green > 140 && cyan.blue > 140, "no cyan bar");
            QVERIFY2(magenta.red > 140 && magenta.green < 90 && magenta.blue > 140, "no magenta bar");
            QVERIFY2(blue.red < 90 && blue.green < 90 && blue.blue > 140, "no blue bar");
        };
        expectBars(window.grabWindow().copy(0, 0, 640, 360));
        if (QTest::currentTestFailed())
            return;

        // The slot goes away before the next one takes the output (one view closes, then the
        // next opens): the same output, with the same render context, goes on drawing there.
        delete first;
        QTest::qWait(100); // the scene graph syncs without the slot
        second.setVideo(video);
        QCOMPARE(video->parentItem(), &second);
        QVERIFY(video->isVisible());
        QCOMPARE(video->size(), QSizeF(320, 180));
        engine.seek(0.2);
        QTest::qWait(500);
        expectBars(window.grabWindow().copy(0, 0, 320, 180));

        // Setting up the video chain again (what a player does when its picture stops) draws new
        // frames without an error.
        engine.play();
        const quint64 framesBefore = video->framesDrawn();
        QTest::failOnWarning(QRegularExpression(u"libmpv .*(failed|refused)"_s));
        engine.reloadVideo();
        QVERIFY(QTest::qWaitFor([&] { return video->framesDrawn() > framesBefore + 5; }, startTimeoutMs));
        QVERIFY2(errors.isEmpty(), qPrintable(errors.value(0).value(0).toString()));
        delete video;
    }

    // Plays the film and the live channel with an audio output that cannot be opened and with one
    // that takes any amount of data at once and never runs dry (ALSA's null device), beside two
    // busy processes: the films together, then the live channel twice together, across two of
    // its loop points (where its timestamps start again). As the player does soon after opening,
    // the first real audio track is chosen: here once the audio output has failed or playback has
    // begun. Each picture has to keep changing and each position to keep advancing.
    void keepsPlayingWithoutUsableAudioUnderLoad()
    {
        const PlaybackEngine::OptionList failing{{"ao", "alsa"}, {"audio-device", "alsa/velmo-no-such-device"}};
        const PlaybackEngine::OptionList neverRunsDry{{"ao", "alsa"}, {"audio-device", "alsa/null"}};
        const QString film = u"/media/"_s + DemoCatalog::filmPlainMp4(); // its picture moves
        const QString live = u"/live/%1.m3u8"_s.arg(DemoCatalog::liveChannelIds().first());
        const struct
        {
            const char *name;
            const QString &path;
            const PlaybackEngine::OptionList &audio;
        } cases[] = {
            {"film, audio output failing", film, failing},
            {"film, audio output never running dry", film, neverRunsDry},
            {"live, audio output failing", live, failing},
            {"live, audio output never running dry", live, neverRunsDry},
        };

        const CpuLoad load(2);
        QQuickWindow window;
        window.resize(640, 360);
        window.setColor(Qt::black);
        std::vector<Stream> streams(std::size(cases));
        for (std::size_t i = 0; i < streams.size(); ++i) {
            Stream &stream = streams[i];
            stream.name = QString::fromLatin1(cases[i].name);
            stream.live = &cases[i].path == &live;
            stream.area = QRect(int(i % 2) * 320, int(i / 2) * 180, 320, 180);
            stream.engine = std::make_unique<PlaybackEngine>(cases[i].audio + PlaybackEngine::OptionList{{"ytdl", "no"}});
            QVERIFY(stream.engine->isValid());
            auto *slot = new VideoSlot(window.contentItem());
            slot->setPosition(stream.area.topLeft());
            slot->setSize(stream.area.size());
            slot->setVideo(new PlaybackVideoOutput(stream.engine.get(), slot));
        }
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QElapsedTimer sinceGrab;
        sinceGrab.start();
        for (const bool liveRound : {false, true}) {
            for (std::size_t i = 0; i < streams.size(); ++i) {
                Stream &stream = streams[i];
                if (stream.live != liveRound)
                    continue;
                PlaybackEngine &engine = *stream.engine;
                QVERIFY2(QTest::qWaitFor([&] { return engine.hasVideoOutput(); }, startTimeoutMs), qPrintable(stream.name));
                const auto chooseAudioTrack = [&stream] {
                    const PlaybackTrackList &tracks = stream.engine->audioTracks();
                    const auto real = std::find_if(tracks.cbegin(), tracks.cend(), [](const PlaybackTrack &track) {
                        return track != PlaybackTrack::automatic() && track != PlaybackTrack::none();
                    });
                    if (stream.audioTrackChosen || real == tracks.cend())
                        return;
                    stream.audioTrackChosen = true;
                    stream.engine->setAudioTrack(*real);
                };
                connect(&engine, &PlaybackEngine::error, this, chooseAudioTrack);
                connect(&engine, &PlaybackEngine::positionChanged, this, [&stream, chooseAudioTrack](double seconds) {
                    if (seconds > 0.2)
                        chooseAudioTrack();
                    // (Right after a loop point the position may step back a little further.)
                    if (stream.live && seconds < stream.lastPosition - 2 * DemoCatalog::liveSegmentSeconds) {
                        ++stream.loopPoints;
                        stream.pictureChanges = 0;
                    }
                    stream.lastPosition = seconds;
                });
                engine.open(_portal.httpBase() + cases[i].path);
            }

            const auto roundPlayed = [&] {
                if (sinceGrab.elapsed() >= 200) { // look at the picture now and then, not at every check
                    sinceGrab.restart();
                    const QImage picture = window.grabWindow();
                    for (Stream &stream : streams) {
                        QImage part = picture.copy(stream.area);
                        if (stream.audioTrackChosen && part != stream.lastPicture)
                            ++stream.pictureChanges;
                        stream.lastPicture = std::move(part);
                    }
                }
                return std::all_of(streams.begin(), streams.end(),
                                   [&](Stream &stream) { return stream.live != liveRound || stream.farEnough(); });
            };
            if (QTest::qWaitFor(roundPlayed, 45000))
                continue;
            QStringList stuck;
            for (Stream &stream : streams) {
                if (stream.live == liveRound && !stream.farEnough())
                    stuck.append(u"%1: at %2 s after %3 loop points, picture changed %4 times since, audio track %5"_s.arg(
                        stream.name, QString::number(stream.lastPosition), QString::number(stream.loopPoints),
                        QString::number(stream.pictureChanges), stream.audioTrackChosen ? u"chosen"_s : u"not chosen"_s));
            }
            QFAIL(qPrintable(stuck.join(u"; "_s)));
        }
    }
};

QTEST_MAIN(TestVideoOutput)
#include "tst_video_output.moc"
