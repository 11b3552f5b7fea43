/*
 * Turns a feed query into a map with string keys for the views.
 */
#include "catalog_query_map.h"

using namespace Qt::StringLiterals;

QVariantMap catalogQueryMap(const CatalogFeedQuery &query)
{
    QVariantMap map{{u"kind"_s, query.kind}, {u"perPage"_s, query.perPage}};
    // With only a year of 2024 set, the map holds kind, perPage and year.
    if (query.category)
        map.insert(u"category"_s, *query.category);
    if (query.year)
        map.insert(u"year"_s, *query.year);
    if (query.language)
        map.insert(u"language"_s, *query.language);
    if (query.sort)
        map.insert(u"sort"_s, *query.sort);
    return map;
}
