/*
 * Turns the stored spans of a playlist entry into text on request, compares two loads, and
 * converts saved playlists to and from JSON. The item accessors look up their entry in the shared
 * PlaylistData and either decode a span into a new string or return a view of its bytes. Such a
 * view does not keep the playlist's text alive, so an item or playlist must be held while it is
 * used. The accessors need an item that is not null.
 */
#include "velmo_models.h"

#include "json_text.h"

#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace {

// QString::fromUtf8 drops a byte-order mark at the start of the text; a value that begins with
// one (a group title, a logo path) must keep it.
QString decoded(QByteArrayView utf8)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(utf8);
}

} // namespace

QString VelmoPlaylistItem::name() const
{
    const auto &e = entry();
    return e.nameUnknown ? u"Unknown"_s : decoded(_data->view(e.name));
}

QString VelmoPlaylistItem::logo() const
{
    const auto &e = entry();
    const QString value = decoded(_data->view(e.logo));
    // The two parts are joined as they stand, so any slash between them has to come from
    // mediaBaseUrl or the value.
    return e.logoRelative ? _data->mediaBaseUrl + value : value;
}

QString VelmoPlaylistItem::url() const
{
    return decoded(_data->view(entry().url));
}

std::optional<QString> VelmoPlaylistItem::group() const
{
    const auto &e = entry();
    // An empty span cannot tell an absent attribute from an empty one, so the flag decides.
    if (!e.hasGroup)
        return std::nullopt;
    return decoded(_data->view(e.group));
}

QByteArrayView VelmoPlaylistItem::nameUtf8() const
{
    const auto &e = entry();
    return e.nameUnknown ? QByteArrayView("Unknown") : _data->view(e.name);
}

QByteArrayView VelmoPlaylistItem::urlUtf8() const
{
    return _data->view(entry().url);
}

QByteArrayView VelmoPlaylistItem::groupUtf8() const
{
    return _data->view(entry().group);
}

bool VelmoPlaylist::readsTheSameAs(const VelmoPlaylist &other) const
{
    if (size() != other.size())
        return false;
    // Also covers playlists without data, so both pointers below are set.
    if (size() == 0)
        return true;
    const PlaylistData &a = *_data;
    const PlaylistData &b = *other._data;
    // Entries hold only offsets and lengths, so comparing them means something only once the texts
    // are known to be equal.
    if (a.mediaBaseUrl != b.mediaBaseUrl || QByteArrayView(a.text) != QByteArrayView(b.text))
        return false;
    for (std::size_t i = 0; i < a.entries.size(); ++i) {
        if (!(a.entries[i] == b.entries[i]))
            return false;
    }
    return true;
}

QString SavedPlaylist::toJsonText() const
{
    return JsonText::object({{u"url"_s, JsonText::quoted(url)}, {u"name"_s, JsonText::quoted(name)}});
}

std::optional<SavedPlaylist> SavedPlaylist::fromJson(const QJsonObject &json)
{
    const QJsonValue url = json.value(u"url"_s);
    const QJsonValue name = json.value(u"name"_s);
    if (!url.isString() || !name.isString())
        return std::nullopt;
    return SavedPlaylist{url.toString(), name.toString()};
}
