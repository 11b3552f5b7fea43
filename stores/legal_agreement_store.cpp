/*
 * Reads and writes one boolean through the given PreferenceStore and keeps no copy, so each query
 * goes to the store, which must outlive this object.
 */
#include "legal_agreement_store.h"

#include "preference_store.h"

using namespace Qt::StringLiterals;

namespace {

const QString acceptedKey = u"watchlist_agreement_accepted"_s;

} // namespace

LegalAgreementStore::LegalAgreementStore(PreferenceStore &store)
    : _store(store)
{
}

bool LegalAgreementStore::hasAcceptedWatchlistAgreement() const
{
    return _store.getBool(acceptedKey).value_or(false);
}

void LegalAgreementStore::acceptWatchlistAgreement()
{
    _store.setBool(acceptedKey, true);
}
