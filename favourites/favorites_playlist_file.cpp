#include "favorites_playlist_file.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace {

// One line of text: line breaks would end the entry early.
QString oneLine(QString text)
{
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

// An attribute value ends at the next double quote, and M3U has no escape for one: in an address
// it is written percent-encoded (the same address), in a group name as a single quote.
QString addressAttribute(const QString &url)
{
    return oneLine(url).replace(u'"', u"%22"_s);
}

QString textAttribute(const QString &text)
{
    return oneLine(text).replace(u'"', u'\'');
}

} // namespace

QByteArray FavoritesPlaylistFile::toM3u(const QList<FavoriteChannel> &favorites)
{
    QString text = u"#EXTM3U\n"_s;
    for (const FavoriteChannel &favorite : favorites) {
        QString attributes;
        if (!favorite.logoUrl.isEmpty())
            attributes += u" tvg-logo=\"%1\""_s.arg(addressAttribute(favorite.logoUrl));
        if (favorite.userGroup && !favorite.userGroup->isEmpty())
            attributes += u" group-title=\"%1\""_s.arg(textAttribute(*favorite.userGroup));
        const QString info = u"#EXTINF:-1%1,%2\n"_s.arg(attributes, oneLine(favorite.name));
        for (const StreamVariant &variant : favorite.variants) {
            if (!variant.streamUrl.isEmpty())
                text += info + oneLine(variant.streamUrl) + u'\n';
        }
    }
    return text.toUtf8();
}

QList<FavoriteChannel> FavoritesPlaylistFile::fromPlaylist(const VelmoPlaylist &playlist, const QDateTime &addedAt)
{
    QList<FavoriteChannel> favorites;
    QHash<QString, qsizetype> favoriteOfName;
    for (const VelmoPlaylistItem &item : playlist) {
        const QString name = item.name();
        const auto found = favoriteOfName.constFind(name);
        if (found != favoriteOfName.constEnd()) {
            favorites[*found].variants.append({item.url(), item.index()});
            continue;
        }
        favoriteOfName.insert(name, favorites.size());
        FavoriteChannel favorite = FavoriteChannel::ofPlaylistEntry(item, {item}, addedAt);
        const QString group = item.group().value_or(QString());
        if (!group.isEmpty())
            favorite.userGroup = group;
        favorites.append(std::move(favorite));
    }
    return favorites;
}
