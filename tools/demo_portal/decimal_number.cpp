/*
 * Turns digit text into a number, one byte at a time.
 */
#include "decimal_number.h"

namespace DemoPortalDetail {

std::optional<qint64> parseDecimal(QByteArrayView digits)
{
    // Eighteen nines stay below the qint64 maximum of about 9.2e18, so the loop can't overflow.
    if (digits.isEmpty() || digits.size() > 18)
        return std::nullopt;
    qint64 value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace DemoPortalDetail
