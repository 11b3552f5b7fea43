/*
 * Reads an XMLTV file, plain or gzipped, into an EpgGuide piece by piece. readFile picks a source
 * by the file's first two bytes, appends its pieces to one buffer, and passes the scanner's
 * matches to an EpgGuideBuilder. For gzip a worker thread inflates ahead through a bounded queue,
 * guarded by one mutex and one condition variable, and from then on only that thread reads the
 * file. An error from the source ends the read without a guide.
 */
#include "guide_reader.h"

#include "epg_guide_builder.h"
#include "gzip_inflater.h"
#include "xmltv_scanner.h"

#include <QFile>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype pieceBytes = 4 << 20;
// Three pieces of about 4 MiB keep some 12 MiB waiting, besides the piece being filled.
constexpr qsizetype queuedPieces = 3; // inflated ahead of the scan, at the most

// The text of the file, piece after piece.
class TextPieces
{
public:
    virtual ~TextPieces() = default;
    // Appends the next piece, at most pieceBytes, to `buffer`; false when the text has ended or
    // failed (error() then says why).
    virtual bool next(std::vector<char> &buffer) = 0;
    [[nodiscard]] QString error() const { return _error; }

protected:
    QString _error;
};

class PlainPieces : public TextPieces
{
public:
    explicit PlainPieces(QFile &file)
        : _file(file)
    {
    }

    bool next(std::vector<char> &buffer) override
    {
        const size_t before = buffer.size();
        // Grown first so that the file is read straight into the vector, then cut back to what
        // came: 100 bytes held and 50 read leave 150. A failed read returns -1 and counts as 0.
        buffer.resize(before + pieceBytes);
        const qint64 read = _file.read(buffer.data() + before, pieceBytes);
        buffer.resize(before + size_t(std::max<qint64>(read, 0)));
        _total += std::max<qint64>(read, 0);
        if (read < 0)
            _error = _file.errorString();
        else if (_total > GuideReader::maxTextBytes)
            _error = u"Larger than %1 MiB"_s.arg(GuideReader::maxTextBytes >> 20);
        // The last text still comes with true; the end shows only in the following read of 0
        // bytes.
        return read > 0 && _error.isEmpty();
    }

private:
    QFile &_file;
    qint64 _total = 0;
};

// Inflates on a thread of its own, a few pieces ahead of the reader.
class InflatedPieces : public TextPieces
{
public:
    explicit InflatedPieces(QFile &file)
        : _file(file)
        , _worker([this] { inflateAll(); })
    {
    }

    ~InflatedPieces() override
    {
        {
            // The worker may be waiting in handOver for room. Setting the flag under the mutex
            // keeps the wake-up from falling between its test and its wait, and the join must be
            // over before the members it uses go away.
            std::lock_guard lock(_mutex);
            _stopped = true;
        }
        _changed.notify_all();
        _worker.join();
    }

    bool next(std::vector<char> &buffer) override
    {
        std::unique_lock lock(_mutex);
        _changed.wait(lock, [this] { return !_ready.empty() || _finished; });
        // Pieces queued before a failure are still handed out; the failure is reported once the
        // queue is empty.
        if (_ready.empty()) {
            _error = _failure;
            return false;
        }
        const QByteArray &piece = _ready.front();
        buffer.insert(buffer.end(), piece.cbegin(), piece.cend());
        _ready.pop_front();
        _changed.notify_all();
        return true;
    }

private:
    void inflateAll()
    {
        GzipInflater inflater(GuideReader::maxTextBytes);
        QByteArray piece;
        piece.reserve(pieceBytes);
        const GzipInflater::Sink collect = [&](QByteArrayView text) {
            piece += text;
            // Gathers text until a piece is full, then goes on with an empty one. The sink returns
            // false only when the reader has stopped listening, which makes feed() stop too.
            return piece.size() < pieceBytes || handOver(std::exchange(piece, {}));
        };
        QByteArray compressed(1 << 20, Qt::Uninitialized);
        QString failure;
        for (;;) {
            const qint64 read = _file.read(compressed.data(), compressed.size());
            if (read < 0) {
                failure = _file.errorString();
                break;
            }
            if (read == 0) {
                if (!inflater.finish())
                    failure = inflater.error();
                break;
            }
            if (!inflater.feed(QByteArrayView(compressed.constData(), read), collect)) {
                failure = inflater.error();
                break;
            }
        }
        // The remainder must be queued before _finished is set, or next() could report the end
        // without it. It also has to happen before the lock below, since handOver locks the same
        // mutex.
        if (failure.isEmpty() && !piece.isEmpty())
            handOver(std::move(piece));
        std::lock_guard lock(_mutex);
        _failure = failure;
        _finished = true;
        _changed.notify_all();
    }

    // False when the reader has stopped listening.
    bool handOver(QByteArray piece)
    {
        std::unique_lock lock(_mutex);
        // A slow scan holds the inflating back here instead of letting the queue grow.
        _changed.wait(lock, [this] { return qsizetype(_ready.size()) < queuedPieces || _stopped; });
        if (_stopped)
            return false;
        _ready.push_back(std::move(piece));
        _changed.notify_all();
        return true;
    }

    QFile &_file;
    std::mutex _mutex;
    std::condition_variable _changed;
    std::deque<QByteArray> _ready;
    bool _finished = false;
    bool _stopped = false;
    QString _failure;
    std::thread _worker; // last: starts once the rest is there
};

GuideReader::Result failed(const QString &path, const QString &why)
{
    return {nullptr, u"Cannot read the guide %1: %2"_s.arg(path, why), 0};
}

} // namespace

namespace GuideReader {

Result readFile(const QString &path, const QDateTime &now)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failed(path, file.errorString());
    char magic[2] = {};
    // peek() leaves the bytes unread, so the chosen source starts at the beginning of the file. A
    // failed peek gives -1, taken as no bytes.
    const qint64 magicSize = file.peek(magic, sizeof magic);
    // Declared after file and so destroyed before it: the worker is joined while the QFile it
    // reads still exists.
    std::unique_ptr<TextPieces> pieces;
    if (GzipInflater::looksLikeGzip(QByteArrayView(magic, std::max<qint64>(magicSize, 0))))
        pieces = std::make_unique<InflatedPieces>(file);
    else
        pieces = std::make_unique<PlainPieces>(file);

    // One buffer for the whole file, so that its pages are reused: what a scan leaves (the start
    // of a programme) moves to its front, and the next piece goes after it.
    std::vector<char> buffer;
    // Room for a full piece behind a remainder of up to the same size; a longer remainder makes
    // the vector grow.
    buffer.reserve(2 * pieceBytes);
    std::optional<XmlEncoding> encoding;
    std::optional<EpgGuideBuilder> builder;
    bool more = true;
    while (more) {
        more = pieces->next(buffer);
        if (!pieces->error().isEmpty())
            return failed(path, pieces->error());
        const QByteArrayView text(buffer.data(), qsizetype(buffer.size()));
        // Done in the first pass, even for an empty file, so builder is set whenever the loop runs
        // to its end.
        if (!encoding) {
            encoding = XmlText::declaredEncoding(text.first(std::min<qsizetype>(text.size(), 1024)));
            if (!encoding)
                return failed(path, u"its declared encoding is not one this reader knows"_s);
            builder.emplace(*encoding, now);
        }
        const XmltvScanner scanner(*encoding);
        // The scanner learns from !more that no text follows, and returns how many bytes it is
        // done with. If 4,000,000 of 4,194,304 are done, 194,304 move to the front. add() copies
        // what it keeps, so the matches need not outlast the erase.
        const qsizetype done = scanner.scan(text, !more, [&](const XmltvScanner::Match &match) { builder->add(match); });
        buffer.erase(buffer.begin(), buffer.begin() + done);
    }
    // Read before take(), which sets the count back to 0.
    const qint64 kept = builder->keptCount();
    return {std::make_shared<const EpgGuide>(builder->take()), {}, kept};
}

} // namespace GuideReader
