// The M3U parse on raw bytes, then the index and the categorisation of what it read. The input is
// "<playlist>\0<group>\0<search>": a group to select and a search text to type, each optional.

#include "playlist_categorization.h"
#include "playlist_index.h"
#include "quiet_messages.h"
#include "velmo_service.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const bool silenced = (silenceQtMessages(), true);
    (void)silenced;
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const QList<QByteArray> parts = input.split('\0');
    VelmoPlaylist playlist;
    try {
        playlist = VelmoService::parsePlaylist(parts.at(0), QStringLiteral("https://media.example/"));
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
