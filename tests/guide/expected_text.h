#pragma once

#include <QString>

// Whether `actual` is the `expected` text of a test table, where an expected text that ends in
// "…" stands for every text that begins with what comes before it (an error prefix followed by
// the transport's own words).
inline bool readsAs(const QString &actual, const QString &expected)
{
    if (expected.endsWith(u'…'))
        return actual.startsWith(expected.chopped(1));
    return actual == expected;
}
