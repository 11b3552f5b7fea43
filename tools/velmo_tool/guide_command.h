#pragma once

#include <QStringList>

// velmo-tool guide FILE [--now TIME] [--dump]: the programmes an XMLTV guide file keeps around
// TIME (UTC, "2026-12-15T12:00:00Z"; default now), as JSON lines. Without --dump one line per
// guide channel id that kept a programme, ids in byte order:
//   {"channel":ID,"programmes":N,"now":{"title":T,"start":S,"stop":E}}   ("now":null: nothing on)
// With --dump one line per kept programme, channels in byte order, each in start order:
//   {"channel":ID,"title":T,"start":S,"stop":E}
// Exit 1, with a message on stderr, when the file cannot be read.
namespace GuideCommand {

int run(const QStringList &arguments);

} // namespace GuideCommand
