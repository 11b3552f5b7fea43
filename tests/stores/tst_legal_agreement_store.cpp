// The watchlist agreement flag on the real preference file.

#include "preference_store.h"
#include "legal_agreement_store.h"

#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Checks that accepting the watchlist agreement turns any earlier stored state into a lasting yes.
// Each row first puts the preference key into some state through a Setup function, then the test
// compares the answer, accepts twice and reads the file back through a second store. One store and
// one agreement object serve all rows, so init clears the key before each.
const QString acceptedKey = u"watchlist_agreement_accepted"_s;

using Setup = std::function<void(PreferenceStore &)>;

} // namespace

class TestLegalAgreementStore : public QObject
{
    Q_OBJECT

    QTemporaryDir _dataDir;
    // Members are built in the order of declaration: the folder must exist before the store takes
    // its path, and the store before the agreement refers to it.
    PreferenceStore _preferences{_dataDir.filePath(u"preferences.json"_s)};
    LegalAgreementStore _agreement{_preferences};

    PreferenceStore &prefs() { return _preferences; }

private Q_SLOTS:
    void init() { prefs().remove(acceptedKey); }

    void acceptedStaysAcceptedOnDisk_data()
    {
        QTest::addColumn<Setup>("before");
        QTest::addColumn<bool>("acceptedBefore");

        QTest::newRow("fresh installation") << Setup([](PreferenceStore &) {}) << false;
        QTest::newRow("stored false") << Setup([](PreferenceStore &p) { p.setBool(acceptedKey, false); }) << false;
        QTest::newRow("text, not a boolean")
            << Setup([](PreferenceStore &p) { p.setString(acceptedKey, u"true"_s); }) << false;
        QTest::newRow("accepted earlier") << Setup([](PreferenceStore &p) { p.setBool(acceptedKey, true); }) << true;
    }

    void acceptedStaysAcceptedOnDisk()
    {
        QFETCH(Setup, before);
        QFETCH(bool, acceptedBefore);

        // The agreement object outlives the rows, so its answer has to follow what the store holds
        // now.
        before(prefs());
        QCOMPARE(_agreement.hasAcceptedWatchlistAgreement(), acceptedBefore);

        _agreement.acceptWatchlistAgreement();
        QVERIFY(_agreement.hasAcceptedWatchlistAgreement());
        // Accepting again must not toggle the flag.
        _agreement.acceptWatchlistAgreement();
        QVERIFY(_agreement.hasAcceptedWatchlistAgreement());
        // What the next run reads.
        QCOMPARE(PreferenceStore(prefs().filePath()).getBool(acceptedKey), std::optional(true));
    }
};

QTEST_GUILESS_MAIN(TestLegalAgreementStore)
#include "tst_legal_agreement_store.moc"
