#pragma once

#include "transfer_types.h"

#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QTimer>

#include <chrono>

class QNetworkAccessManager;
class QNetworkReply;

// One request of a download, carried out on the transfers' thread: the answer is checked before a
// byte is written, then streamed to the file as it arrives, so that memory stays at the size of the
// network's read buffer whatever the file's size. Reports progress a few times a second and
// finished() exactly once.
class FileTransfer : public QObject
{
    Q_OBJECT

public:
    struct Timeouts
    {
        std::chrono::milliseconds connect{15'000};
        std::chrono::milliseconds idle{20'000};
    };

    FileTransfer(TransferRequest request, Timeouts timeouts);
    ~FileTransfer() override;

    // On the transfers' thread.
    void start(QNetworkAccessManager *network);
    void abort();

Q_SIGNALS:
    // Bytes written by this request, and the announced length of its body (-1: unknown).
    void progress(qint64 written, qint64 announced);
    void finished(const TransferResult &result);

private:
    bool checkAnswer();
    void writeAvailable();
    void fail(TransferResult::Failure failure, const QString &message);
    void onFinished();
    void reportProgress(bool force);

    TransferRequest _request;
    Timeouts _timeouts;
    QNetworkReply *_reply = nullptr;
    QFile _file;
    QByteArray _chunk; // one buffer for every read of the body
    TransferResult _result;
    bool _answerChecked = false;
    bool _done = false;
    QTimer _connectTimer;
    QTimer _idleTimer;
    QElapsedTimer _sinceReport;
};
