/*
 * Holds what the fakes share: the fixed failures they can play, JSON answers, and the checks of a
 * secret and of a query number.
 */
#include "remote_fake.h"

#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace DemoPortalDetail {

std::optional<HttpResponse> RemoteFake::faultAnswer(QStringView fault)
{
    if (fault == u"fail")
        return jsonAnswer(500, QJsonDocument(QJsonObject{{u"error"_s, u"Internal server error"_s}}));
    if (fault == u"malformed")
        return HttpResponse::content(200, "text/html; charset=utf-8",
                                     "<html><body><h1>Down for maintenance</h1></body></html>");
    if (fault == u"slow")
        return HttpResponse::neverAnswered();
    return std::nullopt;
}

HttpResponse jsonAnswer(int status, const QJsonDocument &document)
{
    return HttpResponse::content(status, "application/json", document.toJson(QJsonDocument::Compact));
}

bool isSecret(QByteArrayView given, const QString &secret)
{
    // An unset secret must refuse everybody; without the first test an empty given text would
    // equal it.
    return !secret.isEmpty() && given == secret.toUtf8();
}

int positiveQueryNumber(const QUrlQuery &query, const QString &key)
{
    bool ok = false;
    const int number = query.queryItemValue(key).toInt(&ok);
    // Zero can stand for a bad value because valid numbers start at 1: "0", "-3", "abc" and an
    // absent key all give 0.
    return ok && number >= 1 ? number : 0;
}

} // namespace DemoPortalDetail
