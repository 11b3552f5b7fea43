// The M3U parse on raw bytes (in place, as a download is, checked against the whole body), then the index and the categorisation of what it read. The input is
// "<playlist>\0<group>\0<search>": a group to select and a search text to type, each optional.

#include "m3u_parser.h"
#include "playlist_categorization.h"
#include "playlist_index.h"
#include "quiet_messages.h"
#include "velmo_service.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace {

const QString mediaBase = QStringLiteral("https://media.example/");

bool sameItems(const VelmoPlaylist &a, const VelmoPlaylist &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const VelmoPlaylistItem x = a.at(i);
        const VelmoPlaylistItem y = b.at(i);
        if (x.nameUtf8() != y.nameUtf8() || x.urlUtf8() != y.urlUtf8() || x.logo() != y.logo() || x.group() != y.group())
            return false;
    }
    return true;
}

// The body parsed in its own buffer, as a download is, which must read as the body left whole.
VelmoPlaylist parsedInPlace(const QByteArray &body)
{
    const VelmoPlaylist whole = VelmoService::parsePlaylist(body, mediaBase);
    const std::shared_ptr<char> buffer(new char[std::size_t(body.size()) + 1], std::default_delete<char[]>());
    std::memcpy(buffer.get(), body.constData(), std::size_t(body.size()));
    M3uParser::Result inPlace = M3uParser::parseInPlace(buffer.get(), body.size(), mediaBase, buffer);
    VelmoPlaylist playlist(std::move(inPlace.data));
    if (!sameItems(playlist, whole))
        std::abort();
    return playlist;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const bool silenced = (silenceQtMessages(), true);
    (void)silenced;
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const QList<QByteArray> parts = input.split('\0');
    VelmoPlaylist playlist;
    try {
        playlist = parsedInPlace(parts.at(0));
    } catch (const std::exception &) {
        return 0; // a format error, told to the user
    }
    auto index = std::make_shared<const PlaylistIndex>(std::move(playlist));
    PlaylistCategorization categorization;
    categorization.setPlaylist(index);
    if (parts.size() > 1) {
        const QString group = QString::fromUtf8(parts.at(1));
        // A group of the list when the text names one by number, else the text itself.
        bool isNumber = false;
        const int chosen = group.toInt(&isNumber);
        const QStringList &groups = categorization.availableGroups();
        if (isNumber && !groups.isEmpty())
            categorization._onGroupSelected(groups.at(qsizetype(unsigned(chosen) % unsigned(groups.size()))));
        else
            categorization._onGroupSelected(group.isEmpty() ? std::nullopt : std::optional(group));
    }
    if (parts.size() > 2)
        categorization._onSearchChanged(QString::fromUtf8(parts.at(2)));
    (void)categorization.liveRows();
    if (index->size() > 0)
        (void)categorization._getDuplicatesForItem(index->item(0));
    return 0;
}
