/*
 * Serves the results of one guide search to a QML view as a flat list. setResults swaps the whole
 * list inside a model reset; the view then finds its values by the names in roleNames and fetches
 * them one at a time through data.
 */
#include "epg_search_results_model.h"

#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace {

QVariantList streamsOf(const SearchResult &result)
{
    QVariantList streams;
    // Streams without an address stay in the list, marked not playable, so that positions here
    // match those in result.streams(), which EpgSearchScreen::playStream indexes.
    for (const SearchStream &stream : result.streams()) {
        streams.append(QVariantMap{
            {u"label"_s, stream.label}, {u"address"_s, stream.address}, {u"playable"_s, !stream.address.isEmpty()}});
    }
    return streams;
}

} // namespace

int EpgSearchResultsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(_results.size());
}

QVariant EpgSearchResultsModel::data(const QModelIndex &index, int role) const
{
    // An index of another model, past the last row or with a parent gets an empty value, so at()
    // below stays within the list.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const SearchResult &result = _results.at(index.row());
    switch (role) {
    case TvgLogoRole:
        return result.tvgLogo;
    case TvgNameRole:
        return result.tvgName;
    case CategoryNameRole:
        return result.categoryName;
    case TitleRole:
        return result.title;
    case DescriptionRole:
        return result.description;
    case StartTextRole:
        return result.startText;
    case VariantCountRole:
        return result.variantCount;
    case StreamsRole:
        return streamsOf(result);
    default:
        return {};
    }
}

QHash<int, QByteArray> EpgSearchResultsModel::roleNames() const
{
    return {{TvgLogoRole, "tvgLogo"},         {TvgNameRole, "tvgName"},       {CategoryNameRole, "categoryName"},
            {TitleRole, "title"},             {DescriptionRole, "description"}, {StartTextRole, "startText"},
            {VariantCountRole, "variantCount"}, {StreamsRole, "streams"}};
}

void EpgSearchResultsModel::setResults(QList<SearchResult> results)
{
    beginResetModel();
    _results = std::move(results);
    endResetModel();
}
