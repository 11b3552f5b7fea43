/*
 * Holds the fixed contents of the demo catalog: the paths of media files and, in playlistEntries,
 * the channels, films, episodes, catchup programmes and events that point at them. The functions
 * keep no state and build their lists anew at each call. A handful of files serves many entries,
 * so a path changed in one of the small functions moves all the entries that use it.
 */
#include "demo_catalog.h"

using namespace Qt::StringLiterals;

namespace DemoCatalog {

QStringList liveChannelIds()
{
    // The order counts: live() looks channels up by position, and the enum in playlistEntries
    // names the positions 0 to 2.
    return {u"news-24"_s, u"sports-one"_s, u"sports-two"_s};
}

QString filmWithTracksMp4()
{
    // Besides Demo Film One, this file is also a version of Demo Voyage and an episode of Demo
    // Chronicles.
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
    // In episode order and at least three: playlistEntries numbers them by position, so index 0
    // becomes "E01", and it reads the indexes 0 to 2 directly.
    return {u"series/demo-show/s01e01.mp4"_s, u"series/demo-show/s01e02.mp4"_s, u"series/demo-show/s01e03.mp4"_s};
}

QList<Logo> logos()
{
    // These paths are written out again in playlistEntries, so a renamed logo has to be changed in
    // both places.
    return {
        {u"logos/news.png"_s, u"0xc62828"_s},    {u"logos/sports.png"_s, u"0x2e7d32"_s},
        {u"logos/film1.png"_s, u"0x1565c0"_s},   {u"logos/film2.png"_s, u"0x6a1b9a"_s},
        {u"logos/film3.png"_s, u"0xef6c00"_s},   {u"logos/show.png"_s, u"0x00838f"_s},
        {u"logos/catchup.png"_s, u"0x4e342e"_s}, {u"logos/event.png"_s, u"0xf9a825"_s},
    };
}

QString liveSegmentMediaPath(int index)
{
    // The index goes in without padding or a range check: 3 gives "live/seg3.ts".
    return u"live/seg%1.ts"_s.arg(index);
}

QString filmAvi()
{
    return u"movies/demo-classic.avi"_s;
}

QList<PopularChannel> popularChannels()
{
    // The third value is a number in some rows and a text in others. The names don't all match the
    // playlist's letter for letter: "demo sports one" is "Demo Sports One" there, and "Demo
    // Weather Channel" has no entry at all.
    return {
        {u"Demo News 24"_s, u"News"_s, 1080, 1543},
        {u"demo sports one"_s, u"Sports"_s, u"720"_s, 877},
        {u"Demo Sports 2 - US (FHD)"_s, u"Sports"_s, 1080, 612},
        {u"Demo Kids - UK"_s, u"Kids"_s, 576, 230},
        {u"Demo Weather Channel"_s, u"Weather"_s, u"2160"_s, 41},
    };
}

namespace {

QString media(const QString &mediaPath)
{
    return u"/media/"_s + mediaPath;
}

// A generated file listed under another file name, as providers name their files.
QString media(const QString &mediaPath, const QString &providerFileName)
{
    // The name goes into the query as it is, so it must hold no "&", "#", space or other character
    // that needs encoding; the names below are letters, digits and dots. Their suffix is that of
    // the real file, an ".mkv" name going with an ".mkv" file.
    return media(mediaPath) + u"?name="_s + providerFileName;
}

QString live(int channel)
{
    // The argument is a position in liveChannelIds(), so 1 gives "/live/sports-one.m3u8"; at()
    // needs it to be in range.
    return u"/live/%1.m3u8"_s.arg(liveChannelIds().at(channel));
}

} // namespace

QList<Entry> playlistEntries()
{
    const auto absolute = LogoStyle::AbsoluteHttps;
    const QString news = u"logos/news.png"_s;
    const QString sports = u"logos/sports.png"_s;
    // Positions in liveChannelIds(), in the same order; a channel inserted before the end there
    // shifts them.
    enum { NewsChannel, SportsOne, SportsTwo };

    // The values go by position. A regular channel's first one is a text such as "news24.demo";
    // films, episodes, catchup programmes and events leave it empty. Only three streams stand
    // behind the live entries, so Demo News 24 and Demo News HD - UK play the same one.
    QList<Entry> entries = {
        {u"news24.demo"_s, u"Demo News 24"_s, u"Live: News"_s, news, absolute, live(NewsChannel)},
        {u"sportsone.demo"_s, u"Demo Sports One"_s, u"Live: Sports"_s, sports, absolute, live(SportsOne)},
        {u"sportstwo.demo"_s, u"Demo Sports Two"_s, u"Live: Sports"_s, sports, absolute, live(SportsTwo)},
        // Numbered groups come first on the screen, highest number first.
        {u"newshd.uk.demo"_s, u"Demo News HD - UK"_s, u"1 UK"_s, news, absolute, live(NewsChannel)},
        {u"sportshd.uk.demo"_s, u"Demo Sports HD - UK"_s, u"1 UK"_s, sports, absolute, live(SportsOne)},
        {u"kids.uk.demo"_s, u"Demo Kids - UK"_s, u"1 UK"_s, {}, absolute, live(SportsTwo)},
        {u"sports1.us.demo"_s, u"Demo Sports 1 HD"_s, u"2 US"_s, sports, absolute, live(SportsOne)},
        {u"sports2.us.demo"_s, u"Demo Sports 2 HD"_s, u"2 US"_s, sports, absolute, live(SportsTwo)},
        {u"headlines.us.demo"_s, u"Demo Headlines US"_s, u"2 US"_s, news, absolute, live(NewsChannel)},
        // The same channel twice: two versions of one name.
        {u"arena.demo"_s, u"Demo Sports Arena"_s, u"10 Sports"_s, sports, absolute, live(SportsOne)},
        {u"arena.demo"_s, u"Demo Sports Arena"_s, u"10 Sports"_s, sports, absolute, live(SportsTwo)},
        {u"extra.demo"_s, u"Demo Sports Extra"_s, u"10 Sports"_s, sports, absolute, live(SportsTwo)},
        // A special event inside a live group: the channel's only one.
        {{}, u"Special Event - Demo Arena - Title Fight - 06-01-2024"_s, u"10 Sports"_s, u"logos/event.png"_s,
         absolute, live(SportsOne)},
        // In the group "UK" the screen shows these without their " - UK".
        {u"cinema.uk.demo"_s, u"Demo Cinema HD - UK"_s, u"UK"_s, {}, absolute, live(NewsChannel)},
        {u"music.uk.demo"_s, u"Demo Music - UK"_s, u"UK"_s, {}, absolute, live(SportsTwo)},

        {{}, u"Demo Film One (2023) 1080p"_s, u"Movies"_s, u"logos/film1.png"_s, absolute,
         media(filmWithTracksMp4())},
        {{}, u"Demo Film Two (2022) 720p"_s, u"Movies"_s, u"logos/film2.png"_s, LogoStyle::Relative,
         media(filmWithTracksMkv())},
        {{}, u"Demo Film Three (2021)"_s, u"Movies"_s, u"logos/film3.png"_s, absolute, media(filmPlainMp4())},
        // One title in three qualities: one card with three versions.
        {{}, u"Demo Voyage (2024)"_s, u"Movies"_s, u"logos/film1.png"_s, absolute,
         media(filmWithTracksMp4(), u"Demo.Voyage.2024.1080p.WEB.2.1GB.mp4"_s)},
        {{}, u"Demo Voyage (2024)"_s, u"Movies"_s, u"logos/film1.png"_s, absolute,
         media(filmWithTracksMkv(), u"Demo.Voyage.2024.720p.WEB.1.2GB.mkv"_s)},
        {{}, u"Demo Voyage (2024)"_s, u"Movies"_s, u"logos/film1.png"_s, absolute,
         media(filmPlainMp4(), u"Demo.Voyage.2024.2160p.4K.8.4GB.mp4"_s)},
        {{}, u"Demo Classic (1999)"_s, u"Movies"_s, {}, absolute, media(filmAvi())},
        // For trying downloads: a film from a slow mirror (a download to watch, cancel and retry)
        // and one from a mirror that always fails (the automatic retries). Listed after the films
        // that play.
        {{}, u"The Slow Mirror (2020)"_s, u"Movies"_s, u"logos/film2.png"_s, absolute,
         u"/test/dl/rate10000"_s + media(filmWithTracksMkv())},
        {{}, u"The Broken Mirror (2020)"_s, u"Movies"_s, u"logos/film3.png"_s, absolute,
         u"/test/dl/fail"_s + media(filmPlainMp4())},
    };

    const QStringList shows = episodes();
    // Here the entry's name itself carries the season and the episode, padded to two digits.
    for (int i = 0; i < shows.size(); ++i)
        entries.append({{}, u"Demo Show S01 E%1"_s.arg(i + 1, 2, 10, QLatin1Char('0')), u"Series: Demo Show"_s,
                        u"logos/show.png"_s, absolute, media(shows[i])});

    // A series under one name: the season and episode come from the URL. Listed out of order on
    // purpose; S10 sorts after S02 (its tokens compare as text). "ALL On Demand" rather than
    // "Series": the screen never offers a group titled "Series".
    const auto episode = [](const QString &path) {
        return Entry{{}, u"Demo Chronicles"_s, u"ALL On Demand"_s, u"logos/show.png"_s, LogoStyle::AbsoluteHttps,
                     path};
    };
    // The file behind an entry is unrelated to the episode its name gives: S02E01 and S10E01 share
    // one film. Their URLs differ in the name alone, so the names have to stay distinct.
    entries += {
        episode(media(filmWithTracksMp4(), u"Demo.Chronicles.S02E02.720p.mp4"_s)),
        episode(media(shows[0], u"Demo.Chronicles.S01E01.1080p.mp4"_s)),
        episode(media(shows[1], u"Demo.Chronicles.S01E02.1080p.mp4"_s)),
        episode(media(shows[2], u"Demo.Chronicles.S01E03.1080p.mp4"_s)),
        episode(media(filmPlainMp4(), u"Demo.Chronicles.S02E01.720p.mp4"_s)),
        episode(media(filmWithTracksMkv(), u"Demo.Chronicles.S02.Behind.The.Scenes.mkv"_s)), // no episode token
        episode(media(filmPlainMp4(), u"Demo.Chronicles.S10E01.4K.mp4"_s)),
        episode(media(filmAvi(), u"Demo.Chronicles.S10E02.avi"_s)),
    };

    const QString catchup = u"logos/catchup.png"_s;
    // The names have three parts split by " - ", the date last. Morning Edition comes under three
    // dates and Match Replay under two, and the list isn't sorted by date.
    entries += {
        {{}, u"Demo News - Evening Edition - 05-01-2024"_s, u"Catchup"_s, catchup, absolute, media(filmPlainMp4())},
        {{}, u"Demo News - Morning Edition - 06-01-2024"_s, u"Catchup"_s, catchup, absolute,
         media(filmWithTracksMp4())},
        {{}, u"Demo News - Morning Edition - 05-01-2024"_s, u"Catchup"_s, catchup, absolute,
         media(filmWithTracksMkv())},
        {{}, u"Demo News - Morning Edition - 04-01-2024"_s, u"Catchup"_s, catchup, absolute, media(filmPlainMp4())},
        {{}, u"Demo World - Evening News - 02-01-2024"_s, u"Catchup"_s, catchup, absolute,
         media(filmWithTracksMp4())},
        {{}, u"Demo Sports - Match Replay - 03-01-2024"_s, u"Catchup"_s, catchup, absolute,
         media(filmWithTracksMkv())},
        {{}, u"Demo Sports - Match Replay - 07-01-2024"_s, u"Catchup"_s, catchup, absolute, media(filmPlainMp4())},
    };

    const QString event = u"logos/event.png"_s;
    // These lead to film files, while the event in the group "10 Sports" leads to a live channel.
    // As the last name has no date, a reader of these names can't count on finding one at the end.
    entries += {
        {{}, u"Special Event - Demo Sports - Cup Final - 05-01-2024"_s, u"Special Events"_s, event, absolute,
         media(filmWithTracksMkv())},
        {{}, u"Special Event - Demo Sports - Semi Final - 03-01-2024"_s, u"Special Events"_s, event, absolute,
         media(filmWithTracksMp4())},
        {{}, u"Special Event - Demo Sports - Opening Ceremony"_s, u"Special Events"_s, event, absolute,
         media(filmPlainMp4())}, // no date
    };
    return entries;
}

} // namespace DemoCatalog
