#pragma once

#include <QString>

#include <optional>

// One feed of the catalog: what kind of titles, filtered and sorted how, in pages of what size. A
// grid handed an equal query keeps its items; any other query reloads it.
struct CatalogFeedQuery
{
    QString kind; // "series" for series; any other value (the program uses "movies") for movies
    std::optional<int> year;
    std::optional<int> language; // the catalog's numeric language id
    std::optional<int> category; // the catalog's numeric category id
    std::optional<QString> sort; // "added,DESC" (newest additions first) or none
    int perPage = 0;             // also the page size below which a feed has no more pages

    [[nodiscard]] bool isSeries() const;

    bool operator==(const CatalogFeedQuery &) const = default;
};
