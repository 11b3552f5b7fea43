#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>

// What the demo portal offers: the live channels, films, episodes and logos, with the paths of
// their files below the media folder. The media generator writes exactly these files, the
// router serves them and the demo playlist lists them.
namespace DemoCatalog {

inline constexpr int liveSegmentCount = 6;   // the generated live loop, in segments
inline constexpr int liveSegmentSeconds = 2; // length of one live segment
inline constexpr int liveWindowSegments = 4; // segments listed at a time in a live playlist

enum class LogoStyle {
    AbsoluteHttps, // "https://127.0.0.1:PORT/media/logos/x.png"
    Relative,      // "logos/x.png": the player prefixes its media base URL
};

struct Entry
{
    QString tvgId;
    QString name;
    QString group;
    QString logo; // below the media folder, e.g. "logos/news.png"; empty: none
    LogoStyle logoStyle = LogoStyle::AbsoluteHttps;
    QString path; // on the portal, e.g. "/live/news-24.m3u8" or "/media/movies/x.mp4"
};

struct Logo
{
    QString mediaPath;
    QString colour; // ffmpeg colour, e.g. "0x2a6fdb"
};

// Live channel ids; all of them loop over the same generated segments.
QStringList liveChannelIds();

// The demo playlist, in order: live channels, films, episodes, catch-up and special events.
// Besides plain channels and films it holds every kind of card the playlist screen draws:
// numbered live groups, a channel listed twice (versions), " - UK" names in the group "UK", a
// film in three qualities, an avi film, a series with seasons S01, S02 and S10 (one episode
// without an episode token), dated catch-up recordings of several shows, and special events of
// one channel with several events and of one with a single event. Entries that have no media of
// their own reuse the generated files; a "name" query parameter then carries the file name a
// provider would give (quality, size, season and episode), which the portal ignores.
QList<Entry> playlistEntries();

// One channel of the portal's "currently watching" list.
struct PopularChannel
{
    QString name;
    QString category;
    QJsonValue resolution; // a number or a text: portals send either
    int activeViewers = 0;
};

// Chosen against the demo playlist's live channels: some name an entry (any letter case), one
// only by its base name (the text before " - " and "("), and one names nothing in the playlist.
QList<PopularChannel> popularChannels();

// Media paths of the generated films: an mp4 and an mkv with two audio tracks (eng, deu) and a
// subtitle track (eng) each, titled in the mkv, and an mp4 with a single audio track.
QString filmWithTracksMp4();
QString filmWithTracksMkv();
QString filmPlainMp4();
// An avi (MPEG-4 part 2 video, MP3 audio): the kind of file the player warns about.
QString filmAvi();
QStringList episodes();
QList<Logo> logos();

QString liveSegmentMediaPath(int index); // "live/seg{index}.ts"

} // namespace DemoCatalog
