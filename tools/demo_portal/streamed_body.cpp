/*
 * Reads a response's body in chunks from a generator or a file, whichever open() chose. A failed
 * open leaves the body closed.
 */
#include "streamed_body.h"

#include <algorithm>

namespace DemoPortalDetail {

bool StreamedBody::open(const HttpResponse &response)
{
    close();
    if (response.generator()) {
        _generator = response.generator();
        _offset = response.streamOffset();
    } else {
        _file = std::make_unique<QFile>(response.filePath());
        if (!_file->open(QIODevice::ReadOnly) || !_file->seek(response.streamOffset())) {
            _file.reset();
            return false;
        }
    }
    _remaining = response.streamLength();
    return true;
}

void StreamedBody::close()
{
    _file.reset();
    _generator = nullptr;
    _remaining = 0;
}

// Needs a successful open() before it: without a file it calls the generator, which close()
// clears.
QByteArray StreamedBody::read(qint64 maxBytes)
{
    const qint64 length = std::min(maxBytes, _remaining);
    QByteArray chunk;
    if (_file) {
        chunk = _file->read(length);
    } else {
        chunk = _generator(_offset, length);
        _offset += chunk.size();
    }
    // Counts the bytes that really came, so a short read leaves the rest outstanding.
    _remaining -= chunk.size();
    return chunk;
}

} // namespace DemoPortalDetail
