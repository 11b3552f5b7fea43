#pragma once

#include "http_request.h"
#include "http_response.h"
#include "streamed_body.h"

#include <QByteArray>
#include <QObject>
#include <QElapsedTimer>
#include <QTimer>

#include <functional>
#include <optional>

class QSslSocket;
class QTcpSocket;

namespace DemoPortalDetail {

// Serves HTTP/1.1 on one accepted socket (plain or TLS): reads request heads, asks the handler
// for a response and writes it. Requests on a kept-alive connection are answered one after the
// other, pipelined ones included; file and generated bodies are streamed as the socket drains,
// so a client that reads slowly holds no more than a few chunks in memory, or on a timer when the
// response limits their rate. A held request waits, without an answer, for its stall switch to turn off,
// or for ever when it has none.
// Deletes itself, and the socket it took over, when the connection ends.
class HttpConnection : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<HttpResponse(const HttpRequest &)>;

    HttpConnection(QTcpSocket *socket, Handler handler, QObject *parent);
    ~HttpConnection() override;

private:
    enum class State {
        ReadingRequest,
        SendingBody, // a streamed one
        Held,    // answers nothing until a stall switch turns off, if one ever does
        Stalled, // a fault-injection response that never completes
        Closing,
    };

    void onReadyRead();
    void onBytesWritten();
    void handleBufferedRequests();
    // Takes one complete request off the buffer and answers it; false when none is complete.
    bool handleOneRequest();
    void answer(const HttpRequest &request);
    void hold(const HttpRequest &request, const StallSwitch *stall);
    void answerHeldRequest();
    void send(const HttpResponse &response, bool isHead, bool keepAlive);
    void sendError(int status);
    void continueStreamedBody();
    void writeBodyChunks();
    // Once the last byte of the body that is sent is out (or queued): what its delivery says.
    void endBody();
    [[nodiscard]] qint64 queuedBytes() const;
    qint64 throttleBudget(qint64 queueLimit);
    void finishResponse();
    void closeWhenWritten();
    void abortConnection();

    QTcpSocket *_socket;
    QSslSocket *_tlsSocket = nullptr; // _socket, when it is a TLS one
    Handler _handler;
    QByteArray _buffer;
    qint64 _requestBodyToSkip = 0;
    State _state = State::ReadingRequest;
    bool _keepAlive = true;
    HttpResponse::Delivery _delivery = HttpResponse::Delivery::Complete;
    StreamedBody _streamedBody;
    qint64 _rateLimit = 0;      // bytes per second of a rate-limited body
    qint64 _throttleSlice = 0;  // a tick's worth of the rate
    qint64 _throttleSent = 0;   // of the rate-limited body, counting from _throttleClock's start
    QElapsedTimer _throttleClock;
    std::optional<HttpRequest> _heldRequest;
    QTimer _idleTimer;     // closes a kept-alive connection nobody uses
    QTimer _stallTimer;    // ends a stalled response eventually
    QTimer _throttleTimer; // runs while a rate-limited body goes out
};

} // namespace DemoPortalDetail
