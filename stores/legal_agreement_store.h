#pragma once

// Whether the user accepted the watchlist agreement, under "watchlist_agreement_accepted".
// Once accepted it stays accepted: nothing stores false. A failed write throws StoreError.
namespace LegalAgreementStore {

// False on a fresh installation (and for a value that is not a boolean).
[[nodiscard]] bool hasAcceptedWatchlistAgreement();
void acceptWatchlistAgreement();

} // namespace LegalAgreementStore
