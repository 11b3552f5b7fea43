#pragma once

class PreferenceStore;

// Whether the user accepted the watchlist agreement, under "watchlist_agreement_accepted".
// Once accepted it stays accepted: nothing stores false. A failed write throws StoreError.
class LegalAgreementStore
{
public:
    explicit LegalAgreementStore(PreferenceStore &store);

    // False on a fresh installation (and for a value that is not a boolean).
    [[nodiscard]] bool hasAcceptedWatchlistAgreement() const;
    void acceptWatchlistAgreement();

private:
    PreferenceStore &_store;
};
