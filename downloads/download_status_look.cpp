/*
 * Maps each of the five statuses to a fixed icon, colour and line of text by a plain switch.
 */
#include "download_status_look.h"

using namespace Qt::StringLiterals;

DownloadStatusLook downloadStatusLook(DownloadStatus status)
{
    switch (status) {
    case DownloadStatus::queued: return {u"schedule"_s, u"#FF9800"_s, u"Waiting in queue..."_s};
    case DownloadStatus::downloading: return {u"downloading"_s, u"#2196F3"_s, u"Downloading..."_s};
    case DownloadStatus::completed: return {u"check_circle"_s, u"#4CAF50"_s, u"Download complete"_s};
    case DownloadStatus::failed: return {u"error"_s, u"#F44336"_s, u"Download failed"_s};
    case DownloadStatus::cancelled: return {u"cancel"_s, u"#9E9E9E"_s, u"Cancelled"_s};
    }
    // Reached only with a value outside the enum; all three strings are then empty.
    return {};
}
