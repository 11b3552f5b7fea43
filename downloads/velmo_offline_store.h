#pragma once

#include "offline_content_item.h"

#include <QList>
#include <QString>
#include <QStringList>

class PreferenceStore;

// The offline library's records: one JSON object text per item, in the order added, under
// "velmo_offline_items". Reads and writes the preference store each time; nothing is cached.
// A stored text that is not an item is skipped when loading and kept, as it was, by every write:
// a record this version cannot read is never lost by adding or removing another. A failed write
// throws StoreError.
class VelmoOfflineStore
{
public:
    explicit VelmoOfflineStore(PreferenceStore &store);

    [[nodiscard]] QList<OfflineContentItem> loadItems() const;
    void addItem(const OfflineContentItem &item);
    // Removes every item with that file path.
    void removeItem(const QString &filePath);
    // Replaces the readable items; unreadable stored texts stay.
    void saveItems(const QList<OfflineContentItem> &items);

    // How many stored texts could not be read, for telling the user once.
    [[nodiscard]] int unreadableCount() const;

private:
    [[nodiscard]] QStringList storedTexts() const;
    [[nodiscard]] QStringList unreadableTexts() const;

    PreferenceStore &_store;
};
