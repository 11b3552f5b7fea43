/*
 * Matches the programme pattern by hand on the raw bytes. scan() gets a candidate from
 * findOpening(), and matchAt() tries the rest of the pattern there with a Cursor, whose steps run
 * in order until one does not give Ok. A step that lacks bytes it must have gives More while
 * further pieces can come, so that the caller offers the same bytes again, and Fail once the text
 * is final. The views in a Match point into the scanned text, so they last only as long as its
 * buffer.
 */
#include "xmltv_scanner.h"

#include <cstring>
#include <string_view>

namespace {

constexpr std::string_view opening = "<programme start=\"";

// Reads the pattern's pieces from `p` on; each step either moves on or says why it cannot.
class Cursor
{
public:
    Cursor(const char *p, const char *end, bool final, XmlEncoding encoding)
        : p(p)
        , _end(end)
        , _final(final)
        , _encoding(encoding)
    {
    }

    enum Step { Ok, Fail, More };

    Step literal(std::string_view text)
    {
        const qsizetype available = _end - p;
        const qsizetype compared = std::min<qsizetype>(available, qsizetype(text.size()));
        // Compares only the bytes at hand: a wrong start fails at once, while a right one cut
        // short, such as "sto" of "stop=", asks for more.
        if (std::memcmp(p, text.data(), size_t(compared)) != 0)
            return Fail;
        if (compared < qsizetype(text.size()))
            return runOut();
        p += text.size();
        return Ok;
    }

    Step digits(qsizetype count, QByteArrayView &group)
    {
        for (qsizetype i = 0; i < count; ++i) {
            if (p + i == _end)
                return runOut();
            if (p[i] < '0' || p[i] > '9')
                return Fail;
        }
        // p moves only when all the digits are there, so a failed or cut group leaves it at the
        // group's start.
        group = QByteArrayView(p, count);
        p += count;
        return Ok;
    }

    // [+-]\d{4}
    Step offset(QByteArrayView &group)
    {
        if (p == _end)
            return runOut();
        if (*p != '+' && *p != '-')
            return Fail;
        const char *sign = p++;
        QByteArrayView digits4;
        const Step step = digits(4, digits4);
        // The sign stands right before the digits, so one view of five bytes, such as "+0130",
        // covers both.
        if (step == Ok)
            group = QByteArrayView(sign, 5);
        return step;
    }

    // \s*: white space of the text's encoding, as much as there is.
    Step spaces()
    {
        for (;;) {
            // White space may be absent, so the end of the final text is Ok here; before that, the
            // next piece may go on with more of it.
            if (p == _end)
                return _final ? Ok : More;
            const qsizetype width = spaceWidth();
            if (width < 0)
                return More; // a piece of a wide space at the end: it may be one
            if (width == 0)
                return Ok;
            p += width;
        }
    }

    // Everything up to the next `stop` character (at least `least` bytes), which is not taken.
    Step until(char stop, qsizetype least, QByteArrayView &group)
    {
        // The first stop character is the only possible end, because the pattern's groups exclude
        // just that character. This is why the cursor never has to go back and try a longer group.
        const void *found = std::memchr(p, stop, size_t(_end - p));
        if (!found)
            return runOut();
        const char *at = static_cast<const char *>(found);
        // The channel asks for at least one byte, so channel="" is no match, while an empty title
        // is.
        if (at - p < least)
            return Fail;
        group = QByteArrayView(p, at - p);
        p = at;
        return Ok;
    }

    const char *p;

private:
    Step runOut() const { return _final ? Fail : More; }

    // The length of the white space at p: 0 when there is none, -1 when the text ends inside
    // what may be a wide one.
    qsizetype spaceWidth() const
    {
        const auto byte = [this](qsizetype i) { return static_cast<unsigned char>(p[i]); };
        const unsigned char c = byte(0);
        if (c == ' ' || (c >= '\t' && c <= '\r'))
            return 1;
        if (_encoding != XmlEncoding::Utf8)
            return c == 0xA0 ? 1 : 0;
        const qsizetype available = _end - p;
        // Compares byte by byte, to tell a cut sequence from a different one: E2 alone at the end
        // of a piece gives -1, but E2 followed by 41 gives 0.
        const auto sequence = [&](std::initializer_list<unsigned char> lead, auto lastOk) -> qsizetype {
            qsizetype i = 0;
            for (const unsigned char expected : lead) {
                if (i == available)
                    return _final ? 0 : -1;
                if (byte(i) != expected)
                    return 0;
                ++i;
            }
            if (i == available)
                return _final ? 0 : -1;
            return lastOk(byte(i)) ? i + 1 : 0;
        };
        switch (c) {
        case 0xC2: // U+00A0
            return sequence({0xC2}, [](unsigned char b) { return b == 0xA0; });
        case 0xE1: // U+1680
            return sequence({0xE1, 0x9A}, [](unsigned char b) { return b == 0x80; });
        case 0xE2: { // U+2000-U+200A, U+2028, U+2029, U+202F; U+205F
            // The second byte tells the two groups apart. When it has not come yet, the 80 branch
            // below reports the cut for both.
            if (available >= 2 && byte(1) == 0x81)
                return sequence({0xE2, 0x81}, [](unsigned char b) { return b == 0x9F; });
            return sequence({0xE2, 0x80},
                            [](unsigned char b) { return b <= 0x8A && b >= 0x80 ? true : b == 0xA8 || b == 0xA9 || b == 0xAF; });
        }
        case 0xE3: // U+3000
            return sequence({0xE3, 0x80}, [](unsigned char b) { return b == 0x80; });
        case 0xEF: // U+FEFF
            return sequence({0xEF, 0xBB}, [](unsigned char b) { return b == 0xBF; });
        default:
            return 0;
        }
    }

    const char *_end;
    bool _final;
    XmlEncoding _encoding;
};

} // namespace

const char *XmltvScanner::findOpening(const char *from, const char *end)
{
    // Where nothing is found in a piece that is not the last, scan() holds back up to 17 bytes,
    // enough for an opening cut between two pieces.
    if (end - from < qsizetype(opening.size()))
        return nullptr;
    return static_cast<const char *>(memmem(from, size_t(end - from), opening.data(), opening.size()));
}

XmltvScanner::Outcome XmltvScanner::matchAt(const char *at, const char *end, bool final, Match &match,
                                            const char *&matchEnd) const
{
    Cursor c(at + opening.size(), end, final, _encoding);
    QByteArrayView skipped;
    Cursor::Step last = Cursor::Ok;
    // Keeps the result of the step that stopped the chain; && runs nothing after it, so `last`
    // tells a mismatch from a lack of bytes.
    const auto ok = [&last](Cursor::Step step) {
        last = step;
        return step == Cursor::Ok;
    };
    const bool matched = ok(c.digits(14, match.start)) && ok(c.spaces()) && ok(c.offset(match.startOffset))
        && ok(c.literal("\"")) && ok(c.spaces()) && ok(c.literal("stop=\"")) && ok(c.digits(14, match.stop))
        && ok(c.spaces()) && ok(c.offset(match.stopOffset)) && ok(c.literal("\"")) && ok(c.spaces())
        && ok(c.literal("channel=\"")) && ok(c.until('"', 1, match.channel)) && ok(c.literal("\">"))
        && ok(c.spaces()) && ok(c.literal("<title")) && ok(c.until('>', 0, skipped)) && ok(c.literal(">"))
        && ok(c.until('<', 0, match.title)) && ok(c.literal("</title>"));
    // On NeedMore, scan() stops at this candidate, and the whole programme is matched again from
    // its opening. Groups already filled in `match` are not reported.
    if (!matched)
        return last == Cursor::More ? Outcome::NeedMore : Outcome::NoMatch;

    // The description that may follow is part of the match: the next search starts after it.
    matchEnd = c.p;
    const bool described = ok(c.spaces()) && ok(c.literal("<desc")) && ok(c.until('>', 0, skipped))
        && ok(c.literal(">")) && ok(c.until('<', 0, skipped)) && ok(c.literal("</desc>"));
    // A description that does not match leaves matchEnd after the title, and the programme still
    // counts. One that is cut has to wait, or the end of the match would depend on where the text
    // was split.
    if (described)
        matchEnd = c.p;
    else if (last == Cursor::More)
        return Outcome::NeedMore;
    return Outcome::Match;
}
