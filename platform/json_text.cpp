#include "json_text.h"

#include <QJsonArray>
#include <QJsonDocument>

QString JsonText::quoted(const QString &text)
{
    // Let Qt's writer do the escaping: ["..."] -> "..."
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.sliced(1, array.size() - 2));
}

QString JsonText::optionalQuoted(const std::optional<QString> &text)
{
    return text ? quoted(*text) : QStringLiteral("null");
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
