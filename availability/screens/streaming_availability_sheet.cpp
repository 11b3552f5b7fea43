/*
 * Holds the state behind one title's sheet and moves it along a single path. open() fills the
 * country list and starts the lookup; its outcome, good or bad, goes through finish(), which
 * stores it and lets showOffers() fill the model for the selected country. Choosing another
 * country only runs showOffers() again on the stored result. _opened and _closed are set once and
 * not reset, so a sheet serves one opening and drops results that come after closing.
 */
#include "streaming_availability_sheet.h"

#include "detached_task.h"
#include "outside_links.h"

#include <QDesktopServices>
#include <QLoggingCategory>
#include <QPointer>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcAvailabilitySheet, "velmo.availability.sheet")

namespace {

// A regional indicator symbol is its letter's code point moved by this much.
constexpr char32_t regionalIndicatorOffset = 127397;

} // namespace

QString countryFlag(const QString &code)
{
    QString flag;
    // Example: "us" becomes U and S, 85 and 83; adding the offset gives 127482 and 127480, the
    // pair drawn as the flag. Upper case comes first because the offset counts from capital
    // letters.
    for (const QChar letter : code.toUpper()) {
        const char32_t symbol = char32_t(letter.unicode()) + regionalIndicatorOffset;
        flag += QString::fromUcs4(&symbol, 1);
    }
    return flag;
}

StreamingAvailabilitySheet::StreamingAvailabilitySheet(const Settings &settings, QNetworkAccessManager &network,
                                                       Title title, Variant variant, QObject *parent,
                                                       StreamingAvailabilityService::Timeouts timeouts)
    : QObject(parent)
    , _title(std::move(title))
    , _variant(variant)
    , _offers(variant == Variant::Watchlist)
    , _service(settings, network, timeouts)
{
}

// The lookup in flight ends, cancelled, with the service, and finds the sheet closed.
StreamingAvailabilitySheet::~StreamingAvailabilitySheet()
{
    _closed = true;
}

QString StreamingAvailabilitySheet::errorHint() const
{
    return _variant == Variant::Watchlist ? u"This title may not be available on streaming platforms yet."_s : QString();
}

QString StreamingAvailabilitySheet::noOffersHint() const
{
    return _variant == Variant::Watchlist ? u"Try selecting a different country"_s : QString();
}

int StreamingAvailabilitySheet::selectedCountryIndex() const
{
    for (qsizetype i = 0; i < _countries.size(); ++i) {
        if (_countries.at(i).toMap().value(u"code"_s).toString() == _selectedCountry)
            return int(i);
    }
    // Reached before the countries are loaded, or when the selected code is not one of them.
    return -1;
}

void StreamingAvailabilitySheet::open()
{
    if (_opened)
        return;
    _opened = true;
    const bool logs = _variant == Variant::Watchlist;
    if (logs)
        qCDebug(lcAvailabilitySheet) << "Sheet opened for" << _title.title << "TMDB ID:" << _title.tmdbId;
    _loadCountries();
    // Only the watchlist variant stops here; in the other one an empty id goes on to the service,
    // which refuses it, and the sheet then shows "Streaming information not available".
    if (logs && _title.tmdbId.isEmpty()) {
        qCDebug(lcAvailabilitySheet) << "ERROR: No TMDB ID available";
        finish(std::nullopt, u"No TMDB ID available for this title"_s);
        return;
    }
    startDetached(this, _loadStreamingInfo(), [this](const QString &error) {
        if (_variant == Variant::Watchlist)
            qCDebug(lcAvailabilitySheet).noquote() << "ERROR loading streaming info:" << error;
        finish(std::nullopt, _variant == Variant::Watchlist ? u"Failed to load streaming info: "_s + error
                                                            : u"Failed to load streaming info"_s);
    });
}

void StreamingAvailabilitySheet::close()
{
    if (_closed)
        return;
    // Set before the signal, so a handler that calls close() again returns at once.
    _closed = true;
    Q_EMIT closed();
}

void StreamingAvailabilitySheet::_loadCountries()
{
    const bool logs = _variant == Variant::Watchlist;
    if (logs)
        qCDebug(lcAvailabilitySheet) << "Loading countries...";
    for (const StreamingCountry &country : getSupportedCountries())
        _countries.append(QVariantMap{{u"code"_s, country.code}, {u"name"_s, country.name},
                                      {u"flag"_s, countryFlag(country.code)}});
    if (logs)
        qCDebug(lcAvailabilitySheet) << "Loaded" << _countries.size() << "countries";
    Q_EMIT countriesChanged();
    // The selected code is still the same, but selectedCountryIndex shares this signal and has
    // just gone from -1 to 0 for the default "us".
    Q_EMIT selectedCountryChanged();
}

QCoro::Task<void> StreamingAvailabilitySheet::_loadStreamingInfo()
{
    const bool logs = _variant == Variant::Watchlist;
    if (logs)
        qCDebug(lcAvailabilitySheet) << "Loading streaming info, TMDB ID:" << _title.tmdbId << "type:" << _title.type;
    QPointer<StreamingAvailabilitySheet> self(this);
    std::optional<ShowStreamingInfo> info = co_await _service.getShowByTmdbId(_title.tmdbId, _title.type);
    // The pointer alone is not enough: it is cleared in QObject's own destructor, after the
    // members have gone, so a lookup that resumes while _service is being destroyed is stopped by
    // _closed.
    if (!self || _closed)
        co_return;
    if (logs) {
        qCDebug(lcAvailabilitySheet) << "Streaming info loaded:" << info.has_value();
        if (info)
            qCDebug(lcAvailabilitySheet) << "Title:" << info->title.value_or(QString())
                                         << "countries:" << info->streamingOptions.keys()
                                         << "trailer:" << info->trailerUrl.value_or(QString());
    }
    const QString error = info ? QString() : u"Streaming information not available"_s;
    finish(std::move(info), error);
}

// resultChanged() covers loading, errorMessage and hasTrailer, so it comes last, when all three
// and the offers agree. A failure passes no info, which also empties the model.
void StreamingAvailabilitySheet::finish(std::optional<ShowStreamingInfo> info, QString error)
{
    if (_closed)
        return;
    _loading = false;
    _info = std::move(info);
    _errorMessage = std::move(error);
    showOffers();
    Q_EMIT resultChanged();
}

void StreamingAvailabilitySheet::showOffers()
{
    _offers.setOffers(_info ? _info->getUniqueServicesForCountry(_selectedCountry) : QList<StreamingOption>());
    Q_EMIT offersChanged();
}

void StreamingAvailabilitySheet::selectCountry(const QString &code)
{
    if (code == _selectedCountry)
        return;
    _selectedCountry = code;
    // The model is refilled before the signal, so whoever reacts to the new code finds its offers
    // in place. The code is not checked against the list; one outside it gives index -1.
    showOffers();
    Q_EMIT selectedCountryChanged();
}

bool StreamingAvailabilitySheet::openOffer(int row)
{
    if (row < 0 || row >= _offers.rowCount() || !_offers.offer(row).link)
        return false;
    const std::optional<QUrl> link = webLinkOf(*_offers.offer(row).link);
    return link && QDesktopServices::openUrl(*link);
}

bool StreamingAvailabilitySheet::openTrailer()
{
    if (!hasTrailer())
        return false;
    // hasTrailer() has made both dereferences valid. An address can be present and still give no
    // id; then nothing opens and the result is false.
    const std::optional<QString> id = youTubeVideoIdOf(*_info->trailerUrl);
    if (_variant == Variant::Watchlist)
        qCDebug(lcAvailabilitySheet).noquote() << "Extracted video ID:" << id.value_or(QString())
                                               << "from URL:" << *_info->trailerUrl;
    return id && QDesktopServices::openUrl(QUrl(youTubeWatchUrl(*id)));
}
