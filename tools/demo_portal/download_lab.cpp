/*
 * Serves media files and generated blobs with the misbehaviour that the first path segment asks
 * for. route() answers the count and reset requests itself, counts the rest and passes them to
 * serve(), which parses the switches, finds the body and numbers the GET among those of its path.
 * answer() then applies the switches in a fixed order: those that replace the response,
 * compression, the range, and last those that shape the delivery. A Body pairs a size with
 * functions that produce its bytes, so a range can be answered without loading the whole; only
 * compression needs it all.
 */
#include "download_lab.h"

#include "byte_range.h"
#include "content_types.h"
#include "decimal_number.h"
#include "demo_blob.h"
#include "gzip.h"
#include "ranged_response.h"

#include <QFile>
#include <QFileInfo>

#include <utility>
#include <variant>

namespace DemoPortalDetail {

namespace {

// Compressed in memory, so larger bodies are refused rather than compressed.
constexpr qint64 gzipLimit = 64 * 1024 * 1024;

// What a route serves before its switches apply.
struct Body
{
    QByteArray type;
    qint64 size = 0;
    // Builds the response with a given status for length bytes of the body from offset on.
    BodyPart part;
    std::function<QByteArray()> readAll; // for compression
};

Body fileBody(const QString &path)
{
    const QByteArray type = contentTypeForFileName(path);
    // The functions capture by value because they outlive this call.
    return {type, QFileInfo(path).size(),
            [type, path](int status, qint64 offset, qint64 length) {
                return HttpResponse::file(status, type, path, offset, length);
            },
            [path] {
                // A file that cannot be opened counts as empty here, so compression still gets a
                // valid input.
                QFile file(path);
                return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
            }};
}

Body blobBody(qint64 size)
{
    const QByteArray type = "application/octet-stream";
    return {type, size,
            [type](int status, qint64 offset, qint64 length) {
                return HttpResponse::generated(status, type, &DemoBlob::bytes, offset, length);
            },
            [size] { return DemoBlob::bytes(0, size); }};
}

// The result has the compressed size, so ranges and Content-Length refer to compressed bytes. The
// header is added to whatever response a slice gives, partial ones included.
Body gzipped(const Body &body)
{
    const QByteArray compressed = gzipCompress(body.readAll());
    const QByteArray type = body.type;
    const auto slice = [compressed](qint64 offset, qint64 length) { return compressed.sliced(offset, length); };
    return {type, compressed.size(),
            [type, slice](int status, qint64 offset, qint64 length) {
                HttpResponse response = HttpResponse::generated(status, type, slice, offset, length);
                response.addHeader("Content-Encoding", "gzip");
                return response;
            },
            [compressed] { return compressed; }};
}

// The target is the path behind the switches. "blob/1000.bin" loses its last four characters and
// gives a blob of 1000 bytes; a number that does not parse falls through to the 404.
std::variant<Body, HttpResponse> findBody(const QStringList &target, const MediaFolder &media)
{
    if (target.size() >= 2 && target[0] == u"media") {
        std::variant<QString, HttpResponse> found = media.find(target.sliced(1));
        if (auto *failure = std::get_if<HttpResponse>(&found))
            return std::move(*failure);
        return fileBody(std::get<QString>(found));
    }
    if (target.size() == 2 && target[0] == u"blob" && target[1].endsWith(u".bin")) {
        if (const std::optional<qint64> size = parseDecimal(target[1].chopped(4).toLatin1()))
            return blobBody(*size);
    }
    return HttpResponse::text(404);
}

// The answer to a request for a body under the switches; getsOfPath counts the GETs of the
// request's path, this one included (0 for a HEAD).
HttpResponse answer(const DownloadSwitches &switches, Body body, const HttpRequest &request, qint64 getsOfPath)
{
    const bool isGet = !request.isHead();
    const QByteArray range = request.header("range");
    // Tested first, so it wins over the other switches.
    if (switches.hang)
        return HttpResponse::neverAnswered();
    // With "failfirst2" the GETs numbered 1 and 2 fail and the third is served. Without the switch
    // the limit is 0, which no GET's number reaches, as they start at 1.
    if (switches.fail || (isGet && getsOfPath <= switches.failFirst.value_or(0)))
        return HttpResponse::text(500);
    if (switches.noHead && !isGet) {
        HttpResponse response = HttpResponse::text(405);
        response.addHeader("Allow", "GET");
        return response;
    }
    // For a body of 1000 bytes "bytes=500-" fails here, while "bytes=0-99" goes on, as does a
    // request without a range.
    if (switches.failPart && isGet) {
        const ByteRange part = ByteRange::parse(range, body.size);
        if (part.kind() == ByteRange::Kind::Partial && part.first() > 0)
            return HttpResponse::text(500);
    }
    if (switches.gzip) {
        // Checked before gzipped() reads the whole body into memory. A HEAD is compressed too,
        // since its length is that of the compressed body.
        if (body.size > gzipLimit)
            return HttpResponse::text(413, "Too large to compress\n");
        body = gzipped(body);
    }

    HttpResponse response = rangedResponse(switches.noRange ? QByteArrayView() : range, body.size, body.part);
    if (!switches.noRange)
        response.addHeader("Accept-Ranges", "bytes");
    // Set before the return for HEAD below, so that HEAD and GET agree on their headers.
    if (switches.noLength)
        response.omitContentLength();
    if (!isGet || response.status() >= 300)
        return response;
    // A rate of 0 means no limit to the connection.
    response.setRateLimit(switches.bytesPerSecond.value_or(0));
    if (switches.cutAfter)
        response.endBodyEarly(HttpResponse::Delivery::CutShort, *switches.cutAfter);
    // A repeated GET has a higher number and is delivered whole, so a client can be seen to
    // recover.
    if (switches.cutOnceAfter && getsOfPath == 1)
        response.endBodyEarly(HttpResponse::Delivery::CutShort, *switches.cutOnceAfter);
    if (switches.stallAfter)
        response.endBodyEarly(HttpResponse::Delivery::Stall, *switches.stallAfter);
    return response;
}

} // namespace

DownloadLab::DownloadLab(MediaFolder media)
    : _media(std::move(media))
{
}

HttpResponse DownloadLab::route(const QStringList &segments, const HttpRequest &request)
{
    const bool single = segments.size() == 1;
    if (single && segments[0] == u"count")
        return counts();
    if (single && segments[0] == u"reset") {
        // Forgetting the paths also makes "failfirst" and "cutonce" start over.
        _requests = _heads = _rangedGets = 0;
        _getsByPath.clear();
        return HttpResponse::text(200, "Download counts reset\n");
    }

    // Counted before the path is examined, so requests that end in a 404 are included. A HEAD with
    // a Range header counts as a HEAD only.
    ++_requests;
    if (request.isHead())
        ++_heads;
    else if (request.hasHeader("range"))
        ++_rangedGets;
    return serve(segments, request);
}

HttpResponse DownloadLab::serve(const QStringList &segments, const HttpRequest &request)
{
    if (segments.isEmpty())
        return HttpResponse::text(404);
    const std::optional<DownloadSwitches> switches = DownloadSwitches::parse(segments[0]);
    if (!switches)
        return HttpResponse::text(404, "Unknown download switch\n");
    std::variant<Body, HttpResponse> found = findBody(segments.sliced(1), _media);
    if (auto *failure = std::get_if<HttpResponse>(&found))
        return std::move(*failure);
    // Raised only once the switches and the body are known to be good. The key includes the
    // switches, so the same blob under two sets of switches has two separate counts.
    const qint64 getsOfPath = request.isHead() ? 0 : ++_getsByPath[request.pathSegments().join(u'/')];
    return answer(*switches, std::get<Body>(std::move(found)), request, getsOfPath);
}

HttpResponse DownloadLab::counts() const
{
    return HttpResponse::content(200, "application/json",
                                 "{\"requests\":" + QByteArray::number(_requests) + ",\"head\":"
                                     + QByteArray::number(_heads) + ",\"ranged\":" + QByteArray::number(_rangedGets)
                                     + "}\n");
}

} // namespace DemoPortalDetail
