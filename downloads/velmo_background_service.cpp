/*
 * Turns the end of a batch of downloads into one desktop notification; the other service calls
 * have empty bodies.
 */
#include "velmo_background_service.h"

#include "desktop_notifications.h"

using namespace Qt::StringLiterals;

VelmoBackgroundService::VelmoBackgroundService(DesktopNotifications *notifications)
    : _notifications(notifications)
{
}

void VelmoBackgroundService::startService()
{
}

void VelmoBackgroundService::updateNotification(int, int, const QString &, int)
{
}

void VelmoBackgroundService::stopService()
{
}

void VelmoBackgroundService::announceCompletion(int completed)
{
    if (!_notifications)
        return;
    // Only a count of exactly 1 takes the singular; 3 gives "3 downloads are ready in Offline
    // content".
    const QString body = completed == 1 ? u"1 download is ready in Offline content"_s
                                        : u"%1 downloads are ready in Offline content"_s.arg(completed);
    _notifications->notify(u"Downloads finished"_s, body);
}
