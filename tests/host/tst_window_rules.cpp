// The Windows host's decisions that need no Windows: the window's place and size on a monitor of
// a given DPI, the title bar's mode from the registry's value, and when the one window class is
// registered and unregistered while windows come and go.

#include "window_class_lifetime.h"
#include "window_rules.h"

#include <QTest>

#include <array>
#include <initializer_list>

using WindowRules::Rect;
using WindowRules::TitleBar;

// The data tables below store these types in columns and fetch them back, which needs them known
// to Qt's meta-type system.
Q_DECLARE_METATYPE(Rect)
Q_DECLARE_METATYPE(TitleBar)
Q_DECLARE_METATYPE(std::optional<std::uint32_t>)

namespace {

// Gives the failure message its text, such as "12,12 1600x900" for a rectangle at 12,12.
QByteArray describe(const Rect &rect)
{
    return QByteArray::number(rect.x) + ',' + QByteArray::number(rect.y) + ' ' + QByteArray::number(rect.width)
        + 'x' + QByteArray::number(rect.height);
}

// One report to the class's bookkeeping and what must hold after it.
struct Step
{
    enum Report { Opening, Registered, Closed } report;
    // An index into _windows, so 0 or 1.
    int window;
    // Ignored for Registered, which returns nothing to compare.
    bool answer; // what windowOpening or windowClosed returns
    std::size_t liveWindows;
    bool classRegistered;
};

} // namespace

class TestWindowRules : public QObject
{
    Q_OBJECT

    std::array<int, 2> _windows{};

    // Starts each sequence with fresh bookkeeping and checks the state after each step, not just
    // at the end. A failed check leaves play() only, so a caller should have nothing after it that
    // relies on success.
    void play(std::initializer_list<Step> steps)
    {
        WindowClassLifetime lifetime;
        int index = 0;
        for (const Step &step : steps) {
            // Only the address matters: it serves as the window's identity, and the integer behind
            // it is never read here.
            const void *window = &_windows.at(step.window);
            // Steps are numbered from 0 in failure messages, in the order of the list.
            const QByteArray where = "step " + QByteArray::number(index++);
            switch (step.report) {
            case Step::Opening:
                QVERIFY2(lifetime.windowOpening(window) == step.answer, where.constData());
                break;
            case Step::Registered:
                lifetime.classRegistered();
                break;
            case Step::Closed:
                QVERIFY2(lifetime.windowClosed(window) == step.answer, where.constData());
                break;
            }
            QVERIFY2(lifetime.liveWindows() == step.liveWindows, where.constData());
            QVERIFY2(lifetime.isClassRegistered() == step.classRegistered, where.constData());
        }
    }

private Q_SLOTS:
    void scalesLogicalPixelsByTheMonitorsDpi_data()
    {
        QTest::addColumn<Rect>("logical");
        QTest::addColumn<unsigned>("dpi");
        QTest::addColumn<Rect>("physical");

        const Rect window{10, 10, 1280, 720};
        QTest::newRow("96 DPI, 100 %") << window << 96u << window;
        // The factor is 120 / 96 = 1.25: 10 becomes 12.5 and is cut to 12, while 1280 and 720 come
        // out whole as 1600 and 900.
        QTest::newRow("120 DPI: 12.5 is truncated") << window << 120u << Rect{12, 12, 1600, 900};
        QTest::newRow("144 DPI") << window << 144u << Rect{15, 15, 1920, 1080};
        // At a factor of 1.75 rounding would give 18 for the position; truncation gives 17.
        QTest::newRow("168 DPI: 17.5 is truncated") << window << 168u << Rect{17, 17, 2240, 1260};
        QTest::newRow("192 DPI") << window << 192u << Rect{20, 20, 2560, 1440};
        // 240 * (98 / 96.0) comes out as 244.99999999999997 in floating point.
        QTest::newRow("98 DPI, exact product") << Rect{10, 10, 240, 480} << 98u << Rect{10, 10, 245, 490};
        // -12.5 becomes -12, so truncation goes towards zero. Rounding down would give -13.
        QTest::newRow("monitor left of the main one") << Rect{-10, 10, 1280, 720} << 120u << Rect{-12, 12, 1600, 900};
    }

    void scalesLogicalPixelsByTheMonitorsDpi()
    {
        QFETCH(Rect, logical);
        QFETCH(unsigned, dpi);
        QFETCH(Rect, physical);
        const Rect scaled = WindowRules::scaledToDpi(logical, dpi);
        QVERIFY2(scaled == physical, describe(scaled).constData());
    }

    void titleBarFollowsTheAppColourMode_data()
    {
        QTest::addColumn<std::optional<std::uint32_t>>("appsUseLightTheme");
        QTest::addColumn<TitleBar>("titleBar");

        // A missing value is not the same as 0: it leaves the title bar as it is, while 0 makes it
        // dark.
        QTest::newRow("no value: system default") << std::optional<std::uint32_t>() << TitleBar::Unchanged;
        QTest::newRow("0: dark") << std::optional<std::uint32_t>(0) << TitleBar::Dark;
        QTest::newRow("1: light") << std::optional<std::uint32_t>(1) << TitleBar::Light;
        // Values other than 1 count as light too, so the test is for nonzero and not for equality
        // with 1.
        QTest::newRow("2: light") << std::optional<std::uint32_t>(2) << TitleBar::Light;
        QTest::newRow("all bits: light") << std::optional<std::uint32_t>(0xffffffffu) << TitleBar::Light;
    }

    void titleBarFollowsTheAppColourMode()
    {
        QFETCH(std::optional<std::uint32_t>, appsUseLightTheme);
        QFETCH(TitleBar, titleBar);
        QCOMPARE(WindowRules::titleBarFor(appsUseLightTheme), titleBar);
    }

    // Each window reports its end more than once (its destroy message, destroy(), its destructor).
    void classIsRegisteredOnceAndUnregisteredWithTheLastWindow()
    {
        // The first opening answers true, meaning the class must be registered; the second answers
        // false because it already is. Window 0's repeated closings leave the count at 1, since
        // counting them again would unregister the class under window 1. Window 1's first closing
        // answers true and clears the registered flag in the same call.
        play({
            {Step::Opening, 0, true, 1, false},
            {Step::Registered, 0, false, 1, true},
            {Step::Opening, 1, false, 2, true},
            {Step::Closed, 0, false, 1, true},
            {Step::Closed, 0, false, 1, true},
            {Step::Closed, 0, false, 1, true},
            {Step::Closed, 1, true, 0, false},
            {Step::Closed, 1, false, 0, false},
            {Step::Closed, 0, false, 0, false},
            // A window made again after the last one went needs the class again.
            {Step::Opening, 1, true, 1, false},
            {Step::Registered, 1, false, 1, true},
            {Step::Closed, 1, true, 0, false},
        });
    }

    void failedRegistrationLeavesNothingToUnregister()
    {
        // No Registered step follows the first opening, so closing answers false although the last
        // window went. The next opening answers true again, so registration is tried anew.
        play({
            {Step::Opening, 0, true, 1, false},
            {Step::Closed, 0, false, 0, false},
            {Step::Opening, 0, true, 1, false},
        });
    }
};

QTEST_GUILESS_MAIN(TestWindowRules)
#include "tst_window_rules.moc"
