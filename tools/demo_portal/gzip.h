#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace DemoPortalDetail {

// The data as a gzip stream (RFC 1952), as a body with "Content-Encoding: gzip" carries it.
// The data must be less than 4 GiB.
QByteArray gzipCompress(QByteArrayView data);

} // namespace DemoPortalDetail
