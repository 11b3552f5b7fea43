#pragma once

#include <QString>

#include <optional>

// The outcome of a catalog, banner or actor request: its decoded value, or what went wrong (no
// answer, a status outside 200 to 299, a body that is no JSON). The error text never holds the
// request's address: a catalog request carries the API's access digest in its query.
template<typename T>
struct CatalogResult
{
    T value{};
    std::optional<QString> error;
};
