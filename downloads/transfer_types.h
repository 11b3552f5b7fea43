#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QUrl>

#include <optional>

// One HTTP request of a download: a HEAD for the size, or a GET written to a file.
struct TransferRequest
{
    QUrl url;
    bool headOnly = false;
    // A GET of the bytes first..last (last: to the end when absent); the answer must be a 206 for
    // exactly those bytes.
    std::optional<qint64> rangeFirst;
    std::optional<qint64> rangeLast;
    QString filePath;    // GET only
    bool append = false; // write after what the file holds; else the file is replaced
    int connectionPool = 0; // which of the transfers' connection pools carries it
};

struct TransferResult
{
    enum class Failure {
        None,
        Network,        // the connection failed or broke
        ConnectTimeout, // not connected in time
        ReceiveTimeout, // the server went silent
        Cancelled,
        HttpStatus,   // answered with an error status
        RangeRefused, // answered a ranged GET with anything but those bytes
        File,         // the file could not be written
    };

    Failure failure = Failure::None;
    QString errorString;
    int statusCode = 0;
    qint64 contentLength = -1; // the Content-Length header; -1 when absent
    bool compressed = false;   // a Content-Encoding other than identity
    qint64 bytesWritten = 0;   // by this request

    [[nodiscard]] bool ok() const { return failure == Failure::None; }
    // A failure that a continuation from the bytes on disk may mend.
    [[nodiscard]] bool isResumable() const
    {
        return failure == Failure::Network || failure == Failure::ConnectTimeout
            || failure == Failure::ReceiveTimeout;
    }
};

Q_DECLARE_METATYPE(TransferResult)
