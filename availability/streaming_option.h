#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// One offer of one streaming service in one country: to stream with a subscription, free, to rent,
// to buy or as an add-on.
struct StreamingOption
{
    QString serviceId;
    QString serviceName;
    std::optional<QString> logoUrl;
    QString type; // "subscription" when the answer has none
    std::optional<QString> quality;
    std::optional<QString> link; // the deep link to the title on the service
    std::optional<double> amount;
    std::optional<QString> currency;

    // An option object of the availability answer; `service` is its "service" member when that is
    // an object (empty otherwise).
    [[nodiscard]] static StreamingOption fromJson(const QJsonObject &option, const QJsonObject &service);
};

// "Stream", "Rent", "Buy", "Free", "Add-on" for the known offer types (any letter case); any
// other type as it is.
[[nodiscard]] QString getStreamingTypeDisplayName(const QString &type);
