#pragma once

#include "streaming_availability_service.h"
#include "streaming_offers_model.h"

#include <QCoroTask>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The "How to Watch" sheet of one title: which services offer it in the chosen country, a service's
// page, and the trailer. The watchlist's variant (opened with a watchlist item) checks the TMDB id
// first, says more when nothing is found, shows prices and writes what it does to the debug log.
// Links open in the desktop's browser, only as web pages; a trailer only as a video of the video
// site, at an address made from its id. Every opening starts anew with "us"; whatever arrives
// after the sheet has closed is dropped.
class StreamingAvailabilitySheet : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by BrowsePlaybackActions")
    Q_PROPERTY(QString title READ title CONSTANT FINAL)
    Q_PROPERTY(bool loading READ loading NOTIFY resultChanged FINAL)
    // Shown in place of the panels; empty otherwise.
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY resultChanged FINAL)
    // The second lines of the error view and of "Not available in this country" (watchlist only).
    Q_PROPERTY(QString errorHint READ errorHint CONSTANT FINAL)
    Q_PROPERTY(QString noOffersHint READ noOffersHint CONSTANT FINAL)
    // [{ code, name, flag }] in the order offered; empty until loaded.
    Q_PROPERTY(QVariantList countries READ countries NOTIFY countriesChanged FINAL)
    Q_PROPERTY(QString selectedCountry READ selectedCountry NOTIFY selectedCountryChanged FINAL)
    Q_PROPERTY(int selectedCountryIndex READ selectedCountryIndex NOTIFY selectedCountryChanged FINAL)
    Q_PROPERTY(StreamingOffersModel *offers READ offers CONSTANT FINAL)
    Q_PROPERTY(bool hasOffers READ hasOffers NOTIFY offersChanged FINAL)
    Q_PROPERTY(bool hasTrailer READ hasTrailer NOTIFY resultChanged FINAL)

public:
    enum class Variant { Browse, Watchlist };

    struct Title
    {
        QString title;
        QString tmdbId;
        QString type; // "movie" or "series"
    };

    // `settings` and `network` must outlive the sheet.
    StreamingAvailabilitySheet(const Settings &settings, QNetworkAccessManager &network, Title title, Variant variant,
                               QObject *parent = nullptr, StreamingAvailabilityService::Timeouts timeouts = {});
    ~StreamingAvailabilitySheet() override;

    [[nodiscard]] QString title() const { return _title.title; }
    [[nodiscard]] bool loading() const { return _loading; }
    [[nodiscard]] QString errorMessage() const { return _errorMessage; }
    [[nodiscard]] QString errorHint() const;
    [[nodiscard]] QString noOffersHint() const;
    [[nodiscard]] QVariantList countries() const { return _countries; }
    [[nodiscard]] QString selectedCountry() const { return _selectedCountry; }
    [[nodiscard]] int selectedCountryIndex() const;
    [[nodiscard]] StreamingOffersModel *offers() { return &_offers; }
    [[nodiscard]] bool hasOffers() const { return _offers.rowCount() > 0; }
    [[nodiscard]] bool hasTrailer() const { return _info && _info->trailerUrl; }

    // The sheet is shown: the countries and the title's offers are loaded (once).
    void open();
    // The sheet has gone: the lookup is cancelled and nothing more is shown. Emits closed(), once.
    Q_INVOKABLE void close();
    // A country of the list: its offers are shown, without a new request.
    Q_INVOKABLE void selectCountry(const QString &code);
    // A tile: its service's page opens in the browser when it is a web page. True when it opened.
    Q_INVOKABLE bool openOffer(int row);
    // The trailer opens in the browser when it is a video of the video site. True when it opened.
    Q_INVOKABLE bool openTrailer();

Q_SIGNALS:
    void resultChanged();
    void countriesChanged();
    void selectedCountryChanged();
    void offersChanged();
    void closed();

private:
    void _loadCountries();
    QCoro::Task<void> _loadStreamingInfo();
    void showOffers();
    void finish(std::optional<ShowStreamingInfo> info, QString error);

    const Title _title;
    const Variant _variant;
    bool _opened = false;
    bool _closed = false;
    bool _loading = true;
    QString _errorMessage;
    std::optional<ShowStreamingInfo> _info;
    QVariantList _countries;
    QString _selectedCountry = QStringLiteral("us");
    StreamingOffersModel _offers;
    // Last, so that it goes first: the lookup it cancels then ends while the rest is still there.
    StreamingAvailabilityService _service;
};

// The flag of a two-letter country code: each letter as its regional indicator symbol.
[[nodiscard]] QString countryFlag(const QString &code);
