// The stall watchdog: when it re-opens a live stream, how often, and when it gives up, driven by
// a clock the test moves.

#include "live_stream_watchdog.h"
#include "tests/support/fake_player_clock.h"

#include <QStringList>
#include <QTest>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

// A player whose re-open makes it buffer again at once, as a stream that stays stalled does.
struct StalledPlayer
{
    FakePlayerClock clock;
    QList<std::chrono::seconds> reopenTimes;
    int resumes = 0;
    int warnings = 0;
    QStringList log;
    bool reopenCuresStall = false;
    std::unique_ptr<LiveStreamWatchdog> watchdog;

    explicit StalledPlayer(bool live)
    {
        watchdog = std::make_unique<LiveStreamWatchdog>(
            clock, live,
            LiveStreamWatchdog::Actions{
                [this] {
                    reopenTimes.append(std::chrono::duration_cast<std::chrono::seconds>(clock.now().time_since_epoch()));
                    // Re-opening stops the player (not buffering) and starts loading (buffering).
                    watchdog->handleBuffering(false);
                    if (!reopenCuresStall)
                        watchdog->handleBuffering(true);
                },
                [this] { ++resumes; }, [this] { ++warnings; }, [this](const QString &line) { log.append(line); }});
    }
};

} // namespace

class TestLiveStreamWatchdog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void neverCuredStallReopensFiveTimesThenWarnsOnEveryCheck()
    {
        StalledPlayer player(true);
        player.watchdog->handleBuffering(true);
        player.clock.advance(1000s);
        // Each check comes 15, 30, 45, 45, 45 s after the stall or re-open before it began.
        QCOMPARE(player.reopenTimes, (QList<std::chrono::seconds>{15s, 45s, 90s, 135s, 180s}));
        QCOMPARE(player.watchdog->recoveryAttempts(), 5);
        // The sixth check (45 s after the fifth re-open) tells the user instead; the stall goes
        // on without a new buffering report, so nothing more is scheduled.
        QCOMPARE(player.warnings, 1);
        QVERIFY(player.log.contains(u"Max recovery attempts reached. Showing error to user."_s));
        QVERIFY(player.log.contains(u"Buffering detected. scheduling recovery attempt #6 in 45s"_s));
        QVERIFY(player.log.contains(u"Attempting recovery #5 (force=false)"_s));

        // Every later stall is only reported, until 30 s of playback reset the count.
        player.watchdog->handleBuffering(false);
        player.clock.advance(10s);
        player.watchdog->handleBuffering(true);
        player.clock.advance(45s);
        QCOMPARE(player.warnings, 2);
        QCOMPARE(player.reopenTimes.size(), 5);
        player.watchdog->handleBuffering(false);
        player.clock.advance(30s);
        QCOMPARE(player.watchdog->recoveryAttempts(), 0);
        QVERIFY(player.log.contains(u"Stable playback for 30s - resetting recovery attempts"_s));
        player.watchdog->handleBuffering(true);
        player.clock.advance(15s);
        QCOMPARE(player.reopenTimes.size(), 6);
    }

    void stallThatEndsBeforeTheCheckReopensNothing()
    {
        StalledPlayer player(true);
        player.watchdog->handleBuffering(true);
        player.clock.advance(14s);
        player.watchdog->handleBuffering(false);
        player.clock.advance(100s);
        QVERIFY(player.reopenTimes.isEmpty());
    }

    void cooldownKeepsReopensEightSecondsApart()
    {
        StalledPlayer player(true);
        player.reopenCuresStall = true;
        player.watchdog->handleBuffering(true);
        player.clock.advance(15s); // re-open #1 at 15 s, playing again
        QCOMPARE(player.reopenTimes.size(), 1);
        // A stall right after: its check (30 s later) is well past the cooldown.
        player.watchdog->handleBuffering(true);
        player.clock.advance(30s);
        QCOMPARE(player.reopenTimes.size(), 2);
        QCOMPARE(player.watchdog->recoveryAttempts(), 2);
    }

    void onDemandStreamsNeverReopen()
    {
        StalledPlayer player(false);
        player.watchdog->handleBuffering(true);
        player.clock.advance(1000s);
        QVERIFY(player.reopenTimes.isEmpty());
        QCOMPARE(player.resumes, 0);
        QVERIFY(player.watchdog->isBuffering());
    }

    void cancelStopsPendingChecks()
    {
        StalledPlayer player(true);
        player.watchdog->handleBuffering(true);
        player.watchdog->cancel();
        player.clock.advance(100s);
        QVERIFY(player.reopenTimes.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestLiveStreamWatchdog)
#include "tst_live_stream_watchdog.moc"
