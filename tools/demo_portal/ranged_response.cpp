/*
 * Turns a parsed Range header into at most one call of part: the whole body becomes a 200, a piece
 * a 206, and a range that cannot be met a bare 416 without calling part.
 */
#include "ranged_response.h"

#include "byte_range.h"

namespace DemoPortalDetail {

HttpResponse rangedResponse(QByteArrayView rangeHeader, qint64 size, const BodyPart &part)
{
    const ByteRange range = ByteRange::parse(rangeHeader, size);
    switch (range.kind()) {
    case ByteRange::Kind::Whole:
        return part(200, 0, size);
    case ByteRange::Kind::Partial: {
        HttpResponse response = part(206, range.first(), range.length());
        // Content-Range counts its last byte inclusively: the first 500 bytes of 1234 read "bytes
        // 0-499/1234".
        response.addHeader("Content-Range", "bytes " + QByteArray::number(range.first()) + '-'
                                                + QByteArray::number(range.last()) + '/' + QByteArray::number(size));
        return response;
    }
    case ByteRange::Kind::Unsatisfiable:
        break;
    }
    HttpResponse response = HttpResponse::text(416);
    response.addHeader("Content-Range", "bytes */" + QByteArray::number(size));
    return response;
}

} // namespace DemoPortalDetail
