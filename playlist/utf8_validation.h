#pragma once

#include <QByteArrayView>

#include <optional>

namespace Utf8Validation {

// Offset of the first byte that does not start a well-formed UTF-8 sequence (overlong forms,
// surrogates, code points above U+10FFFF, and sequences cut short all count), or nothing when
// the whole text is valid. Pure ASCII runs are checked 32 bytes at a time.
[[nodiscard]] std::optional<qsizetype> firstInvalidByte(QByteArrayView text);

} // namespace Utf8Validation
