// The preference store's load of a file holding the input, then a read of every kind of value and
// one write. A damaged file goes aside; the folder is emptied for the next input.

#include "preference_store.h"
#include "quiet_messages.h"
#include "scratch_folder.h"
#include "store_error.h"

#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const bool silenced = (silenceQtMessages(), true);
    (void)silenced;
    QDir folder(scratchFolder().path());
    const QString path = folder.filePath(QStringLiteral("preferences.json"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
            __builtin_trap(); // the scratch folder itself failed: nothing would be fuzzed
    }
    {
        PreferenceStore store(path);
        for (const char *key : {"velmo_saved_playlists_v2", "velmo_watch_history", "flag", "count", ""}) {
            const QString name = QString::fromLatin1(key);
            (void)store.contains(name);
            (void)store.getString(name);
            (void)store.getBool(name);
            (void)store.getInt(name);
            (void)store.getStringList(name);
        }
        try {
            store.setInt(QStringLiteral("count"), 1);
        } catch (const StoreError &) {
        }
    }
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden))
        folder.remove(name);
    return 0;
}
