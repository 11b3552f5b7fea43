/*
 * Keeps the offline items as a list of JSON texts in the preference store and rebuilds that list
 * in full on every change. Adding and removing both load the readable items, alter them and pass
 * them to saveItems, which reads the stored list a second time to collect the texts that did not
 * parse.
 */
#include "velmo_offline_store.h"

#include "preference_store.h"

using namespace Qt::StringLiterals;

namespace {

const QString itemsKey = u"velmo_offline_items"_s;

} // namespace

VelmoOfflineStore::VelmoOfflineStore(PreferenceStore &store)
    : _store(store)
{
}

QStringList VelmoOfflineStore::storedTexts() const
{
    return _store.getStringList(itemsKey).value_or(QStringList());
}

QStringList VelmoOfflineStore::unreadableTexts() const
{
    QStringList unreadable;
    for (const QString &text : storedTexts())
        if (!OfflineContentItem::fromJsonText(text))
            unreadable.append(text);
    return unreadable;
}

QList<OfflineContentItem> VelmoOfflineStore::loadItems() const
{
    QList<OfflineContentItem> items;
    for (const QString &text : storedTexts())
        if (auto item = OfflineContentItem::fromJsonText(text))
            items.append(std::move(*item));
    return items;
}

void VelmoOfflineStore::addItem(const OfflineContentItem &item)
{
    QList<OfflineContentItem> items = loadItems();
    items.append(item);
    saveItems(items);
}

void VelmoOfflineStore::removeItem(const QString &filePath)
{
    QList<OfflineContentItem> items = loadItems();
    items.removeIf([&](const OfflineContentItem &item) { return item.filePath == filePath; });
    saveItems(items);
}

void VelmoOfflineStore::saveItems(const QList<OfflineContentItem> &items)
{
    // Read before the write below replaces the list. Unreadable texts move to the front: with A,
    // bad, B stored, adding C writes bad, A, B, C.
    QStringList texts = unreadableTexts();
    for (const OfflineContentItem &item : items)
        texts.append(item.toJsonText());
    _store.setStringList(itemsKey, texts);
}

int VelmoOfflineStore::unreadableCount() const
{
    return int(unreadableTexts().size());
}
