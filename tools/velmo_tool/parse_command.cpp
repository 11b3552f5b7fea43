/*
 * Loads one playlist and writes it, or just its size, to stdout, turning a PlaylistError into a
 * message on stderr and status 1.
 */
#include "parse_command.h"

#include "playlist_json.h"
#include "playlist_error.h"
#include "playlist_input.h"
#include "redacted_url.h"

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

void write(const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

} // namespace

int ParseCommand::run(const QStringList &arguments)
{
    // --count may stand anywhere and be repeated, since every occurrence is removed before the
    // positional arguments are counted.
    const bool countOnly = arguments.contains(u"--count"_s);
    QStringList positional = arguments;
    positional.removeAll(u"--count"_s);
    if (positional.size() != 1) {
        std::fputs("usage: velmo-tool parse INPUT [--count]\n", stderr);
        return 2;
    }
    try {
        const VelmoPlaylist items = PlaylistInput::load(positional.constFirst());
        // Only the count needs a newline added; itemsArray ends with its own.
        write(countOnly ? QByteArray::number(items.size()) + '\n' : PlaylistJson::itemsArray(items));
        return 0;
    } catch (const PlaylistError &error) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(RedactedUrl::inText(error.message())));
        return 1;
    }
}
