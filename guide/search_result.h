#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// One stream of a programme found: its label ("category_name", or "Stream") and its address
// ("chlink", or "stream_url" when there is no "chlink"; empty: it cannot be played).
struct SearchStream
{
    QString label;
    QString address;
};

// One programme of a guide search's answer, read from one object of its "results".
struct SearchResult
{
    QString tvgLogo;      // "tvg_logo"; empty: none
    QString tvgName;      // "tvg_name", or "Unknown Channel"
    QString categoryName; // "category_name" of the first stream, or "Unknown"
    QString title;        // "title", or "Unknown Program"
    QString description;  // "description"; empty: none
    QString startText;    // "{start_date} {start_time as HH:MM}" when both are there; else empty
    int variantCount = 0;
    QList<QJsonObject> variants;

    // Nothing, with `error` set, when the object cannot be read (a "start_time" that is not a
    // text, "variants" that is not a list).
    static std::optional<SearchResult> fromJson(const QJsonValue &value, QString *error);

    [[nodiscard]] QList<SearchStream> streams() const;

private:
    // "2030" becomes "20:30"; any text not of four characters stays as it is.
    static QString _formatTime(const QString &time);
};
