/*
 * Builds one row of a version sheet by running the quality and size detectors over the file name
 * taken from an address.
 */
#include "version_description.h"

#include "velmo_title_analysis.h"

using namespace Qt::StringLiterals;

VersionDescription VersionDescription::of(const QString &url)
{
    const QString fileName = VelmoService::extractNameFromUrl(url).value_or(url);
    const QString quality = VelmoService::detectQuality(fileName);
    const std::optional<QString> size = VelmoService::extractFileSize(fileName);
    // "Film 1080p 1.4 gb.mkv" gives the title "FHD - 1.4GB".
    return {quality, size ? quality + u" - "_s + *size : quality, fileName};
}

QVariantMap VersionDescription::toVariantMap() const
{
    return {{u"quality"_s, quality}, {u"title"_s, title}, {u"fileName"_s, fileName}};
}
