#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// A kilobyte figure of this process from /proc/self/status ("VmRSS", resident now; "VmHWM", the
// most ever resident); 0 where there is none.
inline qint64 processStatusKilobytes(QByteArrayView field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field) && line.mid(field.size()).startsWith(':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}
