/*
 * Translates a status to its stored name and back through one table, so the two directions cannot
 * disagree.
 */
#include "download_status.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

// Indexed by the enum's value, so the order here must match DownloadStatus.
constexpr std::array<QStringView, 5> statusNames{u"queued", u"downloading", u"completed", u"failed", u"cancelled"};

} // namespace

QString downloadStatusName(DownloadStatus status)
{
    return statusNames.at(std::size_t(status)).toString();
}

std::optional<DownloadStatus> downloadStatusFromName(QStringView name)
{
    for (std::size_t i = 0; i < statusNames.size(); ++i)
        if (name == statusNames[i])
            return DownloadStatus(i);
    return std::nullopt;
}
