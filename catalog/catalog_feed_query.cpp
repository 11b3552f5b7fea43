/*
 * Tells series feeds from movie feeds by an exact, case-sensitive match.
 */
#include "catalog_feed_query.h"

bool CatalogFeedQuery::isSeries() const
{
    return kind == u"series";
}
