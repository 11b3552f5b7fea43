#include "m3u_parser.h"

#include "text_whitespace.h"
#include "utf8_validation.h"

#include <cstring>
#include <string_view>

using namespace Qt::StringLiterals;

namespace {

constexpr QByteArrayView groupPrefix = "group-title=\"";
constexpr QByteArrayView logoPrefix = "tvg-logo=\"";

std::string_view sv(QByteArrayView v)
{
    return {v.data(), size_t(v.size())};
}

// Position of needle in text at or after from, or npos. glibc's memmem is several times faster
// than a first-character scan for the short attribute names searched on every line.
size_t find(std::string_view text, std::string_view needle, size_t from)
{
#ifdef __GLIBC__
    if (from > text.size())
        return std::string_view::npos;
    const void *hit = memmem(text.data() + from, text.size() - from, needle.data(), needle.size());
    return hit ? size_t(static_cast<const char *>(hit) - text.data()) : std::string_view::npos;
#else
    return text.find(needle, from);
#endif
}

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

private:
    const char *_p;
    const char *_end;
};

bool holdsLineSeparator(QByteArrayView value)
{
    // U+2028 and U+2029 are E2 80 A8 and E2 80 A9; `.` of a regular expression stops at them.
    return sv(value).find("\xE2\x80\xA8") != std::string_view::npos
        || sv(value).find("\xE2\x80\xA9") != std::string_view::npos;
}

} // namespace

std::optional<QByteArrayView> M3uParser::attributeValue(QByteArrayView line, QByteArrayView attributePrefix)
{
    const std::string_view text = sv(line);
    size_t from = 0;
    while (true) {
        const size_t start = find(text, sv(attributePrefix), from);
        if (start == std::string_view::npos)
            return std::nullopt;
        const size_t valueStart = start + size_t(attributePrefix.size());
        const size_t quote = text.find('"', valueStart);
        if (quote == std::string_view::npos)
            return std::nullopt; // no later match can close either
        const QByteArrayView value = line.sliced(qsizetype(valueStart), qsizetype(quote - valueStart));
        if (!holdsLineSeparator(value))
            return value;
        from = start + 1;
    }
}

M3uParser::Result M3uParser::parse(QByteArray body, const QString &mediaBaseUrl, std::shared_ptr<const void> keepAlive)
{
    if (quint64(body.size()) > quint64(std::numeric_limits<quint32>::max()))
        return {{}, u"Playlist too large (%1 bytes)"_s.arg(body.size())};
    if (const auto bad = Utf8Validation::firstInvalidByte(body))
        return {{}, u"Invalid UTF-8 byte sequence at offset %1"_s.arg(*bad)};

    auto data = std::make_shared<PlaylistData>();
    data->text = std::move(body);
    data->keepAlive = std::move(keepAlive);
    data->mediaBaseUrl = mediaBaseUrl;

    const char *base = data->text.constData();
    const auto span = [base](QByteArrayView v) {
        return PlaylistData::Span{quint32(v.data() - base), quint32(v.size())};
    };

    LineReader lines(data->text);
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
        const size_t comma = sv(pending).rfind(',');
        if (comma == std::string_view::npos || comma + 1 == size_t(pending.size()))
            entry.nameUnknown = true;
        else
            entry.name = span(TextWhitespace::trimmedUtf8(pending.sliced(qsizetype(comma + 1))));
        if (const auto logo = attributeValue(pending, logoPrefix); logo && !logo->isEmpty()) {
            entry.logo = span(*logo);
            entry.logoRelative = !startsWithHttp(*logo);
        }
        if (const auto group = attributeValue(pending, groupPrefix)) {
            entry.group = span(*group);
            entry.hasGroup = true;
        }
        entry.url = span(line);
        data->entries.push_back(entry);
        hasPending = false;
    }
    return {std::move(data), {}};
}
