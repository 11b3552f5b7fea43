#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// The order of provider group titles in the filter bar and the category overview.
namespace GroupOrder {

// The leading number of a title (optional white space, then digits), or -1 without one or when
// the digits do not fit a signed 64-bit integer.
[[nodiscard]] qint64 _extractGroupNumber(QStringView title);

// Numbered titles first, larger numbers first; equal or absent numbers compare the lower-cased
// titles by UTF-16 code units. Titles that differ only in letter case compare equal.
[[nodiscard]] bool lessThan(const QString &a, const QString &b);

// The same order applied to a whole list, stable, computing each key once.
void sort(QStringList &titles);

// Case-insensitive group names that hold films, series, catch-up recordings and the like.
[[nodiscard]] bool isOnDemandGroupName(const QString &title);

} // namespace GroupOrder
