/*
 * Builds an XMLTV document in one string, in the order the format wants: the header, a channel
 * element per distinct tvg-id of the "/live/" entries, then the programmes channel by channel.
 * xmltv() drives it, taking a rotation of titles from titlesFor() and a start and stop text from
 * xmltvTime(). The output depends only on its arguments and the playlist, so equal input gives
 * equal bytes.
 */
#include "demo_guide.h"

#include "demo_catalog.h"

#include <QDateTime>
#include <QSet>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace DemoGuide {

namespace {

constexpr qint64 slotSeconds = 30 * 60;
constexpr qint64 slotsBefore = 24;   // 12 hours
constexpr qint64 slotsAfter = 120;   // 60 hours

// The titles go into the XML unchanged, so markup characters in them must already be entities. The
// first matching test wins, and ids that match none get the last list.
QStringList titlesFor(const QString &channelId)
{
    if (channelId.contains(u"news") || channelId.contains(u"headlines"))
        return {u"Morning Briefing"_s, u"News &amp; Weather"_s, u"World Report"_s, u"Business Today"_s};
    if (channelId.contains(u"sport") || channelId.contains(u"arena") || channelId.contains(u"extra"))
        return {u"Match of the Day"_s, u"Sports Desk"_s, u"Cup Final &quot;Live&quot;"_s, u"Highlights"_s};
    if (channelId.contains(u"kids"))
        return {u"Cartoon Time"_s, u"Planet &lt;Earth&gt; for Kids"_s, u"Story Hour"_s};
    return {u"Late Movie"_s, u"Caf\u00e9 Society"_s, u"Music Hits"_s, u"Documentary"_s};
}

QString xmltvTime(qint64 utcSeconds, int offsetMinutes)
{
    // Moving the instant by the offset and formatting it as UTC yields the channel's wall-clock
    // digits: 12:00 UTC at -330 is written as 06:30 with "-0530".
    const QDateTime local = QDateTime::fromSecsSinceEpoch(utcSeconds + offsetMinutes * 60, Qt::UTC);
    const QChar sign = offsetMinutes < 0 ? u'-' : u'+';
    // The sign is written apart, since -330 / 60 and -330 % 60 would both be negative.
    const int magnitude = std::abs(offsetMinutes);
    return local.toString(u"yyyyMMddHHmmss"_s) + u' ' + sign
        + u"%1%2"_s.arg(magnitude / 60, 2, 10, QChar(u'0')).arg(magnitude % 60, 2, 10, QChar(u'0'));
}

} // namespace

QByteArray xmltv(qint64 nowMs, Encoding encoding)
{
    QStringList ids;
    QSet<QString> seen;
    for (const DemoCatalog::Entry &entry : DemoCatalog::playlistEntries()) {
        if (entry.path.startsWith(u"/live/") && !entry.tvgId.isEmpty() && !seen.contains(entry.tvgId)) {
            seen.insert(entry.tvgId);
            ids << entry.tvgId;
        }
    }
    // The integer division rounds down to a half hour: at 10:47 UTC the current slot starts at
    // 10:30 and the first one at 22:30 the day before.
    const qint64 firstSlot = (nowMs / 1000 / slotSeconds - slotsBefore) * slotSeconds;
    QString text = u"<?xml version=\"1.0\" encoding=\"%1\"?>\n<!DOCTYPE tv SYSTEM \"xmltv.dtd\">\n"
                   u"<tv generator-info-name=\"Velmo demo portal\">\n"_s.arg(encoding == Encoding::Utf8 ? u"UTF-8"_s : u"ISO-8859-1"_s);
    for (const QString &id : std::as_const(ids))
        text += u"  <channel id=\"%1\"><display-name>%1</display-name></channel>\n"_s.arg(id);
    for (qsizetype c = 0; c < ids.size(); ++c) {
        const QStringList titles = titlesFor(ids[c]);
        // Channels take turns by index: 0 is in UTC, 1 at +0100, 2 at -0530, 3 in UTC again.
        const int offsetMinutes = c % 3 == 1 ? 60 : (c % 3 == 2 ? -330 : 0);
        for (qint64 slot = 0; slot < slotsBefore + slotsAfter; ++slot) {
            const qint64 start = firstSlot + slot * slotSeconds;
            // Adding the channel index shifts the rotation, so channels sharing a title list
            // differ in the same slot.
            text += u"  <programme start=\"%1\" stop=\"%2\" channel=\"%3\">\n    <title lang=\"en\">%4</title>\n"
                    u"    <desc lang=\"en\">A demo programme.</desc>\n  </programme>\n"_s.arg(
                        xmltvTime(start, offsetMinutes), xmltvTime(start + slotSeconds, offsetMinutes), ids[c],
                        titles[(c + slot) % titles.size()]);
        }
    }
    text += u"</tv>\n"_s;
    // The bytes must match the encoding declared in the header: the accented letter of a title is
    // one byte in Latin-1 and two in UTF-8.
    return encoding == Encoding::Utf8 ? text.toUtf8() : text.toLatin1();
}

} // namespace DemoGuide
