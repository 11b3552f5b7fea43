#include "json_text.h"

#include <QJsonValue>
#include <QLocale>

#include <cmath>

QString JsonText::quoted(const QString &text)
{
    // As Qt's JSON writer escapes (stored texts compare equal to what it wrote before), without
    // building a document for every string: stores write thousands of them at a time.
    static constexpr char16_t hex[] = u"0123456789abcdef";
    QString out;
    out.reserve(text.size() + 2);
    out += u'"';
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isSurrogate()) {
            // A pair as it is; a lone half cannot be written as UTF-8 and becomes U+FFFD.
            if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                out += c;
                out += text.at(++i);
            } else {
                out += QChar::ReplacementCharacter;
            }
            continue;
        }
        switch (c.unicode()) {
        case u'"': out += u"\\\""; break;
        case u'\\': out += u"\\\\"; break;
        case u'\b': out += u"\\b"; break;
        case u'\f': out += u"\\f"; break;
        case u'\n': out += u"\\n"; break;
        case u'\r': out += u"\\r"; break;
        case u'\t': out += u"\\t"; break;
        default:
            if (c.unicode() < 0x20) {
                out += u"\\u00";
                out += QChar(hex[c.unicode() >> 4]);
                out += QChar(hex[c.unicode() & 0xf]);
            } else {
                out += c;
            }
        }
    }
    out += u'"';
    return out;
}

QString JsonText::optionalQuoted(const std::optional<QString> &text)
{
    return text ? quoted(*text) : QStringLiteral("null");
}

std::optional<QString> JsonText::textForm(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        // Every whole number up to 2^53 is exact in a double; beyond that the digits would be
        // made up.
        const double number = value.toDouble();
        if (number == std::trunc(number) && std::abs(number) <= 9007199254740992.0)
            return QString::number(qint64(number));
        return QString::number(number, 'g', QLocale::FloatingPointShortest);
    }
    default:
        return std::nullopt;
    }
}

std::optional<QString> JsonText::stringOrNone(const QJsonValue &value)
{
    return value.isString() ? std::optional(value.toString()) : std::nullopt;
}

bool JsonText::readOptionalString(const QJsonObject &json, const QString &key, std::optional<QString> &into)
{
    const QJsonValue value = json.value(key);
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isString())
        return false;
    into = value.toString();
    return true;
}

QString JsonText::object(const QList<QPair<QString, QString>> &members)
{
    QString out(u'{');
    for (qsizetype i = 0; i < members.size(); ++i) {
        if (i > 0)
            out += u',';
        out += quoted(members[i].first) + u':' + members[i].second;
    }
    return out + u'}';
}
