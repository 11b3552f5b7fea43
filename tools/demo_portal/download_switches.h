#pragma once

#include <QStringView>

#include <optional>

namespace DemoPortalDetail {

// How a route of the download test area misbehaves, by the comma-separated switches in its path
// ("-" for none), e.g. "norange,rate500000". The counted ones ("cutonce", "failfirst") count the
// GETs of the route's exact path since the last reset of the area.
struct DownloadSwitches
{
    bool noLength = false; // "nolength": no Content-Length, the body ends as the connection closes
    bool noHead = false;   // "nohead": HEAD answers 405
    bool noRange = false;  // "norange": Range is ignored, the whole body comes with 200
    bool gzip = false;     // "gzip": the body is gzip-compressed (Content-Encoding)
    bool failPart = false; // "failpart": a GET of a range that starts past byte 0 answers 500
    bool fail = false;     // "fail": every request answers 500
    bool hang = false;     // "hang": no answer at all
    std::optional<qint64> cutAfter;       // "cutN": every GET body ends by a close after N bytes
    std::optional<qint64> cutOnceAfter;   // "cutonceN": only the first GET body is cut
    std::optional<qint64> stallAfter;     // "stallafterN": N body bytes, then nothing more
    std::optional<qint64> bytesPerSecond; // "rateN": the body goes out at about N bytes a second
    std::optional<qint64> failFirst;      // "failfirstK": the first K GETs answer 500

    // Nothing when a switch is unknown or its number is missing or malformed (or a rate is 0).
    static std::optional<DownloadSwitches> parse(QStringView text);
};

} // namespace DemoPortalDetail
