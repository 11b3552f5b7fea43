/*
 * Writes a stream variant as JSON text and reads it back, treating absent values as defaults and
 * wrongly typed ones as a failure of the whole variant.
 */
#include "stream_variant.h"

#include "json_text.h"

#include <QJsonValue>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

bool isAbsent(const QJsonValue &value)
{
    return value.isUndefined() || value.isNull();
}

} // namespace

QString StreamVariant::toJsonText() const
{
    // Assembled as text because QJsonObject sorts its keys and would put "index" first.
    return JsonText::object({{u"streamUrl"_s, JsonText::quoted(streamUrl)}, {u"index"_s, QString::number(index)}});
}

std::optional<StreamVariant> StreamVariant::fromJson(const QJsonObject &json)
{
    const QJsonValue url = json.value(u"streamUrl"_s);
    const QJsonValue index = json.value(u"index"_s);
    StreamVariant variant;
    if (url.isString())
        variant.streamUrl = url.toString();
    else if (!isAbsent(url))
        return std::nullopt;
    if (index.isDouble()) {
        const double number = index.toDouble();
        // Checked before the cast, since converting a double outside the int range is undefined.
        // 3.0 passes; 2.5 and 2147483648 are refused.
        if (number != std::trunc(number) || number < std::numeric_limits<int>::min()
            || number > std::numeric_limits<int>::max())
            return std::nullopt;
        variant.index = int(number);
    } else if (!isAbsent(index)) {
        return std::nullopt;
    }
    return variant;
}
