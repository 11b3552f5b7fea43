import Velmo.Ui
import Velmo.Watchlist

// The program's legal agreement, shown before first use. The caller decides what accepting
// (store the acceptance) and declining (quit) mean through agreementAccepted/agreementDeclined.
LegalAgreementDialog {
    objectName: "watchlistAgreementDialog"
    title: WatchlistAgreement.title
    content: WatchlistAgreement.text
}
