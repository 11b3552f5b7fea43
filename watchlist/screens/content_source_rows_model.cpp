/*
 * Adds two roles, the entry's address and the name read from it, and leaves the other roles to the
 * base model.
 */
#include "content_source_rows_model.h"

#include "velmo_title_analysis.h"

QVariant ContentSourceRowsModel::data(const QModelIndex &index, int role) const
{
    if (role != UrlRole && role != UrlNameRole)
        return PlayFromPlaylistRowsModel::data(index, role);
    // The base model's data() is not called for these two roles, so the index is checked here
    // before its row reaches entryAt().
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const QString url = entryAt(index.row()).url();
    if (role == UrlRole)
        return url;
    return VelmoService::extractNameFromUrl(url).value_or(QString());
}

QHash<int, QByteArray> ContentSourceRowsModel::roleNames() const
{
    // Starts from the base names, so QML delegates keep the inherited roles.
    QHash<int, QByteArray> names = PlayFromPlaylistRowsModel::roleNames();
    names.insert(UrlRole, "url");
    names.insert(UrlNameRole, "urlName");
    return names;
}
