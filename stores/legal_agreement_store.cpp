#include "legal_agreement_store.h"

#include "preference_store.h"

using namespace Qt::StringLiterals;

namespace {

const QString acceptedKey = u"watchlist_agreement_accepted"_s;

} // namespace

bool LegalAgreementStore::hasAcceptedWatchlistAgreement()
{
    return PreferenceStore::instance().getBool(acceptedKey).value_or(false);
}

void LegalAgreementStore::acceptWatchlistAgreement()
{
    PreferenceStore::instance().setBool(acceptedKey, true);
}
