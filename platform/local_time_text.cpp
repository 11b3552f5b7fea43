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
    // Only a text longer than the form written here can carry more fraction digits.
    const QDateTime time = QDateTime::fromString(
        text.size() <= 23 ? text : QString(text).replace(longFraction, u"\\1"_s), Qt::ISODateWithMs);
    return time.isValid() ? time.toLocalTime() : QDateTime();
}
