#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

#include "entry_blocks.h"

// The text of one loaded playlist and one compact record per entry. Entries are views into the
// validated UTF-8 body, which is held once (a downloaded buffer or a mapped file): a 300,000-entry
// playlist costs its body plus ~36 bytes an entry, not five heap strings an entry.
struct PlaylistData
{
    struct Span
    {
        quint32 offset = 0;
        quint32 length = 0;

        friend bool operator==(const Span &, const Span &) = default;
    };
    struct Entry
    {
        Span name; // empty with nameUnknown set: the line had no usable comma
        Span logo; // the tvg-logo value; empty: no logo
        Span url;
        Span group;
        bool nameUnknown = false;
        bool hasGroup = false;
        bool logoRelative = false; // the logo is a path below mediaBaseUrl

        friend bool operator==(const Entry &, const Entry &) = default;
    };

    QByteArray text;                      // may be a raw view over the memory that keepAlive owns
    std::shared_ptr<const void> keepAlive; // owner of the memory behind text, if any
    QString mediaBaseUrl;                  // prefix of relative logo paths, taken when parsed
    EntryBlocks<Entry> entries;

    [[nodiscard]] QByteArrayView view(Span span) const { return {text.constData() + span.offset, span.length}; }
};

// One playlist entry. Immutable, made only by the loader, and shared by reference: copying an
// item copies a pointer to its playlist and its position, never its text.
class VelmoPlaylistItem
{
public:
    VelmoPlaylistItem() = default;
    VelmoPlaylistItem(std::shared_ptr<const PlaylistData> data, qsizetype index)
        : _data(std::move(data))
        , _index(qint32(index))
    {
    }

    [[nodiscard]] bool isNull() const { return !_data; }

    // The display name: the text after the last comma of the #EXTINF line, trimmed; "Unknown"
    // when the line has no comma or ends with it.
    [[nodiscard]] QString name() const;
    // The absolute logo URL, or the empty text.
    [[nodiscard]] QString logo() const;
    // The stream URL, as written in the playlist (trimmed).
    [[nodiscard]] QString url() const;
    // Position among the items of its playlist, from 0 in file order.
    [[nodiscard]] int index() const { return _index; }
    // The group-title value; nothing when the attribute is absent, empty when it is empty.
    [[nodiscard]] std::optional<QString> group() const;

    // The raw UTF-8 views, for code that scans many items without building strings.
    [[nodiscard]] QByteArrayView nameUtf8() const;
    [[nodiscard]] QByteArrayView urlUtf8() const;
    [[nodiscard]] QByteArrayView groupUtf8() const;

    // Same entry of the same loaded playlist.
    friend bool operator==(const VelmoPlaylistItem &a, const VelmoPlaylistItem &b)
    {
        return a._data == b._data && a._index == b._index;
    }

private:
    [[nodiscard]] const PlaylistData::Entry &entry() const { return _data->entries[size_t(_index)]; }

    std::shared_ptr<const PlaylistData> _data;
    qint32 _index = -1;
};

// A loaded playlist: its items in file order. A cheap handle, shared like its items; the items
// are made on access (a pointer and a position each).
class VelmoPlaylist
{
public:
    VelmoPlaylist() = default;
    explicit VelmoPlaylist(std::shared_ptr<const PlaylistData> data)
        : _data(std::move(data))
    {
    }

    [[nodiscard]] qsizetype size() const { return _data ? qsizetype(_data->entries.size()) : 0; }
    [[nodiscard]] bool isEmpty() const { return size() == 0; }
    [[nodiscard]] VelmoPlaylistItem at(qsizetype index) const { return {_data, index}; }

    class const_iterator
    {
    public:
        using value_type = VelmoPlaylistItem;
        using difference_type = qsizetype;
        const_iterator() = default;
        const_iterator(const VelmoPlaylist *playlist, qsizetype index)
            : _playlist(playlist)
            , _index(index)
        {
        }
        VelmoPlaylistItem operator*() const { return _playlist->at(_index); }
        const_iterator &operator++()
        {
            ++_index;
            return *this;
        }
        const_iterator operator++(int)
        {
            auto before = *this;
            ++_index;
            return before;
        }
        bool operator==(const const_iterator &other) const { return _index == other._index; }

    private:
        const VelmoPlaylist *_playlist = nullptr;
        qsizetype _index = 0;
    };
    [[nodiscard]] const_iterator begin() const { return {this, 0}; }
    [[nodiscard]] const_iterator end() const { return {this, size()}; }

    // Whether the two loads read the same: the same entries over the same text (a refresh of an
    // unchanged playlist).
    [[nodiscard]] bool readsTheSameAs(const VelmoPlaylist &other) const;

private:
    std::shared_ptr<const PlaylistData> _data;
};

// A saved playlist: what the playlist screen loads (a URL or a code) and the user's name for it.
struct SavedPlaylist
{
    QString url;
    QString name;

    // {"url": ..., "name": ...}, keys in that order.
    [[nodiscard]] QString toJsonText() const;
    // Nothing unless the object has string values under "url" and "name".
    [[nodiscard]] static std::optional<SavedPlaylist> fromJson(const QJsonObject &json);

    friend bool operator==(const SavedPlaylist &, const SavedPlaylist &) = default;
};

// The portal sign-in. syncToken is the portal password: never logged, never shown, never in the
// preference store.
struct AppDisplayConfig
{
    QString displayId;
    QString syncToken;

    friend bool operator==(const AppDisplayConfig &, const AppDisplayConfig &) = default;
};
