#include "offline_content_item.h"

#include "json_text.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

const QDateTime unknownTime = QDateTime(QDate(1970, 1, 1), QTime(0, 0));

} // namespace

QString OfflineContentItem::toJsonText() const
{
    return JsonText::object({
        {u"name"_s, JsonText::quoted(name)},
        {u"logoUrl"_s, JsonText::quoted(logoUrl)},
        {u"filePath"_s, JsonText::quoted(filePath)},
        {u"sourceUrl"_s, JsonText::quoted(sourceUrl)},
        {u"downloadedAt"_s, JsonText::quoted(downloadedAt.toLocalTime().toString(u"yyyy-MM-ddTHH:mm:ss.zzz"_s))},
    });
}

std::optional<OfflineContentItem> OfflineContentItem::fromJsonText(const QString &text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    OfflineContentItem item;
    item.name = object.value(u"name"_s).toString();
    item.logoUrl = object.value(u"logoUrl"_s).toString();
    item.filePath = object.value(u"filePath"_s).toString();
    item.sourceUrl = object.value(u"sourceUrl"_s).toString();
    // A text with a zone designator (not ours) still names a moment: it reads as that moment's
    // local time, so that writing it back does not move it.
    const QDateTime downloadedAt =
        QDateTime::fromString(object.value(u"downloadedAt"_s).toString(), Qt::ISODateWithMs);
    item.downloadedAt = downloadedAt.isValid() ? downloadedAt.toLocalTime() : unknownTime;
    return item;
}
