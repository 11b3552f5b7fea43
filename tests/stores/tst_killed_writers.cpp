// The stores after a crash: a writer process saving playlists, watch history, offline records, the
// download queue and favourite channels in turns is killed at random moments, a few hundred times. After every kill
// the preference file loads, and holds the state of the last write the writer finished or of the
// one it was in: never a mix of two, never empty, never set aside as damaged.

#include "store_state.h"
#include "tests/support/killed_writer.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

constexpr int kills = 300;

std::optional<StoreState::State> parseLine(const QByteArray &line)
{
    const QList<QByteArray> fields = line.split(' ');
    if (fields.size() != 5)
        return std::nullopt;
    return StoreState::State{fields.at(0).toLongLong(), fields.at(1).toLongLong(), fields.at(2).toLongLong(),
                             fields.at(3).toLongLong(), fields.at(4).toLongLong()};
}

QString describe(const StoreState::State &state)
{
    return u"(%1, %2, %3, %4, %5)"_s.arg(state.playlists).arg(state.historyMinutes).arg(state.offlineItems)
        .arg(state.queuedDownloads).arg(state.favorites);
}

} // namespace

class TestKilledWriters : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void preferencesSurviveKilledWriters()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"preferences.json"_s);
        QRandomGenerator random(20261215);
        StoreState::State before;
        int interrupted = 0;
        for (int kill = 0; kill < kills; ++kill) {
            const std::optional<QByteArray> line = runAndKill(QStringLiteral(VELMO_STORE_WRITER), {path}, random);
            QVERIFY2(line, "the writer did not run until killed");
            const std::optional<StoreState::State> reported = parseLine(*line);
            QVERIFY2(reported, line->constData());

            PreferenceStore store(path);
            const std::optional<StoreState::State> found = StoreState::read(store);
            QVERIFY2(found, qPrintable(u"kill %1: the store holds no state of the loop (%2)"_s.arg(kill).arg(store.loadWarning())));
            QVERIFY2(*found == *reported || *found == reported->next(),
                     qPrintable(u"kill %1: the writer had written %2, the store holds %3"_s
                                    .arg(kill).arg(describe(*reported), describe(*found))));
            // Nothing written before is lost.
            QVERIFY(found->playlists >= before.playlists && found->offlineItems >= before.offlineItems
                    && found->queuedDownloads >= before.queuedDownloads && found->favorites >= before.favorites);
            interrupted += *found == reported->next() ? 1 : 0;
            before = *found;
        }
        // The temporary files of the writes that were killed do not pile up: the next load
        // removes those of more than a minute ago (made so here).
        for (const QFileInfo &file : QDir(dir.path()).entryInfoList(QDir::Files | QDir::Hidden)) {
            QFile left(file.filePath());
            QVERIFY(left.open(QIODevice::ReadWrite));
            QVERIFY(left.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-120), QFileDevice::FileModificationTime));
        }
        QVERIFY(PreferenceStore(path).loadWarning().isEmpty());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"preferences.json"_s});
        qInfo("%d kills survived; %d fell after a write was complete on disk but before it was reported",
              kills, interrupted);
    }
};

QTEST_GUILESS_MAIN(TestKilledWriters)
#include "tst_killed_writers.moc"
