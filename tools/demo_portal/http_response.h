#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace DemoPortalDetail {

class StallSwitch;

// What the router answers; HttpConnection writes it. The body is either held in memory or a
// byte range of a file, which is streamed.
class HttpResponse
{
public:
    // How the body goes out. The faulty ones announce a longer Content-Length than they send.
    enum class Delivery {
        Complete,
        CutShort, // send the body, then close the connection
        Stall,    // send the body, then keep the connection open without sending anything
    };

    static HttpResponse content(int status, QByteArray contentType, QByteArray body);
    // text/plain; an empty body becomes "{status} {reason}\n".
    static HttpResponse text(int status, QByteArray body = {});
    static HttpResponse redirect(int status, QByteArray location);
    static HttpResponse file(int status, QByteArray contentType, QString path, qint64 offset, qint64 length);
    // No answer yet: the connection sends nothing and asks again once the switch turns off.
    static HttpResponse held(const StallSwitch *stall);
    // No answer ever: the connection sends nothing and keeps the request for as long as the client
    // stays.
    static HttpResponse neverAnswered();

    // 1xx, 204 and 304 responses carry neither a body nor a Content-Length.
    static bool statusAllowsBody(int status);
    static QByteArray reasonPhrase(int status);

    void addHeader(QByteArray name, QByteArray value);
    void setDelivery(Delivery delivery, qint64 announcedLength);
    // The connection closes once this response is out, whatever the request asked for.
    void setCloseAfter(bool close) { _closeAfter = close; }
    // A file body goes out at about this many bytes a second; 0: as fast as the client reads.
    void setRateLimit(qint64 bytesPerSecond) { _rateLimit = bytesPerSecond; }

    // Status line and headers, up to and including the blank line.
    [[nodiscard]] QByteArray head(bool keepAlive) const;

    [[nodiscard]] int status() const { return _status; }
    [[nodiscard]] const QByteArray &body() const { return _body; }
    [[nodiscard]] const QString &filePath() const { return _filePath; }
    [[nodiscard]] qint64 fileOffset() const { return _fileOffset; }
    [[nodiscard]] qint64 fileLength() const { return _fileLength; }
    [[nodiscard]] Delivery delivery() const { return _delivery; }
    [[nodiscard]] bool closeAfter() const { return _closeAfter; }
    [[nodiscard]] qint64 rateLimit() const { return _rateLimit; }
    // Held (by held() or neverAnswered()): nothing is sent for now.
    [[nodiscard]] bool isHeld() const { return _held; }
    // The switch that releases a held response; null when nothing does.
    [[nodiscard]] const StallSwitch *heldBy() const { return _heldBy; }
    [[nodiscard]] QByteArray header(QByteArrayView name) const;

private:
    int _status = 200;
    QByteArray _contentType;
    QList<QPair<QByteArray, QByteArray>> _headers;
    QByteArray _body;
    QString _filePath;
    qint64 _fileOffset = 0;
    qint64 _fileLength = 0;
    Delivery _delivery = Delivery::Complete;
    qint64 _announcedLength = -1;
    bool _closeAfter = false;
    qint64 _rateLimit = 0;
    bool _held = false;
    const StallSwitch *_heldBy = nullptr;
};

} // namespace DemoPortalDetail
