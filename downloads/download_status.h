#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// Where a queued download stands. The names are the stored and printed ones.
enum class DownloadStatus { queued, downloading, completed, failed, cancelled };

[[nodiscard]] QString downloadStatusName(DownloadStatus status);
[[nodiscard]] std::optional<DownloadStatus> downloadStatusFromName(QStringView name);
