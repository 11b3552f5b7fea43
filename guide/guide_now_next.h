#pragma once

#include "epg_cache_service.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

// What is on now and next on one guide channel, for a view that plays it: "{title} • 20:00 -
// 21:30" for each (empty when the guide has nothing). Follows the guide as it is replaced, and
// the clock.
class GuideNowNext : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(EpgCacheService *guide READ guide WRITE setGuide NOTIFY changed FINAL)
    Q_PROPERTY(QString channelId READ channelId WRITE setChannelId NOTIFY changed FINAL)
    Q_PROPERTY(QString now READ now NOTIFY changed FINAL)
    Q_PROPERTY(QString next READ next NOTIFY changed FINAL)

public:
    explicit GuideNowNext(QObject *parent = nullptr);

    [[nodiscard]] EpgCacheService *guide() const { return _guide; }
    void setGuide(EpgCacheService *guide);
    [[nodiscard]] QString channelId() const { return _channelId; }
    void setChannelId(const QString &channelId);
    [[nodiscard]] QString now() const { return _now; }
    [[nodiscard]] QString next() const { return _next; }

Q_SIGNALS:
    void changed();

private:
    void update();

    QPointer<EpgCacheService> _guide;
    QString _channelId;
    QString _now;
    QString _next;
    QTimer _clock;
};
