#pragma once

#include "catalog_feed_query.h"

#include <QVariantMap>

// A feed query as the views hand it to the grid they open: {kind, category, year, language, sort,
// perPage}, a filter that is none left out (CatalogGridBodyView reads it so).
[[nodiscard]] QVariantMap catalogQueryMap(const CatalogFeedQuery &query);
