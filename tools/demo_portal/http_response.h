#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>

namespace DemoPortalDetail {

class StallSwitch;

// What the router answers; HttpConnection writes it. The body is either held in memory or
// streamed: a byte range of a file, or of generated content.
class HttpResponse
{
public:
    // How the body goes out. The faulty ones announce a longer Content-Length than they send.
    enum class Delivery {
        Complete,
        CutShort, // send the body, then close the connection
        Stall,    // send the body, then keep the connection open without sending anything
    };

    // The bytes [offset, offset + length) of generated content; called a chunk at a time, so
    // that the content is never held whole.
    using Generator = std::function<QByteArray(qint64 offset, qint64 length)>;

    static HttpResponse content(int status, QByteArray contentType, QByteArray body);
    // text/plain; an empty body becomes "{status} {reason}\n".
    static HttpResponse text(int status, QByteArray body = {});
    static HttpResponse redirect(int status, QByteArray location);
    static HttpResponse file(int status, QByteArray contentType, QString path, qint64 offset, qint64 length);
    static HttpResponse generated(int status, QByteArray contentType, Generator generator, qint64 offset,
                                  qint64 length);
    // No answer yet: the connection sends nothing and asks again once the switch turns off.
    static HttpResponse held(const StallSwitch *stall);
    // No answer ever: the connection sends nothing and keeps the request for as long as the client
    // stays.
    static HttpResponse neverAnswered();

    // 1xx, 204 and 304 responses carry neither a body nor a Content-Length.
    static bool statusAllowsBody(int status);
    static QByteArray reasonPhrase(int status);

    void addHeader(QByteArray name, QByteArray value);
    // Sends only the first sentLength bytes of the body, then cuts or stalls; the head still
    // announces the whole length. A body no longer than that goes out whole, as usual.
    void endBodyEarly(Delivery delivery, qint64 sentLength);
    // No Content-Length: the body ends where the connection closes.
    void omitContentLength();
    // The connection closes once this response is out, whatever the request asked for.
    void setCloseAfter(bool close) { _closeAfter = close; }
    // A streamed body goes out at about this many bytes a second; 0: as fast as the client reads.
    void setRateLimit(qint64 bytesPerSecond) { _rateLimit = bytesPerSecond; }

    // Status line and headers, up to and including the blank line.
    [[nodiscard]] QByteArray head(bool keepAlive) const;

    [[nodiscard]] int status() const { return _status; }
    [[nodiscard]] const QByteArray &body() const { return _body; } // held in memory
    [[nodiscard]] bool isStreamed() const { return !_filePath.isEmpty() || _generator; }
    [[nodiscard]] const QString &filePath() const { return _filePath; }    // streamed from a file
    [[nodiscard]] const Generator &generator() const { return _generator; } // streamed as generated
    [[nodiscard]] qint64 streamOffset() const { return _streamOffset; }
    [[nodiscard]] qint64 streamLength() const { return _streamLength; }
    [[nodiscard]] Delivery delivery() const { return _delivery; }
    [[nodiscard]] bool closeAfter() const { return _closeAfter; }
    [[nodiscard]] qint64 rateLimit() const { return _rateLimit; }
    // Held (by held() or neverAnswered()): nothing is sent for now.
    [[nodiscard]] bool isHeld() const { return _held; }
    // The switch that releases a held response; null when nothing does.
    [[nodiscard]] const StallSwitch *heldBy() const { return _heldBy; }
    [[nodiscard]] QByteArray header(QByteArrayView name) const;

private:
    [[nodiscard]] qint64 bodyLength() const; // of what is sent

    int _status = 200;
    QByteArray _contentType;
    QList<QPair<QByteArray, QByteArray>> _headers;
    QByteArray _body;
    QString _filePath;
    Generator _generator;
    qint64 _streamOffset = 0;
    qint64 _streamLength = 0;
    Delivery _delivery = Delivery::Complete;
    qint64 _announcedLength = -1;
    bool _lengthOmitted = false;
    bool _closeAfter = false;
    qint64 _rateLimit = 0;
    bool _held = false;
    const StallSwitch *_heldBy = nullptr;
};

} // namespace DemoPortalDetail
