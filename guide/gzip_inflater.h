#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <memory>

// Inflates gzip data that arrives in pieces (members one after another count as one text),
// handing the text on in blocks, and refuses more text than a limit: a small body cannot fill
// the disk or the memory.
class GzipInflater
{
public:
    // Takes each block of text; false stops the inflation (the receiver's failure, said by it).
    using Sink = std::function<bool(QByteArrayView text)>;

    explicit GzipInflater(qint64 limit);
    ~GzipInflater();
    GzipInflater(const GzipInflater &) = delete;
    GzipInflater &operator=(const GzipInflater &) = delete;

    // The next piece of the compressed data; false on data that is not gzip, a text over the limit,
    // or a sink that said no (error() says which, but for the sink).
    bool feed(QByteArrayView compressed, const Sink &sink);
    // The data has ended: false when it ended inside a member.
    bool finish();
    [[nodiscard]] QString error() const { return _error; }
    [[nodiscard]] qint64 inflatedBytes() const { return _inflated; }

    // Whether the bytes start as gzip data does.
    [[nodiscard]] static bool looksLikeGzip(QByteArrayView head);

private:
    struct Stream;
    std::unique_ptr<Stream> _stream;
    QByteArray _block;
    qint64 _limit;
    qint64 _inflated = 0;
    bool _inMember = false;
    QString _error;
};
