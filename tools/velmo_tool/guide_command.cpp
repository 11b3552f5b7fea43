/*
 * Reads one guide file and prints what it holds around a moment as JSON lines. run sorts the
 * arguments into a file, a time and the dump flag, lets GuideReader do the reading, then walks the
 * channels and builds each line from text fragments. The same moment goes to the reader and to the
 * search for the current programme, so both agree on what now means.
 */
#include "guide_command.h"

#include "guide_reader.h"
#include "json_text.h"

#include <cstdio>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

constexpr auto timeForm = "yyyy-MM-ddTHH:mm:ssZ";

// The Z in timeForm is a plain letter, not a conversion, so the instant must be in UTC first:
// 14:00 at UTC+2 is written as 12:00:00Z.
QString utcText(const QDateTime &instant)
{
    return instant.toUTC().toString(QLatin1StringView(timeForm));
}

std::optional<QDateTime> parseTime(const QString &text)
{
    QDateTime time = QDateTime::fromString(text, QLatin1StringView(timeForm));
    if (!time.isValid())
        return std::nullopt;
    // fromString yields local time here. Setting the spec keeps the clock digits and relabels them
    // as UTC, where toUTC would shift them by the local offset.
    time.setTimeSpec(Qt::UTC);
    return time;
}

QString programmeMembers(const EpgProgram &program)
{
    return u"\"title\":"_s + JsonText::quoted(program.title) + u",\"start\":\""_s + utcText(program.start)
        + u"\",\"stop\":\""_s + utcText(program.stop) + u'"';
}

void writeLine(QString line)
{
    line += u'\n';
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

} // namespace

int GuideCommand::run(const QStringList &arguments)
{
    QStringList positional;
    std::optional<QDateTime> now = QDateTime::currentDateTimeUtc();
    bool dump = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == u"--dump")
            dump = true;
        else if (arguments[i] == u"--now" && i + 1 < arguments.size())
            now = parseTime(arguments[++i]);
        else
            positional << arguments[i];
    }
    // now is empty only when --now was given a text that does not match timeForm.
    if (positional.size() != 1 || !now) {
        std::fputs("usage: velmo-tool guide FILE [--now 2026-12-15T12:00:00Z] [--dump]\n", stderr);
        return 2;
    }
    const GuideReader::Result read = GuideReader::readFile(positional.constFirst(), *now);
    if (!read.guide) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(read.error));
        return 1;
    }
    for (const QString &id : read.guide->channelIds()) {
        const QString channel = u"{\"channel\":"_s + JsonText::quoted(id);
        const QList<EpgProgram> programs = read.guide->programs(id);
        if (dump) {
            for (const EpgProgram &program : programs)
                writeLine(channel + u',' + programmeMembers(program) + u'}');
            continue;
        }
        const EpgProgram *on = read.guide->nowPlaying(id, *now);
        writeLine(channel + u",\"programmes\":"_s + QString::number(programs.size()) + u",\"now\":"_s
                  + (on ? u'{' + programmeMembers(*on) + u'}' : u"null"_s) + u'}');
    }
    std::fflush(stdout);
    return 0;
}
