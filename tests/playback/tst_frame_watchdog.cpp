// The watch on a player's picture: a picture that stops while the video plays with data in the
// cache gets its video output reinitialised after 5 s, then its stream re-opened after 5 s more;
// anything that is not such a stop starts the count again.

#include "frame_watchdog.h"
#include "tests/support/fake_player_clock.h"

#include <QTest>

using namespace std::chrono_literals;

Q_DECLARE_METATYPE(FrameWatchdog::Reading)

class TestFrameWatchdog : public QObject
{
    Q_OBJECT

    FakePlayerClock _clock;
    FrameWatchdog::Reading _reading;
    int _reinitialised = 0;
    int _reopened = 0;
    QStringList _log;

    std::unique_ptr<FrameWatchdog> makeWatchdog()
    {
        return std::make_unique<FrameWatchdog>(
            _clock, FrameWatchdog::Actions{[this] { return _reading; }, [this] { ++_reinitialised; },
                                           [this] { ++_reopened; }, [this](const QString &line) { _log << line; }});
    }

private Q_SLOTS:
    void init()
    {
        _reading = {true, false, true, 12.0, 100};
        _reinitialised = _reopened = 0;
        _log.clear();
    }

    void aStoppedPictureIsSetUpAgainThenReopened()
    {
        const auto watchdog = makeWatchdog();
        _clock.advance(5s);
        QCOMPARE(_reinitialised, 0);
        _clock.advance(1s);
        QCOMPARE(_reinitialised, 1);
        QCOMPARE(_reopened, 0);
        _clock.advance(5s);
        QCOMPARE(_reopened, 1);
        QCOMPARE(_log.size(), 2);
        QVERIFY(_log.at(0).contains(u"reinitialising the video output"));
        QVERIFY(_log.at(1).contains(u"re-opening the stream"));
        // Still nothing: the output is set up again first, as before.
        _clock.advance(5s);
        QCOMPARE(_reinitialised, 2);
    }

    void newFramesAfterReinitialisingEndTheStop()
    {
        const auto watchdog = makeWatchdog();
        _clock.advance(6s);
        QCOMPARE(_reinitialised, 1);
        _reading.framesDrawn += 3;
        _clock.advance(1s);
        _clock.advance(5s);
        // A new stop starts with the output again, never with a re-open.
        QCOMPARE(_reinitialised, 2);
        QCOMPARE(_reopened, 0);
    }

    void nothingHappensWhileThePictureNeedNotMove_data()
    {
        QTest::addColumn<FrameWatchdog::Reading>("reading");
        QTest::newRow("paused") << FrameWatchdog::Reading{false, false, true, 12.0, 100};
        QTest::newRow("buffering") << FrameWatchdog::Reading{true, true, true, 12.0, 100};
        QTest::newRow("no video") << FrameWatchdog::Reading{true, false, false, 12.0, 100};
        QTest::newRow("empty cache") << FrameWatchdog::Reading{true, false, true, 0.0, 100};
    }
    void nothingHappensWhileThePictureNeedNotMove()
    {
        QFETCH(FrameWatchdog::Reading, reading);
        _reading = reading;
        const auto watchdog = makeWatchdog();
        _clock.advance(60s);
        QCOMPARE(_reinitialised + _reopened, 0);

        // Only the time spent playing counts.
        _reading = {true, false, true, 12.0, 100};
        _clock.advance(4s);
        QCOMPARE(_reinitialised, 0);
    }

    void aMovingPictureIsLeftAlone()
    {
        const auto watchdog = makeWatchdog();
        for (int second = 0; second < 30; ++second) {
            _reading.framesDrawn += 25;
            _clock.advance(1s);
        }
        QCOMPARE(_reinitialised + _reopened, 0);
    }
};

QTEST_GUILESS_MAIN(TestFrameWatchdog)
#include "tst_frame_watchdog.moc"
