/*
 * Turns the comma-separated switch text of a path into a DownloadSwitches. Two tables map names to
 * members, one for plain flags and one for names followed by a number, and a single piece that
 * fits neither rejects the whole text.
 */
#include "download_switches.h"

#include "decimal_number.h"

#include <QStringTokenizer>

#include <utility>

namespace DemoPortalDetail {

std::optional<DownloadSwitches> DownloadSwitches::parse(QStringView text)
{
    DownloadSwitches switches;
    if (text == u"-")
        return switches;

    const std::pair<QStringView, bool DownloadSwitches::*> flags[] = {
        {u"nolength", &DownloadSwitches::noLength}, {u"nohead", &DownloadSwitches::noHead},
        {u"norange", &DownloadSwitches::noRange},   {u"gzip", &DownloadSwitches::gzip},
        {u"failpart", &DownloadSwitches::failPart}, {u"fail", &DownloadSwitches::fail},
        {u"hang", &DownloadSwitches::hang},
    };
    // A name that begins another one comes after it.
    const std::pair<QStringView, std::optional<qint64> DownloadSwitches::*> counted[] = {
        {u"cutonce", &DownloadSwitches::cutOnceAfter},  {u"cut", &DownloadSwitches::cutAfter},
        {u"stallafter", &DownloadSwitches::stallAfter}, {u"rate", &DownloadSwitches::bytesPerSecond},
        {u"failfirst", &DownloadSwitches::failFirst},
    };

    // Compares the whole piece, so "failfirst2" is not mistaken for "fail" and goes on to
    // setCount().
    const auto setFlag = [&switches, &flags](QStringView piece) {
        for (const auto &[name, flag] : flags) {
            if (piece == name) {
                switches.*flag = true;
                return true;
            }
        }
        return false;
    };
    const auto setCount = [&switches, &counted](QStringView piece) {
        for (const auto &[name, count] : counted) {
            if (piece.startsWith(name)) {
                // "cut500" leaves "500" to parse. A switch given twice keeps its last number.
                switches.*count = parseDecimal(piece.sliced(name.size()).toLatin1());
                return (switches.*count).has_value();
            }
        }
        return false;
    };
    // Empty pieces, as in "gzip,,fail", match no name and are rejected too.
    for (const QStringView piece : qTokenize(text, u',')) {
        if (!setFlag(piece) && !setCount(piece))
            return std::nullopt;
    }
    // Refused because a rate of 0 would later mean unlimited. An absent rate does not equal 0 and
    // passes.
    if (switches.bytesPerSecond == 0)
        return std::nullopt;
    return switches;
}

} // namespace DemoPortalDetail
