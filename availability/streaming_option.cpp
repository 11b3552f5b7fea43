/*
 * Reads one offer out of JSON without ever failing: a missing or wrongly typed member reads as an
 * empty object or undefined value, so each field ends up with a fallback or unset. A separate
 * function turns the stored type into a label, ignoring case there because parsing keeps the
 * type's spelling.
 */
#include "streaming_option.h"

#include "json_text.h"

#include <QJsonValue>

using namespace Qt::StringLiterals;

StreamingOption StreamingOption::fromJson(const QJsonObject &option, const QJsonObject &service)
{
    StreamingOption made;
    const QJsonValue serviceId = option.value(u"service"_s).toObject().value(u"id"_s);
    made.serviceId = serviceId.isString() ? serviceId.toString() : QString();
    const QJsonValue name = service.value(u"name"_s);
    // Only a name that is not a string falls back to the id, then to "Unknown"; an empty string
    // name is kept.
    made.serviceName = name.isString() ? name.toString() : !made.serviceId.isEmpty() ? made.serviceId : u"Unknown"_s;
    made.logoUrl = JsonText::stringOrNone(service.value(u"imageSet"_s).toObject().value(u"lightThemeImage"_s));
    made.type = JsonText::stringOrNone(option.value(u"type"_s)).value_or(u"subscription"_s);
    made.quality = JsonText::stringOrNone(option.value(u"quality"_s));
    made.link = JsonText::stringOrNone(option.value(u"link"_s));
    const QJsonObject price = option.value(u"price"_s).toObject();
    const QJsonValue amount = price.value(u"amount"_s);
    if (amount.isDouble()) {
        made.amount = amount.toDouble();
    } else if (amount.isString()) {
        bool ok = false;
        const double parsed = amount.toString().trimmed().toDouble(&ok);
        if (ok)
            made.amount = parsed;
    }
    made.currency = JsonText::stringOrNone(price.value(u"currency"_s));
    return made;
}

QString getStreamingTypeDisplayName(const QString &type)
{
    const QString lower = type.toLower();
    if (lower == u"subscription")
        return u"Stream"_s;
    if (lower == u"rent")
        return u"Rent"_s;
    if (lower == u"buy")
        return u"Buy"_s;
    if (lower == u"free")
        return u"Free"_s;
    if (lower == u"addon")
        return u"Add-on"_s;
    // Returns the original spelling, not the lowered copy.
    return type;
}
