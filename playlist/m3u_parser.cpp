#include "m3u_parser.h"

#include "body_compactor.h"
#include "byte_search.h"
#include "text_whitespace.h"
#include "utf8_validation.h"

#include <cstring>

using namespace Qt::StringLiterals;

namespace {

constexpr QByteArrayView groupPrefix = "group-title=\"";
constexpr QByteArrayView logoPrefix = "tvg-logo=\"";

bool startsWithHttp(QByteArrayView value)
{
    return value.startsWith("http://") || value.startsWith("https://");
}

// Hands out the lines of a text split at "\n", "\r\n" and "\r".
class LineReader
{
public:
    explicit LineReader(QByteArrayView text)
        : _p(text.data())
        , _end(text.data() + text.size())
    {
    }

    bool next(QByteArrayView &line)
    {
        if (_p >= _end)
            return false;
        const char *lf = static_cast<const char *>(std::memchr(_p, '\n', size_t(_end - _p)));
        const char *stop = lf ? lf : _end;
        const char *cr = static_cast<const char *>(std::memchr(_p, '\r', size_t(stop - _p)));
        if (cr) {
            line = QByteArrayView(_p, cr - _p);
            _p = (cr + 1 == lf) ? lf + 1 : cr + 1;
        } else {
            line = QByteArrayView(_p, stop - _p);
            _p = lf ? lf + 1 : _end;
        }
        return true;
    }
    // Where the next line starts.
    [[nodiscard]] const char *position() const { return _p; }

private:
    const char *_p;
    const char *_end;
};

bool holdsLineSeparator(QByteArrayView value)
{
    // U+2028 and U+2029 are E2 80 A8 and E2 80 A9; `.` of a regular expression stops at them.
    // Almost every value is ASCII: look for the lead byte before searching for the sequences.
    return value.contains('\xE2')
        && (ByteSearch::contains(value, "\xE2\x80\xA8") || ByteSearch::contains(value, "\xE2\x80\xA9"));
}

} // namespace

std::optional<QByteArrayView> M3uParser::attributeValue(QByteArrayView line, QByteArrayView attributePrefix)
{
    qsizetype from = 0;
    while (true) {
        const qsizetype start = ByteSearch::find(line, attributePrefix, from);
        if (start < 0)
            return std::nullopt;
        const qsizetype valueStart = start + attributePrefix.size();
        const qsizetype quote = line.indexOf('"', valueStart);
        if (quote < 0)
            return std::nullopt; // no later match can close either
        const QByteArrayView value = line.sliced(valueStart, quote - valueStart);
        if (!holdsLineSeparator(value))
            return value;
        from = start + 1;
    }
}

namespace {

// The one pass over the lines of data->text, checked already. With a compactor the text is
// rewritten as the pass goes and ends as the bytes it kept.
void readEntries(PlaylistData &data, BodyCompactor *compactor)
{
    const char *base = data.text.constData();
    const auto span = [base](QByteArrayView v) {
        return PlaylistData::Span{quint32(v.data() - base), quint32(v.size())};
    };

    LineReader lines(data.text);
    QByteArrayView raw;
    QByteArrayView pending;
    bool hasPending = false;
    while (lines.next(raw)) {
        const QByteArrayView line = TextWhitespace::trimmedUtf8(raw);
        if (line.isEmpty())
            continue;
        if (line.startsWith("#EXTINF")) {
            pending = line;
            hasPending = true;
            continue;
        }
        if (!hasPending || line.front() == '#')
            continue;

        PlaylistData::Entry entry;
        const qsizetype comma = pending.lastIndexOf(',');
        if (comma < 0 || comma + 1 == pending.size())
            entry.nameUnknown = true;
        else
            entry.name = span(TextWhitespace::trimmedUtf8(pending.sliced(comma + 1)));
        if (const auto logo = M3uParser::attributeValue(pending, logoPrefix); logo && !logo->isEmpty()) {
            entry.logo = span(*logo);
            entry.logoRelative = !startsWithHttp(*logo);
        }
        if (const auto group = M3uParser::attributeValue(pending, groupPrefix)) {
            entry.group = span(*group);
            entry.hasGroup = true;
        }
        entry.url = span(line);
        if (compactor)
            compactor->keep(entry, lines.position());
        data.entries.push_back(entry);
        hasPending = false;
    }
    if (compactor)
        data.text = QByteArray::fromRawData(base, compactor->finish());
}

std::optional<QString> formatError(QByteArrayView body)
{
    if (quint64(body.size()) > quint64(std::numeric_limits<quint32>::max()))
        return u"Playlist too large (%1 bytes)"_s.arg(body.size());
    if (const auto bad = Utf8Validation::firstInvalidByte(body))
        return u"Invalid UTF-8 byte sequence at offset %1"_s.arg(*bad);
    return std::nullopt;
}

} // namespace

namespace {

// The checked text parsed into the playlist that keeps it (and keepAlive, the owner of its memory).
M3uParser::Result readPlaylist(QByteArray text, std::shared_ptr<const void> keepAlive, const QString &mediaBaseUrl,
                               BodyCompactor *compactor)
{
    if (const auto error = formatError(text))
        return {{}, *error};
    auto data = std::make_shared<PlaylistData>();
    data->text = std::move(text);
    data->keepAlive = std::move(keepAlive);
    data->mediaBaseUrl = mediaBaseUrl;
    readEntries(*data, compactor);
    return {std::move(data), {}};
}

} // namespace

M3uParser::Result M3uParser::parse(QByteArray body, const QString &mediaBaseUrl, std::shared_ptr<const void> keepAlive)
{
    return readPlaylist(std::move(body), std::move(keepAlive), mediaBaseUrl, nullptr);
}

M3uParser::Result M3uParser::parseInPlace(char *body, qsizetype size, const QString &mediaBaseUrl,
                                          std::shared_ptr<char> owner)
{
    BodyCompactor compactor(body, size);
    return readPlaylist(QByteArray::fromRawData(body, size), std::move(owner), mediaBaseUrl, &compactor);
}
