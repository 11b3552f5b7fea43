/*
 * Runs a set of text analysis functions on one argument and prints their results as a single JSON
 * object. The overloaded helpers turn each result type into JSON text, so the table in the run
 * function needs no case per function.
 */
#include "analyze_command.h"

#include "json_text.h"
#include "velmo_title_analysis.h"

#include <cstdio>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

QString jsonValue(const QString &text)
{
    return JsonText::quoted(text);
}

// Keeps no result apart from an empty one: nullopt prints null, while an empty string prints as a
// quoted empty string.
QString jsonValue(const std::optional<QString> &text)
{
    return text ? JsonText::quoted(*text) : u"null"_s;
}

// A plain character pointer would convert to bool and land here, so pass text as QString.
QString jsonValue(bool value)
{
    return value ? u"true"_s : u"false"_s;
}

} // namespace

int AnalyzeCommand::run(const QStringList &arguments)
{
    // Wrong usage returns 2 and writes to stderr, which leaves stdout empty for a program that
    // reads the JSON.
    if (arguments.size() != 1) {
        std::fputs("usage: velmo-tool analyze TEXT\n", stderr);
        return 2;
    }
    const QString &text = arguments.constFirst();
    using namespace VelmoService;
    const QString json = JsonText::object({
        {u"detectQuality"_s, jsonValue(detectQuality(text))},
        {u"extractSeason"_s, jsonValue(extractSeason(text))},
        {u"extractEpisodeNumber"_s, jsonValue(extractEpisodeNumber(text))},
        {u"extractSeasonEpisode"_s, jsonValue(extractSeasonEpisode(text))},
        {u"extractFileSize"_s, jsonValue(extractFileSize(text))},
        {u"extractNameFromUrl"_s, jsonValue(extractNameFromUrl(text))},
        {u"getFileExtension"_s, jsonValue(getFileExtension(text))},
        {u"isProblematicFormat"_s, jsonValue(isProblematicFormat(text))},
        {u"isCatchupItem"_s, jsonValue(isCatchupItem(text))},
        {u"extractCatchupDate"_s, jsonValue(extractCatchupDate(text))},
        {u"formatCatchupDate"_s, jsonValue(formatCatchupDate(text))},
        {u"extractCatchupTitle"_s, jsonValue(extractCatchupTitle(text))},
        {u"isSpecialEventItem"_s, jsonValue(isSpecialEventItem(text))},
        {u"extractSpecialEventChannel"_s, jsonValue(extractSpecialEventChannel(text))},
        {u"extractSpecialEventTitle"_s, jsonValue(extractSpecialEventTitle(text))},
    });
    const QByteArray out = json.toUtf8() + '\n';
    // Written by length as UTF-8 bytes, independent of the locale.
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    return 0;
}
