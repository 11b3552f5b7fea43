#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// A finished download in the offline library. The file path is its identity.
struct OfflineContentItem
{
    QString name;
    QString logoUrl; // empty: no logo
    QString filePath;
    QString sourceUrl;
    QDateTime downloadedAt; // local time; 1970-01-01 00:00 when unknown

    // The stored text: keys in the order name, logoUrl, filePath, sourceUrl, downloadedAt.
    [[nodiscard]] QString toJsonText() const;
    // Nothing when the text is not a JSON object; missing fields read as empty (or 1970).
    [[nodiscard]] static std::optional<OfflineContentItem> fromJsonText(const QString &text);
};
