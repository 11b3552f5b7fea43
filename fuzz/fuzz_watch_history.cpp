// The watch history's decode of a stored text holding the input, then what the screens ask of it.

#include "preference_store.h"
#include "quiet_messages.h"
#include "scratch_folder.h"
#include "velmo_watch_history_service.h"

#include <QDateTime>

#include <cstddef>
#include <cstdint>

// Stores the input as the saved history, loads it through a new service, then asks for the list to
// continue and for each item's position and duration text. Nothing is compared: a crash or a
// sanitizer report is the finding.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const bool silenced = (silenceQtMessages(), true);
    (void)silenced;
    // Kept between inputs, while the history service is built anew, so no decoded items carry
    // over.
    static PreferenceStore store(scratchFolder().filePath(QStringLiteral("preferences.json")));
    store.setString(QStringLiteral("velmo_watch_history"),
                    QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)));
    const QDateTime now(QDate(2026, 12, 15), QTime(12, 0));
    WatchHistoryService history(store, [now] { return now; });
    history.load();
    (void)history.continueWatching();
    for (const WatchHistoryItem &item : history.items()) {
        (void)history.getPosition(item.source);
        (void)WatchHistoryService::formatDuration(item.position);
    }
    return 0;
}
