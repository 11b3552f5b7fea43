#include "local_time_text.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

QString LocalTimeText::format(const QDateTime &time)
{
    return time.toLocalTime().toString(u"yyyy-MM-ddTHH:mm:ss.zzz"_s);
}

QDateTime LocalTimeText::parse(const QString &text)
{
    static const QRegularExpression longFraction(uR"((\.\d{3})\d+)"_s);
    QString trimmed = text;
    trimmed.replace(longFraction, u"\\1"_s);
    const QDateTime time = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
    return time.isValid() ? time.toLocalTime() : QDateTime();
}
