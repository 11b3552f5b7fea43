#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <chrono>
#include <optional>

// How far the user got in one played item. `source` (the URL or file path exactly as the player
// received it) is the identity. Times are whole milliseconds.
struct WatchHistoryItem
{
    QString title;
    QString source;
    std::optional<QString> logoUrl;
    std::chrono::milliseconds position{0};
    std::chrono::milliseconds duration{0};
    QDateTime lastWatched; // local time

    // position ÷ duration; 0 when the duration is under 1 ms.
    [[nodiscard]] double progress() const;
    [[nodiscard]] bool hasProgress() const { return progress() > 0.05; }
    [[nodiscard]] bool isCompleted() const { return progress() > 0.9; }
    // Negative when the position lies past the duration.
    [[nodiscard]] std::chrono::milliseconds remaining() const { return duration - position; }

    // {"title","source","logoUrl","positionMs","durationMs","lastWatched"} in that order; no logo
    // is null, lastWatched is local time "yyyy-MM-ddTHH:mm:ss.zzz" without a zone.
    [[nodiscard]] QString toJsonText() const;

    // Missing or null members take their defaults (empty text, no logo, 0, and `loadingTime` for
    // lastWatched); a lastWatched text that is not an ISO 8601 date-time also gets `loadingTime`.
    // A member of another JSON type (a number for the title, 1.5 ms, ...) makes the record
    // unreadable: nothing is returned and `error` says why.
    [[nodiscard]] static std::optional<WatchHistoryItem> fromJson(const QJsonObject &json, const QDateTime &loadingTime,
                                                                  QString *error = nullptr);

    friend bool operator==(const WatchHistoryItem &, const WatchHistoryItem &) = default;
};
