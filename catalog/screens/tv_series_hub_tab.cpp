/*
 * Fills the tab's models from one load that runs its requests side by side, then publishes the
 * answers together. The models are made in the constructor and refilled by each load, so pointers
 * the view holds stay valid. A generation number taken at the start lets a load that has been
 * overtaken drop its answers. makeClients() has to have run before load() reaches its requests.
 */
#include "tv_series_hub_tab.h"

#include "browse_services.h"
#include "catalog_api_service.h"
#include "catalog_banner_service.h"
#include "catalog_query_map.h"

#include <QPointer>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace {

struct CategoryRow
{
    int category;
    QString title;
};

// The position in this list is also the index into _rows, into the fetched lists and for
// showMore(). Moving or inserting an entry means adjusting tellingRows, which holds positions and
// not category numbers.
const QList<CategoryRow> &categories()
{
    static const QList<CategoryRow> rows{
        {78, u"Recently Added Indian TV Series"_s},
        {34, u"Action"_s},
        {152, u"Kids Cove"_s},
        {63, u"Animation"_s},
        {35, u"Comedy"_s},
        {64, u"Crime"_s},
        {39, u"Horror"_s},
    };
    return rows;
}

// The rows whose emptiness together says the catalog could not be reached: 78, 34 and 35.
constexpr std::array<int, 3> tellingRows{0, 1, 4};

// Category and sort order match the request load() makes for the row, so the grid continues what
// the row shows.
CatalogFeedQuery seriesGrid(int category)
{
    return {u"series"_s, std::nullopt, std::nullopt, category, u"added,DESC"_s, 20};
}

} // namespace

TvSeriesHubTab::TvSeriesHubTab(QObject *parent)
    : CatalogHome(u"Add your playlist login on Home to browse Series."_s, parent)
{
    for (qsizetype i = 0; i < categories().size(); ++i)
        _rows.push_back(std::make_unique<CatalogItemsModel>());
}

TvSeriesHubTab::~TvSeriesHubTab() = default;

void TvSeriesHubTab::makeClients(BrowseServices &services)
{
    _api = std::make_unique<CatalogApiService>(services.settings(), services.network());
    _banners = std::make_unique<CatalogBannerService>(services.settings(), services.network());
}

// The maps carry plain pointers; the models stay owned by _rows.
QVariantList TvSeriesHubTab::categoryRows() const
{
    QVariantList rows;
    for (qsizetype i = 0; i < categories().size(); ++i)
        rows << QVariantMap{{u"title"_s, categories().at(i).title},
                            {u"items"_s, QVariant::fromValue(_rows.at(size_t(i)).get())}};
    return rows;
}

QCoro::Task<void> TvSeriesHubTab::load()
{
    const quint64 generation = beginLoad();
    QPointer<TvSeriesHubTab> self(this);
    const std::optional<QString> signedIn = co_await signedInUser(generation);
    if (!signedIn)
        co_return;

    // All nine at once; each failure is an empty list.
    const QString user = *signedIn;
    // A QCoro task starts running when it is created, so creating them all before the first
    // co_await is what makes the requests overlap.
    QCoro::Task<CatalogBannerResult> hero = _banners->fetchLatestSeries();
    QCoro::Task<CatalogBannerResult> airing = _banners->fetchLatestEpisodes();
    std::vector<QCoro::Task<CatalogListResult>> rows;
    for (const CategoryRow &row : categories())
        rows.push_back(_api->fetchSeries(row.category, 20, u"added,DESC"_s, user));
    const QList<CatalogBannerItem> heroItems = (co_await hero).value;
    QList<CatalogItem> airingItems;
    for (const CatalogBannerItem &banner : (co_await airing).value)
        airingItems << catalogItemFromBanner(banner);
    QList<QList<CatalogItem>> rowItems;
    for (QCoro::Task<CatalogListResult> &row : rows)
        rowItems << (co_await row).value;
    // A later load, or the tab closing, makes these answers void.
    if (!self || !isCurrent(generation))
        co_return;

    // Nothing is awaited from here on, so the check above holds for all the updates.
    _hero.setBanners(heroItems);
    _airing.setItems(airingItems);
    for (size_t i = 0; i < _rows.size(); ++i)
        _rows.at(i)->setItems(rowItems.at(qsizetype(i)));
    // Rows 0, 1 and 4 must all be empty for the message: if Comedy alone has items, none is shown,
    // and if only Horror has items, it is.
    const bool nothing =
        std::all_of(tellingRows.begin(), tellingRows.end(), [&](int row) { return rowItems.at(row).isEmpty(); });
    endLoad(nothing ? u"Could not load series. Pull to retry."_s : QString());
}

void TvSeriesHubTab::showMore(int row)
{
    if (row < 0 || row >= categories().size())
        return;
    Q_EMIT gridRequested(categories().at(row).title, catalogQueryMap(seriesGrid(categories().at(row).category)));
}
