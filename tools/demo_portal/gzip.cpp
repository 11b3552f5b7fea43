#include "gzip.h"

#include <zlib.h>

namespace DemoPortalDetail {

namespace {

// The largest window; 16 more asks for a gzip header and trailer instead of zlib's.
constexpr int zlibWindowBits = 15;
constexpr int gzipWindowBits = zlibWindowBits + 16;

QByteArray deflateWhole(QByteArrayView data, int windowBits, int level)
{
    z_stream stream{};
    if (deflateInit2(&stream, level, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        qFatal("zlib cannot start a deflate stream");
    QByteArray out(qsizetype(deflateBound(&stream, uLong(data.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    // With an output as large as deflateBound says, one call compresses everything.
    const int result = deflate(&stream, Z_FINISH);
    out.truncate(qsizetype(stream.total_out));
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        qFatal("zlib did not finish a deflate stream");
    return out;
}

} // namespace

QByteArray gzipCompress(QByteArrayView data)
{
    return deflateWhole(data, gzipWindowBits, Z_DEFAULT_COMPRESSION);
}

QByteArray zlibCompress(QByteArrayView data)
{
    // Images are made once and then served from memory many times: worth the best compression.
    return deflateWhole(data, zlibWindowBits, Z_BEST_COMPRESSION);
}

} // namespace DemoPortalDetail
