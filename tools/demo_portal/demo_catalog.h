#pragma once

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
QList<Entry> playlistEntries();

// Media paths of the generated films: an mp4 and an mkv with two audio tracks (eng, deu) and a
// subtitle track each, and an mp4 with a single audio track.
QString filmWithTracksMp4();
QString filmWithTracksMkv();
QString filmPlainMp4();
QStringList episodes();
QList<Logo> logos();

QString liveSegmentMediaPath(int index); // "live/seg{index}.ts"

} // namespace DemoCatalog
