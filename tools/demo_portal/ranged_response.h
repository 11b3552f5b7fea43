#pragma once

#include "http_response.h"

#include <QByteArrayView>

#include <functional>

namespace DemoPortalDetail {

// Makes the response that carries a piece of a body: its status (200 or 206), offset and length.
using BodyPart = std::function<HttpResponse(int status, qint64 offset, qint64 length)>;

// The answer to a GET or HEAD of a body of `size` bytes: the whole of it (200), or for a single
// byte range in the Range header that part (206, with its Content-Range), or 416 when the range
// lies beyond the end.
HttpResponse rangedResponse(QByteArrayView rangeHeader, qint64 size, const BodyPart &part);

} // namespace DemoPortalDetail
