// The texts and arithmetic of the player's controls.

#include "player_positions.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Checks the pure calculations behind the player's controls: time texts, skip targets, slider
// positions and track names. The functions are called on PlayerPositions itself with plain values,
// so no engine, window or stream is needed. Qt Test runs a slot once per row of the slot with the
// same name plus _data, and QFETCH reads columns by the names given there.
class TestPlayerPositions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void formatsDurations_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << u"00:00"_s;
        // 309 s is 5 min 9 s; rounding to 310 would show 05:10, a second not yet reached.
        QTest::newRow("fraction cut") << 309.99 << u"05:09"_s;
        QTest::newRow("just under an hour") << 3599.0 << u"59:59"_s;
        QTest::newRow("one hour") << 3600.0 << u"01:00:00"_s;
        QTest::newRow("h m s") << 3723.0 << u"01:02:03"_s;
        // Hours neither roll over into days nor stop at two digits.
        QTest::newRow("100 hours") << 360000.0 << u"100:00:00"_s;
    }
    void formatsDurations()
    {
        QFETCH(double, seconds);
        QFETCH(QString, text);
        QCOMPARE(PlayerPositions::formatDuration(seconds), text);
    }

    void remainingNeverGoesNegative()
    {
        QCOMPARE(PlayerPositions::formatRemaining(10.0, 70.0), u"-01:00"_s);
        QCOMPARE(PlayerPositions::formatRemaining(70.0, 70.0), u"-00:00"_s);
        // One second past the end leaves -1 s, which is held at zero; the minus sign is fixed
        // text.
        QCOMPARE(PlayerPositions::formatRemaining(71.0, 70.0), u"-00:00"_s);
    }

    void skipsStayInsideTheFilm_data()
    {
        QTest::addColumn<double>("position");
        QTest::addColumn<double>("duration");
        QTest::addColumn<double>("delta");
        QTest::addColumn<double>("target");
        QTest::newRow("back from 0:04") << 4.0 << 100.0 << -10.0 << 0.0;
        QTest::newRow("forward 5 s before the end") << 95.0 << 100.0 << 10.0 << 100.0;
        QTest::newRow("inside") << 50.0 << 100.0 << 10.0 << 60.0;
        // A duration of 0 means unknown, so there is no upper limit; clamping to it would turn
        // this skip into a jump to the start.
        QTest::newRow("unknown duration") << 50.0 << 0.0 << 10.0 << 60.0;
    }
    void skipsStayInsideTheFilm()
    {
        QFETCH(double, position);
        QFETCH(double, duration);
        QFETCH(double, delta);
        QFETCH(double, target);
        QCOMPARE(PlayerPositions::relativeTarget(position, duration, delta), target);
    }

    void sliderFollowsWholeMilliseconds()
    {
        QCOMPARE(PlayerPositions::sliderValue(5.0, 0.0), 0.0);
        QCOMPARE(PlayerPositions::sliderValue(5.0, 10.0), 0.5);
        QCOMPARE(PlayerPositions::sliderValue(12.0, 10.0), 1.0);
        // Without a duration a slider fraction has no time to point to, so the result is empty
        // rather than 0, which would be a valid target.
        QCOMPARE(PlayerPositions::sliderTarget(0.5, 0.0), std::nullopt);
        // Optionals are compared with ==, without the tolerance QCOMPARE gives plain doubles, so
        // the seconds must match exactly.
        QCOMPARE(PlayerPositions::sliderTarget(0.25, 10.0), std::optional<double>(2.5));
        // 1/3 of 10.0005 s is 3333.5 ms: cut to whole milliseconds.
        QCOMPARE(PlayerPositions::sliderTarget(1.0 / 3.0, 10.0005), std::optional<double>(3.333));
    }

    void labelsTracks()
    {
        QCOMPARE(PlayerPositions::trackLabel(PlaybackTrack::automatic()), u"Track auto"_s);
        QCOMPARE(PlayerPositions::trackLabel(PlaybackTrack::none()), u"Track no"_s);
        const PlaybackTrack both{u"1"_s, u"Commentary"_s, u"eng"_s};
        QCOMPARE(PlayerPositions::trackLabel(both), u"Commentary"_s);
        QCOMPARE(PlayerPositions::trackDetail(both), u"Language: eng"_s);
        // With no title the language becomes the label, and the detail stays empty so that it
        // isn't shown twice.
        const PlaybackTrack language{u"2"_s, std::nullopt, u"deu"_s};
        QCOMPARE(PlayerPositions::trackLabel(language), u"deu"_s);
        QCOMPARE(PlayerPositions::trackDetail(language), QString());
    }
};

QTEST_GUILESS_MAIN(TestPlayerPositions)
#include "tst_player_positions.moc"
