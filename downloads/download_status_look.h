#pragma once

#include "download_status.h"

#include <QString>

// How the queue screen shows a status: its Material icon, its colour and the line under a task's
// name. The summary band uses the same icons and colours.
struct DownloadStatusLook
{
    QString icon;
    QString color;
    QString line;
};

[[nodiscard]] DownloadStatusLook downloadStatusLook(DownloadStatus status);
