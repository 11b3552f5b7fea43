/*
 * Carries one HTTP request from start() to a single finished() signal, driven by the reply's
 * signals. Arriving data leads to writeAvailable, which has checkAnswer test the status and range
 * and open the file before the first write; the reply's end leads to onFinished. Timeouts,
 * refusals and aborts go through fail, which records the first reason and aborts the reply, so
 * that they end in onFinished too. Once _done is set, late calls do nothing.
 */
#include "file_transfer.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// What the network keeps of a body before it is written: memory per transfer stays about here.
constexpr qint64 readBufferBytes = 1 << 20;
constexpr qint64 writeChunkBytes = 256 * 1024;
constexpr int progressEveryMs = 100;

struct ContentRange
{
    qint64 first = -1;
    qint64 last = -1;
};

// "bytes 0-99/1000" (the total may be "*").
ContentRange parseContentRange(const QByteArray &header)
{
    static const QRegularExpression form(u"^\\s*bytes\\s+(\\d+)-(\\d+)/(\\d+|\\*)\\s*$"_s);
    const QRegularExpressionMatch match = form.match(QString::fromLatin1(header));
    // A missing or malformed header leaves first at -1, which cannot match a requested start of 0
    // or more. For "bytes 0-99/1000" the result is 0 and 99; the total is not kept.
    if (!match.hasMatch())
        return {};
    return {match.captured(1).toLongLong(), match.captured(2).toLongLong()};
}

bool isRedirect(int status)
{
    return status >= 300 && status < 400;
}

} // namespace

FileTransfer::FileTransfer(TransferRequest request, Timeouts timeouts)
    : _request(std::move(request))
    , _timeouts(timeouts)
    , _connectTimer(this)
    , _idleTimer(this)
{
    // Children, so that they move to the transfers' thread with the transfer.
    _connectTimer.setSingleShot(true);
    _idleTimer.setSingleShot(true);
    connect(&_connectTimer, &QTimer::timeout, this, [this] {
        fail(TransferResult::Failure::ConnectTimeout, u"Connection to %1 timed out"_s.arg(_request.url.host()));
    });
    connect(&_idleTimer, &QTimer::timeout, this, [this] {
        fail(TransferResult::Failure::ReceiveTimeout, u"No data received from %1 in time"_s.arg(_request.url.host()));
    });
}

FileTransfer::~FileTransfer()
{
    if (_reply) {
        // Disconnected first, since abort() makes the reply emit finished(), which would call back
        // into an object being destroyed.
        _reply->disconnect(this);
        _reply->abort();
        _reply->deleteLater();
    }
}

void FileTransfer::start(QNetworkAccessManager *network)
{
    if (_done)
        return;
    QNetworkRequest request(_request.url);
    // One connection per request: parts must not share one multiplexed stream.
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    if (_request.rangeFirst) {
        // First 100 and last 199 give "bytes=100-199"; without a last, "bytes=100-" asks for the
        // rest of the file.
        const QByteArray last = _request.rangeLast ? QByteArray::number(*_request.rangeLast) : QByteArray();
        request.setRawHeader("Range", "bytes=" + QByteArray::number(*_request.rangeFirst) + '-' + last);
        // Byte ranges are of the stored file, never of a compressed form of it.
        request.setRawHeader("Accept-Encoding", "identity");
    }
    _reply = _request.headOnly ? network->head(request) : network->get(request);
    _reply->setReadBufferSize(readBufferBytes);
    // Any sign of life ends the connect phase and restarts the idle timer, which must not be armed
    // again once the transfer is done.
    const auto alive = [this] {
        _connectTimer.stop();
        if (!_done)
            _idleTimer.start(_timeouts.idle);
    };
    connect(_reply, &QNetworkReply::requestSent, this, alive);
    connect(_reply, &QNetworkReply::metaDataChanged, this, alive);
    connect(_reply, &QNetworkReply::downloadProgress, this, alive);
    connect(_reply, &QNetworkReply::readyRead, this, &FileTransfer::writeAvailable);
    connect(_reply, &QNetworkReply::finished, this, &FileTransfer::onFinished);
    _connectTimer.start(_timeouts.connect);
    _sinceReport.start();
}

void FileTransfer::abort()
{
    fail(TransferResult::Failure::Cancelled, u"Download cancelled"_s);
}

void FileTransfer::fail(TransferResult::Failure failure, const QString &message)
{
    if (_done || _result.failure != TransferResult::Failure::None)
        return;
    _result.failure = failure;
    _result.errorString = message;
    // Before start() there is no reply whose end could finish the transfer, so it finishes here,
    // and a later start() returns at once.
    if (!_reply) {
        onFinished();
        return;
    }
    // Not from inside the reply's own signals: aborting there re-enters them. Nothing more is
    // written meanwhile, and the abort finishes the reply, and so this transfer.
    QMetaObject::invokeMethod(this, [this] {
        // The reply may have finished before this queued call runs; then nothing is left to abort.
        if (!_done && _reply->isRunning())
            _reply->abort();
    }, Qt::QueuedConnection);
}

// True once the answer is known to be the one asked for and the file is open for it.
bool FileTransfer::checkAnswer()
{
    if (_answerChecked)
        return true;
    const int status = _reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // No status yet, or a redirect: not a failure at this point. If no other answer follows and
    // the reply reports no error, onFinished says that none came.
    if (status == 0 || isRedirect(status))
        return false;
    _result.statusCode = status;
    bool lengthOk = false;
    const qint64 length = _reply->rawHeader("Content-Length").trimmed().toLongLong(&lengthOk);
    _result.contentLength = lengthOk && length >= 0 ? length : -1;
    const QByteArray encoding = _reply->rawHeader("Content-Encoding").trimmed().toLower();
    _result.compressed = !encoding.isEmpty() && encoding != "identity";
    if (status >= 400) {
        const QString reason = _reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        fail(TransferResult::Failure::HttpStatus, u"HTTP %1 %2"_s.arg(status).arg(reason).trimmed());
        return false;
    }
    if (_request.rangeFirst) {
        const ContentRange range = parseContentRange(_reply->rawHeader("Content-Range"));
        // A plain 200 would carry the file from byte 0, and storing that as the part would corrupt
        // the result, so only a 206 with the exact bounds passes.
        if (status != 206 || range.first != *_request.rangeFirst
            || (_request.rangeLast && range.last != *_request.rangeLast)) {
            fail(TransferResult::Failure::RangeRefused, u"The server did not send the requested part"_s);
            return false;
        }
    }
    _answerChecked = true;
    if (_request.headOnly)
        return true;
    // Only now is the path touched, so a refused answer leaves earlier bytes there intact.
    _file.setFileName(_request.filePath);
    // Unbuffered: the chunks are large already, and a second buffer would only copy them again.
    const QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Unbuffered
        | (_request.append ? QIODevice::Append : QIODevice::Truncate);
    if (!_file.open(mode)) {
        fail(TransferResult::Failure::File, u"Cannot write %1: %2"_s.arg(_file.fileName(), _file.errorString()));
        return false;
    }
    return true;
}

void FileTransfer::writeAvailable()
{
    if (_done || _result.failure != TransferResult::Failure::None || !checkAnswer() || _request.headOnly)
        return;
    if (_chunk.isEmpty())
        _chunk.resize(writeChunkBytes);
    while (_reply->bytesAvailable() > 0) {
        const qint64 read = _reply->read(_chunk.data(), _chunk.size());
        if (read <= 0)
            break;
        if (_file.write(_chunk.constData(), read) != read) {
            fail(TransferResult::Failure::File, u"Cannot write %1: %2"_s.arg(_file.fileName(), _file.errorString()));
            return;
        }
        _result.bytesWritten += read;
    }
    reportProgress(false);
}

void FileTransfer::reportProgress(bool force)
{
    if (!force && _sinceReport.elapsed() < progressEveryMs)
        return;
    _sinceReport.restart();
    // The Content-Length of a compressed body cannot be compared with the bytes written, so the
    // length is given as unknown.
    Q_EMIT progress(_result.bytesWritten, _result.compressed ? -1 : _result.contentLength);
}

void FileTransfer::onFinished()
{
    if (_done)
        return;
    if (_result.failure == TransferResult::Failure::None && _reply) {
        // An answer without a body brings no readyRead, so it is checked, and its empty file
        // created, here at the latest; writeAvailable then takes what is still buffered.
        checkAnswer();
        writeAvailable();
    }
    _done = true;
    _connectTimer.stop();
    _idleTimer.stop();
    // After an abort from fail the reply has an error too, but the reason recorded earlier stands.
    if (_result.failure == TransferResult::Failure::None && _reply && _reply->error() != QNetworkReply::NoError) {
        _result.failure = TransferResult::Failure::Network;
        _result.errorString = _reply->errorString();
    }
    if (_result.failure == TransferResult::Failure::None && !_answerChecked) {
        _result.failure = TransferResult::Failure::Network;
        _result.errorString = u"No answer from %1"_s.arg(_request.url.host());
    }
    if (_file.isOpen() && !_file.flush() && _result.failure == TransferResult::Failure::None) {
        _result.failure = TransferResult::Failure::File;
        _result.errorString = u"Cannot write %1: %2"_s.arg(_file.fileName(), _file.errorString());
    }
    _file.close();
    // What reached the file counts, also when the transfer broke off: a continuation starts there.
    if (_answerChecked && !_request.headOnly)
        reportProgress(true);
    // Sent last, after the file is closed, so a receiver can open or rename it.
    Q_EMIT finished(_result);
}
