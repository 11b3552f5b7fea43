#pragma once

#include "epg_guide.h"
#include "xml_text.h"
#include "xmltv_scanner.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>

// Keeps the programmes of a guide's matches that start from six hours before `now` to 48 hours
// after it (both included), and makes the guide of them.
class EpgGuideBuilder
{
public:
    EpgGuideBuilder(XmlEncoding encoding, const QDateTime &now);

    void add(const XmltvScanner::Match &match);
    [[nodiscard]] qint64 keptCount() const { return _kept; }
    [[nodiscard]] EpgGuide take();

private:
    QString title(QByteArrayView bytes);

    XmlEncoding _encoding;
    qint64 _windowStart;
    qint64 _windowEnd;
    QHash<QByteArray, QList<EpgProgram>> _byChannel; // by the id's bytes
    QHash<QByteArray, QString> _titles; // the texts of titles met, by their bytes
    qint64 _kept = 0;
};
