#pragma once

#include "streaming_option.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// One show as the availability search found it, with its offers per country (codes in lower case).
struct ShowStreamingInfo
{
    std::optional<QString> title;
    std::optional<QString> overview;
    std::optional<int> year;
    std::optional<QString> imdbId;
    std::optional<qint64> tmdbId;
    std::optional<QString> posterUrl;
    std::optional<QString> backdropUrl;
    QStringList genres;
    std::optional<double> rating;
    QMap<QString, QList<StreamingOption>> streamingOptions;
    std::optional<QString> trailerUrl;

    // Nothing when an option list holds something that is not an object.
    [[nodiscard]] static std::optional<ShowStreamingInfo> fromJson(const QJsonObject &show);

    // The options under the code, lower-cased; none when the country has none.
    [[nodiscard]] QList<StreamingOption> getOptionsForCountry(const QString &code) const;
    // One option per service, in the order services are first seen; a later subscription or free
    // offer of a service takes the place of the one kept.
    [[nodiscard]] QList<StreamingOption> getUniqueServicesForCountry(const QString &code) const;
};

// The YouTube watch page of a video id.
[[nodiscard]] QString youTubeWatchUrl(const QString &videoId);

// A country the user can choose.
struct StreamingCountry
{
    QString code;
    QString name;
};

// The 40 countries, in the order they are offered.
[[nodiscard]] const QList<StreamingCountry> &getSupportedCountries();
