#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace DemoPortalDetail {

// The data as a gzip stream (RFC 1952), as a body with "Content-Encoding: gzip" carries it.
// The data must be less than 4 GiB.
QByteArray gzipCompress(QByteArrayView data);

// The data as a zlib stream (RFC 1950), as a PNG image's data is stored; less than 4 GiB too.
QByteArray zlibCompress(QByteArrayView data);

} // namespace DemoPortalDetail
