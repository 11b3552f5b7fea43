#include "demo_catalog.h"

using namespace Qt::StringLiterals;

namespace DemoCatalog {

QStringList liveChannelIds()
{
    return {u"news-24"_s, u"sports-one"_s, u"sports-two"_s};
}

QString filmWithTracksMp4()
{
    return u"movies/demo-film-one.mp4"_s;
}

QString filmWithTracksMkv()
{
    return u"movies/demo-film-two.mkv"_s;
}

QString filmPlainMp4()
{
    return u"movies/demo-film-three.mp4"_s;
}

QStringList episodes()
{
    return {u"series/demo-show/s01e01.mp4"_s, u"series/demo-show/s01e02.mp4"_s, u"series/demo-show/s01e03.mp4"_s};
}

QList<Logo> logos()
{
    return {
        {u"logos/news.png"_s, u"0xc62828"_s},    {u"logos/sports.png"_s, u"0x2e7d32"_s},
        {u"logos/film1.png"_s, u"0x1565c0"_s},   {u"logos/film2.png"_s, u"0x6a1b9a"_s},
        {u"logos/film3.png"_s, u"0xef6c00"_s},   {u"logos/show.png"_s, u"0x00838f"_s},
        {u"logos/catchup.png"_s, u"0x4e342e"_s}, {u"logos/event.png"_s, u"0xf9a825"_s},
    };
}

QString liveSegmentMediaPath(int index)
{
    return u"live/seg%1.ts"_s.arg(index);
}

QList<Entry> playlistEntries()
{
    const auto media = [](const QString &mediaPath) { return u"/media/"_s + mediaPath; };
    const QStringList live = liveChannelIds();
    const QStringList shows = episodes();
    const auto absolute = LogoStyle::AbsoluteHttps;

    QList<Entry> entries = {
        {u"news24.demo"_s, u"Demo News 24"_s, u"Live: News"_s, u"logos/news.png"_s, absolute,
         u"/live/%1.m3u8"_s.arg(live[0])},
        {u"sportsone.demo"_s, u"Demo Sports One"_s, u"Live: Sports"_s, u"logos/sports.png"_s, absolute,
         u"/live/%1.m3u8"_s.arg(live[1])},
        {u"sportstwo.demo"_s, u"Demo Sports Two"_s, u"Live: Sports"_s, u"logos/sports.png"_s, absolute,
         u"/live/%1.m3u8"_s.arg(live[2])},
        {{}, u"Demo Film One (2023) 1080p"_s, u"Movies"_s, u"logos/film1.png"_s, absolute,
         media(filmWithTracksMp4())},
        {{}, u"Demo Film Two (2022) 720p"_s, u"Movies"_s, u"logos/film2.png"_s, LogoStyle::Relative,
         media(filmWithTracksMkv())},
        {{}, u"Demo Film Three (2021)"_s, u"Movies"_s, u"logos/film3.png"_s, absolute, media(filmPlainMp4())},
    };
    for (int i = 0; i < shows.size(); ++i)
        entries.append({{}, u"Demo Show S01 E%1"_s.arg(i + 1, 2, 10, QLatin1Char('0')), u"Series: Demo Show"_s,
                        u"logos/show.png"_s, absolute, media(shows[i])});
    entries.append({{}, u"Demo News - Evening Edition - 05-01-2024"_s, u"Catchup"_s, u"logos/catchup.png"_s,
                    absolute, media(filmPlainMp4())});
    entries.append({{}, u"Demo News - Morning Edition - 06-01-2024"_s, u"Catchup"_s, u"logos/catchup.png"_s,
                    absolute, media(filmWithTracksMp4())});
    entries.append({{}, u"Special Event - Demo Sports - Cup Final - 05-01-2024"_s, u"Special Events"_s,
                    u"logos/event.png"_s, absolute, media(filmWithTracksMkv())});
    return entries;
}

} // namespace DemoCatalog
