#pragma once

#include <QByteArrayView>

#include <optional>

namespace DemoPortalDetail {

// A decimal number as it appears in a header or a path: digits only, no sign or spaces; nothing
// when it is empty, malformed or absurdly long (more than 18 digits).
std::optional<qint64> parseDecimal(QByteArrayView digits);

} // namespace DemoPortalDetail
