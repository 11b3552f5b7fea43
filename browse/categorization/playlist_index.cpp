#include "playlist_index.h"

#include "byte_search.h"
#include "velmo_title_analysis.h"

#include "find_or_insert.h"

#include <QHash>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>
#include <limits>
#include <numeric>
#include <tuple>
#include <thread>

namespace {

bool isAscii(QByteArrayView text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Appends the full-Unicode lower-case form of UTF-8 text, then a NUL.
void appendLowered(QByteArray &out, QByteArrayView utf8)
{
    if (isAscii(utf8)) {
        for (const char c : utf8)
            out += (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c;
    } else {
        out += QString::fromUtf8(utf8).toLower().toUtf8();
    }
    out += '\0';
}

using ByteSearch::contains;

// Decodes UTF-8 into a reused buffer, so the per-entry classifiers do not allocate.
class Utf8Buffer
{
public:
    QStringView decode(QByteArrayView utf8)
    {
        if (_buffer.size() < utf8.size())
            _buffer.resize(utf8.size() * 2);
        QChar *end = _decoder.appendToBuffer(_buffer.data(), utf8);
        return QStringView(_buffer.constData(), end - _buffer.constData());
    }

private:
    QStringDecoder _decoder{QStringDecoder::Utf8};
    QString _buffer;
};

// UTF-8 bytes mapped so that byte order is UTF-16 code-unit order. Byte order is code point
// order, which UTF-16 keeps except that the characters above U+FFFF (four bytes, lead byte F0 to
// F4) come before U+E000 to U+FFFF (lead byte EE or EF). These values are only ever lead bytes, so
// moving F0-F4 down to EE-F2 and EE-EF up to F3-F4 orders every text as UTF-16 would.
constexpr uchar inUtf16Order(uchar byte)
{
    if (byte >= 0xF0)
        return uchar(byte - 2);
    if (byte >= 0xEE)
        return uchar(byte + 5);
    return byte;
}

// An item in the name sort: eight bytes of its name from the depth the sort has reached, in
// UTF-16 order and zero-padded, as one number, and the name's length if it ends within them.
struct KeyedItem
{
    quint64 key;
    qint32 endsAt; // length of a name that ends within the eight bytes, otherwise noEnd
    qint32 item;

    static constexpr qint32 noEnd = std::numeric_limits<qint32>::max();

    friend bool operator<(const KeyedItem &a, const KeyedItem &b)
    {
        return std::tie(a.key, a.endsAt, a.item) < std::tie(b.key, b.endsAt, b.item);
    }
    [[nodiscard]] bool sameTextAs(const KeyedItem &other) const
    {
        return key == other.key && endsAt == other.endsAt;
    }
};

KeyedItem keyedAt(QByteArrayView utf8, qsizetype depth, qint32 item)
{
    quint64 key = 0;
    for (qsizetype i = depth; i < depth + 8; ++i)
        key = (key << 8) | (i < utf8.size() ? inUtf16Order(uchar(utf8[i])) : 0);
    // A name that ends here comes before every longer one with the same bytes: its padding
    // zeros are no more than their bytes.
    const qint32 endsAt = utf8.size() <= depth + 8 ? qint32(utf8.size()) : KeyedItem::noEnd;
    return {key, endsAt, item};
}

// Sorts with a second thread when the list is long enough to repay it: each sorts a half, then
// the halves are merged.
template<typename Item, typename Less>
void sortOnTwoThreads(std::vector<Item> &items, Less less)
{
    constexpr size_t worthASecondThread = 50'000;
    if (items.size() < worthASecondThread) {
        std::sort(items.begin(), items.end(), less);
        return;
    }
    const auto middle = items.begin() + std::ptrdiff_t(items.size() / 2);
    std::jthread firstHalf([&] { std::sort(items.begin(), middle, less); });
    std::sort(middle, items.end(), less);
    firstHalf.join();
    std::inplace_merge(items.begin(), middle, items.end(), less);
}

// Ranks of interned texts in UTF-16 code-unit order.
std::vector<qint32> ranksOf(const QStringList &texts)
{
    std::vector<qint32> order(size_t(texts.size()));
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](qint32 a, qint32 b) { return texts[a] < texts[b]; });
    std::vector<qint32> rank(order.size());
    for (size_t r = 0; r < order.size(); ++r)
        rank[size_t(order[r])] = qint32(r);
    return rank;
}

} // namespace

PlaylistIndex::PlaylistIndex(VelmoPlaylist playlist)
    : _playlist(std::move(playlist))
{
    // Three independent passes over the playlist, which none of them changes: the names' order
    // and the URLs on threads of their own while the names' search text, groups and flags are
    // made here.
    std::jthread names([this] { indexNames(); });
    std::jthread urls([this] { indexSeasonsAndEpisodes(); });

    const qint32 n = qint32(_playlist.size());
    _flags.assign(size_t(n), 0);
    _groupId.assign(size_t(n), -1);
    _nameOffset.reserve(size_t(n) + 1);
    _nameSearchText.reserve(n * 32);

    QHash<QByteArrayView, qint32> groupIds;
    std::vector<bool> adultGroup;
    for (qint32 i = 0; i < n; ++i) {
        const VelmoPlaylistItem item = _playlist.at(i);
        const qsizetype start = _nameSearchText.size();
        _nameOffset.push_back(quint32(start));
        appendLowered(_nameSearchText, item.nameUtf8());
        const QByteArrayView lowerName(_nameSearchText.constData() + start, _nameSearchText.size() - start - 1);

        bool adult = contains(lowerName, "adult") || contains(lowerName, "xxx");
        if (item.group()) {
            const auto [id, inserted] = findOrInsert(groupIds, item.groupUtf8(), qint32(_groups.size()));
            if (inserted) {
                _groups.append(QString::fromUtf8(item.groupUtf8()));
                const QString lowerGroup = _groups.constLast().toLower();
                adultGroup.push_back(lowerGroup.contains(u"adult") || lowerGroup.contains(u"xxx"));
            }
            _groupId[size_t(i)] = id;
            adult = adult || adultGroup[size_t(id)];
        }
        const bool special = contains(lowerName, "special event");
        _flags[size_t(i)] = quint8((adult ? Adult : 0) | (special ? SpecialEvent : 0));
        _anySpecialEvent = _anySpecialEvent || special;
    }
    _nameOffset.push_back(quint32(_nameSearchText.size()));

    names.join();
    urls.join();
    _nameHasSeason.assign(_nameStart.empty() ? 0 : _nameStart.size() - 1, 0);
    for (qint32 i = 0; i < n; ++i) {
        if (_seasonRank[size_t(i)] >= 0)
            _nameHasSeason[size_t(_nameRank[size_t(i)])] = 1;
    }
}

void PlaylistIndex::indexNames()
{
    const qint32 n = qint32(size());
    // The names are compared eight bytes at a time as numbers, read where they lie in the
    // playlist's own text: the whole list is sorted by its first eight bytes, then each run that
    // shares them and goes on by the next eight, and so on (playlists hold many names with a
    // common start, such as a country prefix).
    const auto nameOf = [this](qint32 i) { return item(i).nameUtf8(); };
    std::vector<KeyedItem> keyed(static_cast<size_t>(n));
    for (qint32 i = 0; i < n; ++i)
        keyed[size_t(i)] = keyedAt(nameOf(i), 0, i);
    sortOnTwoThreads(keyed, std::less<>());
    // Where a name differs from the one before it; runs still to be ordered deeper overwrite it.
    std::vector<bool> startsName(size_t(n), false);
    for (qint32 k = 0; k < n; ++k)
        startsName[size_t(k)] = k == 0 || !keyed[size_t(k)].sameTextAs(keyed[size_t(k) - 1]);

    struct Run { qint32 begin; qint32 end; qsizetype depth; };
    std::vector<Run> runs;
    const auto queueUnfinishedRuns = [&](qint32 begin, qint32 end, qsizetype depth) {
        for (qint32 k = begin; k < end;) {
            qint32 last = k + 1;
            while (last < end && keyed[size_t(last)].sameTextAs(keyed[size_t(k)]))
                ++last;
            if (last - k > 1 && keyed[size_t(k)].endsAt == KeyedItem::noEnd)
                runs.push_back({k, last, depth + 8});
            k = last;
        }
    };
    queueUnfinishedRuns(0, n, 0);
    while (!runs.empty()) {
        const Run run = runs.back();
        runs.pop_back();
        for (qint32 k = run.begin; k < run.end; ++k) {
            const qint32 i = keyed[size_t(k)].item;
            keyed[size_t(k)] = keyedAt(nameOf(i), run.depth, i);
        }
        std::sort(keyed.begin() + run.begin, keyed.begin() + run.end);
        for (qint32 k = run.begin + 1; k < run.end; ++k)
            startsName[size_t(k)] = !keyed[size_t(k)].sameTextAs(keyed[size_t(k) - 1]);
        queueUnfinishedRuns(run.begin, run.end, run.depth);
    }

    // Every item by name, the items of one name in file order: the versions of a name lie
    // together, and its rank is the count of distinct names before it.
    _byName.resize(size_t(n));
    _nameRank.resize(size_t(n));
    _nameStart.clear();
    for (qint32 k = 0; k < n; ++k) {
        if (startsName[size_t(k)])
            _nameStart.push_back(k);
        _byName[size_t(k)] = keyed[size_t(k)].item;
        _nameRank[size_t(keyed[size_t(k)].item)] = qint32(_nameStart.size()) - 1;
    }
    _nameStart.push_back(n);
}

void PlaylistIndex::indexSeasonsAndEpisodes()
{
    const qint32 n = qint32(size());
    QHash<QString, qint32> seasonIds;
    QHash<QString, qint32> episodeIds;
    QStringList episodes;
    std::vector<qint32> seasonId(size_t(n), -1);
    std::vector<qint32> episodeId(size_t(n), -1);
    _urlNameOffset.reserve(size_t(n) + 1);
    _urlSearchText.reserve(n * 16);
    Utf8Buffer url;
    for (qint32 i = 0; i < n; ++i) {
        const QStringView text = url.decode(item(i).urlUtf8());
        if (const auto season = VelmoService::extractSeason(text)) {
            const auto [id, inserted] = findOrInsert(seasonIds, *season, qint32(_seasonTokens.size()));
            if (inserted)
                _seasonTokens.append(*season);
            seasonId[size_t(i)] = id;
        }
        if (const auto episode = VelmoService::extractEpisodeNumber(text)) {
            const auto [id, inserted] = findOrInsert(episodeIds, *episode, qint32(episodes.size()));
            if (inserted)
                episodes.append(*episode);
            episodeId[size_t(i)] = id;
        }
        _urlNameOffset.push_back(quint32(_urlSearchText.size()));
        const auto urlName = VelmoService::extractNameFromUrl(text);
        appendLowered(_urlSearchText, urlName ? urlName->toUtf8() : QByteArray());
    }
    _urlNameOffset.push_back(quint32(_urlSearchText.size()));

    const std::vector<qint32> seasonRankOfId = ranksOf(_seasonTokens);
    const std::vector<qint32> episodeRankOfId = ranksOf(episodes);
    QStringList sortedSeasons(_seasonTokens.size());
    for (qsizetype id = 0; id < _seasonTokens.size(); ++id)
        sortedSeasons[seasonRankOfId[size_t(id)]] = _seasonTokens[id];
    _seasonTokens = sortedSeasons;
    _seasonRank.resize(size_t(n));
    _episodeRank.resize(size_t(n));
    for (qint32 i = 0; i < n; ++i) {
        _seasonRank[size_t(i)] = seasonId[size_t(i)] < 0 ? -1 : seasonRankOfId[size_t(seasonId[size_t(i)])];
        _episodeRank[size_t(i)] = episodeId[size_t(i)] < 0 ? -1 : episodeRankOfId[size_t(episodeId[size_t(i)])];
    }
}

std::vector<qint32> PlaylistIndex::itemsOfName(qint32 rank) const
{
    return {_byName.begin() + _nameStart[size_t(rank)], _byName.begin() + _nameStart[size_t(rank) + 1]};
}

void PlaylistIndex::markMatches(const QByteArray &needle, std::vector<char> &matched) const
{
    if (needle.contains('\0')) { // the separators below would give false hits
        for (size_t i = 0; i < matched.size(); ++i) {
            const auto text = [&](const QByteArray &texts, const std::vector<quint32> &offsets) {
                return QByteArrayView(texts.constData() + offsets[i], offsets[i + 1] - offsets[i] - 1);
            };
            matched[i] = contains(text(_nameSearchText, _nameOffset), needle)
                || contains(text(_urlSearchText, _urlNameOffset), needle);
        }
        return;
    }
    // One scan per text region; a hit marks its item and the scan goes on after that item. The
    // texts are NUL-separated and the needle holds no NUL, so a hit never spans two items.
    const auto scan = [&](const QByteArray &texts, const std::vector<quint32> &offsets, size_t item, size_t endItem) {
        const char *base = texts.constData();
        size_t from = offsets[item];
        const size_t end = offsets[endItem];
        while (from < end) {
            const qsizetype hit = ByteSearch::find(QByteArrayView(base, qsizetype(end)), needle, qsizetype(from));
            if (hit < 0)
                return;
            const size_t at = size_t(hit);
            while (offsets[item + 1] <= at)
                ++item;
            matched[item] = 1;
            from = offsets[item + 1];
        }
    };
    const auto scanItems = [&](size_t begin, size_t end) {
        scan(_nameSearchText, _nameOffset, begin, end);
        scan(_urlSearchText, _urlNameOffset, begin, end);
    };
    // A long list is searched in two halves side by side, each marking only its own items.
    constexpr size_t worthASecondThread = 50'000;
    const size_t n = matched.size();
    if (n < worthASecondThread) {
        scanItems(0, n);
        return;
    }
    std::jthread secondHalf([&] { scanItems(n / 2, n); });
    scanItems(0, n / 2);
}
