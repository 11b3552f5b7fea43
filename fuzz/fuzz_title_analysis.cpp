// Every title analysis over one text taken as UTF-8, as a name, a URL or a date would be.

#include "title_matching.h"
#include "velmo_catchup_models.h"
#include "velmo_title_analysis.h"

#include <QString>

#include <cstddef>
#include <cstdint>

// Feeds one decoded text to each analysis in turn and drops the results, so what is tested is that
// none of them crashes, hangs or trips a sanitizer. No state passes from one input to the next
// here.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Bytes that are not valid UTF-8 become replacement characters, so any input gives a usable
    // QString.
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    using namespace VelmoService;
    (void)detectQuality(text);
    (void)extractSeason(text);
    (void)extractEpisodeNumber(text);
    (void)extractSeasonEpisode(text);
    (void)extractFileSize(text);
    (void)extractNameFromUrl(text);
    (void)getFileExtension(text);
    (void)isProblematicFormat(text);
    (void)isSpecialEventItem(text);
    (void)isCatchupItem(text);
    // The date functions run twice: on a date the extractor accepted, which gets further into
    // them, and below on the raw text, which need not look like a date.
    if (const std::optional<QString> date = extractCatchupDate(text)) {
        (void)formatCatchupDate(*date);
        (void)CatchupDates::episodeDate(*date);
    }
    (void)formatCatchupDate(text);
    (void)CatchupDates::episodeDate(text);
    (void)extractCatchupTitle(text);
    (void)extractSpecialEventChannel(text);
    (void)extractSpecialEventTitle(text);
    (void)TitleMatching::decodeUriComponent(text);
    (void)TitleMatching::readDashedIntegers(text);
    return 0;
}
