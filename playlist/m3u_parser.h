#pragma once

#include "velmo_models.h"

#include <QByteArrayView>
#include <QString>

#include <memory>
#include <optional>

// The M3U parse over a whole body: strict UTF-8 check, then one linear pass over its lines.
namespace M3uParser {

struct Result
{
    std::shared_ptr<PlaylistData> data; // set on success
    QString error;                      // the format error otherwise
};

// Parses body (taken over: the entries point into it). keepAlive owns the memory behind body
// when body is a raw view (a mapped file). mediaBaseUrl prefixes relative logo paths.
[[nodiscard]] Result parse(QByteArray body, const QString &mediaBaseUrl,
                           std::shared_ptr<const void> keepAlive = {});
// Parses `size` bytes at body, memory that `owner` holds and that nothing else reads any more:
// the parse keeps only what the entries use, moved to the front, and gives the rest back.
[[nodiscard]] Result parseInPlace(char *body, qsizetype size, const QString &mediaBaseUrl,
                                  std::shared_ptr<char> owner);

// The first `name="(.*?)"` value of a line, with the regular-expression meaning: the value ends
// at the first quote, and a match whose value would hold a line separator (U+2028, U+2029) is
// passed over for a later one. attributePrefix is e.g. `group-title="`.
[[nodiscard]] std::optional<QByteArrayView> attributeValue(QByteArrayView line, QByteArrayView attributePrefix);

} // namespace M3uParser
