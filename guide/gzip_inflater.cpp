/*
 * Turns compressed pieces into text through one zlib stream that lives as long as the object.
 * feed() runs inflate() over its input, counts the text, and passes each block to the sink before
 * the buffer is used again; finish() then tells whether the last member was complete. The first
 * error stays in _error and makes every later call of either fail.
 */
#include "gzip_inflater.h"

#include <zlib.h>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype blockBytes = 1 << 20;

} // namespace

struct GzipInflater::Stream
{
    z_stream z{};
};

GzipInflater::GzipInflater(qint64 limit)
    : _stream(std::make_unique<Stream>())
    , _block(blockBytes, Qt::Uninitialized)
    , _limit(limit)
{
    inflateInit2(&_stream->z, 16 + MAX_WBITS); // gzip framing only
}

GzipInflater::~GzipInflater()
{
    inflateEnd(&_stream->z);
}

bool GzipInflater::looksLikeGzip(QByteArrayView head)
{
    return head.size() >= 2 && static_cast<unsigned char>(head[0]) == 0x1F && static_cast<unsigned char>(head[1]) == 0x8B;
}

bool GzipInflater::feed(QByteArrayView compressed, const Sink &sink)
{
    if (!_error.isEmpty())
        return false;
    z_stream &z = _stream->z;
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(compressed.data()));
    z.avail_in = uInt(compressed.size());
    for (;;) {
        // The reset waits for the first byte of a next member, so data that ends exactly after a
        // member leaves _inMember false and finish() succeeds.
        if (!_inMember) {
            if (z.avail_in == 0)
                break;
            inflateReset(&z);
            _inMember = true;
        }
        z.next_out = reinterpret_cast<Bytef *>(_block.data());
        z.avail_out = uInt(_block.size());
        const int status = inflate(&z, Z_NO_FLUSH);
        // Z_BUF_ERROR only says that no progress was possible, as when the input ran out just as
        // the block filled; the next piece goes on from there.
        if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) {
            _error = z.msg ? u"Not gzip data (%1)"_s.arg(QString::fromLatin1(z.msg)) : u"Not gzip data"_s;
            return false;
        }
        const qsizetype produced = _block.size() - qsizetype(z.avail_out);
        _inflated += produced;
        // Checked before the sink sees the block, so the block that crosses the limit is not
        // handed on.
        if (_inflated > _limit) {
            _error = u"Larger than %1 MiB uncompressed"_s.arg(_limit >> 20);
            return false;
        }
        if (produced > 0 && !sink(QByteArrayView(_block.constData(), produced))) {
            _error = u"Stopped"_s;
            return false;
        }
        if (status == Z_STREAM_END)
            _inMember = false; // another member may follow
        else if (z.avail_out > 0)
            break; // all the input is taken, and all it gives is out
    }
    return true;
}

bool GzipInflater::finish()
{
    if (!_error.isEmpty())
        return false;
    if (_inMember) {
        _error = u"The gzip data ends early"_s;
        return false;
    }
    return true;
}
