// The watchlist agreement flag on the real preference file.

#include "preference_store.h"
#include "legal_agreement_store.h"

#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

const QString acceptedKey = u"watchlist_agreement_accepted"_s;

using Setup = std::function<void(PreferenceStore &)>;

} // namespace

class TestLegalAgreementStore : public QObject
{
    Q_OBJECT

    QTemporaryDir _dataDir;
    PreferenceStore &prefs() { return PreferenceStore::instance(); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(_dataDir.isValid());
        qputenv("VELMO_DATA_DIR", _dataDir.path().toUtf8());
    }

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

        before(prefs());
        QCOMPARE(LegalAgreementStore::hasAcceptedWatchlistAgreement(), acceptedBefore);

        LegalAgreementStore::acceptWatchlistAgreement();
        QVERIFY(LegalAgreementStore::hasAcceptedWatchlistAgreement());
        LegalAgreementStore::acceptWatchlistAgreement();
        QVERIFY(LegalAgreementStore::hasAcceptedWatchlistAgreement());
        // What the next run reads.
        QCOMPARE(PreferenceStore(prefs().filePath()).getBool(acceptedKey), std::optional(true));
    }
};

QTEST_GUILESS_MAIN(TestLegalAgreementStore)
#include "tst_legal_agreement_store.moc"
