// A task nobody awaits: whatever it throws, after however long, reaches its failure handler with a
// message for the user, never once its screen is gone, and a task that ends well reaches nothing.

#include "detached_task.h"
#include "store_error.h"

#include <QCoroTimer>
#include <QTest>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

enum class Ending { Success, StoreFailure, StdFailure, OtherFailure };

QCoro::Task<void> endAfterAWhile(Ending ending)
{
    co_await QCoro::sleepFor(5ms);
    switch (ending) {
    case Ending::Success:
        co_return;
    case Ending::StoreFailure:
        throw StoreError(u"Disk full"_s);
    case Ending::StdFailure:
        throw std::runtime_error("boom");
    case Ending::OtherFailure:
        throw 42;
    }
}

} // namespace

class TestDetachedTask : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyFailureReachesTheHandler_data()
    {
        QTest::addColumn<Ending>("ending");
        QTest::addColumn<QString>("message");
        QTest::newRow("store error keeps its message") << Ending::StoreFailure << u"Disk full"_s;
        QTest::newRow("other exception") << Ending::StdFailure << u"Something went wrong: boom"_s;
        QTest::newRow("not an exception") << Ending::OtherFailure << u"Something went wrong."_s;
    }

    void everyFailureReachesTheHandler()
    {
        QFETCH(Ending, ending);
        QFETCH(QString, message);
        QObject screen;
        std::optional<QString> told;
        startDetached(&screen, endAfterAWhile(ending), [&](const QString &text) { told = text; });
        QVERIFY(!told); // it has not ended yet
        QTRY_COMPARE(told, std::optional(message));
    }

    void nothingReachesAScreenThatIsGoneOrATaskThatEndedWell()
    {
        int calls = 0;
        auto screen = std::make_unique<QObject>();
        startDetached(screen.get(), endAfterAWhile(Ending::StdFailure), [&](const QString &) { ++calls; });
        screen.reset();
        QObject alive;
        bool ended = false;
        startDetached(&alive, endAfterAWhile(Ending::Success), [&](const QString &) { ++calls; });
        startDetached(&alive, endAfterAWhile(Ending::StoreFailure), [&](const QString &) { ended = true; });
        QTRY_VERIFY(ended); // started last, it ends after the other two
        QCOMPARE(calls, 0);
    }
};

QTEST_GUILESS_MAIN(TestDetachedTask)
#include "tst_detached_task.moc"
