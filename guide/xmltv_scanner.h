#pragma once

#include "xml_text.h"

#include <QByteArrayView>

// Finds the programmes of an XMLTV guide the way the guide's one pattern does,
//   <programme start="(\d{14})\s*([+-]\d{4})"\s*stop="(\d{14})\s*([+-]\d{4})"\s*channel="([^"]+)">
//   \s*<title[^>]*>([^<]*)</title>(?:\s*<desc[^>]*>([^<]*)</desc>)?
// searched through the text in document order, each search going on where the last match ended:
// a programme counts only with its attributes in that order and its title right after it. By hand
// and on the bytes (the pattern's structure is ASCII; \s takes the encoding's white space, U+00A0
// and the other Unicode spaces included), over a text that comes in pieces.
class XmltvScanner
{
public:
    // The bytes of one match's groups (the description is matched but not reported).
    struct Match
    {
        QByteArrayView start;
        QByteArrayView startOffset;
        QByteArrayView stop;
        QByteArrayView stopOffset;
        QByteArrayView channel;
        QByteArrayView title;
    };

    explicit XmltvScanner(XmlEncoding encoding)
        : _encoding(encoding)
    {
    }

    // Calls onMatch(const Match &) for each match in `text`, in order, and gives how many bytes at
    // the start of `text` are done with: the rest may hold the start of a match, and must come
    // again with what follows. With `final` the text ends there and every byte is done with.
    template<typename OnMatch>
    qsizetype scan(QByteArrayView text, bool final, OnMatch &&onMatch) const
    {
        const char *const begin = text.data();
        const char *const end = begin + text.size();
        const char *from = begin;
        for (;;) {
            const char *candidate = findOpening(from, end);
            if (!candidate)
                return final ? text.size() : std::max<qsizetype>(from - begin, text.size() - (openingSize - 1));
            Match match;
            const char *matchEnd = nullptr;
            switch (matchAt(candidate, end, final, match, matchEnd)) {
            case Outcome::Match:
                onMatch(std::as_const(match));
                from = matchEnd;
                break;
            case Outcome::NoMatch:
                from = candidate + 1;
                break;
            case Outcome::NeedMore:
                return candidate - begin;
            }
        }
    }

private:
    enum class Outcome { Match, NoMatch, NeedMore };
    static constexpr qsizetype openingSize = 18; // <programme start="

    static const char *findOpening(const char *from, const char *end);
    Outcome matchAt(const char *at, const char *end, bool final, Match &match, const char *&matchEnd) const;

    XmlEncoding _encoding;
};
