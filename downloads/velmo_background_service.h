#pragma once

#include <QString>

class DesktopNotifications;

// The download manager's link to a background service with a progress notification. A desktop
// program keeps running in the background by itself, so starting, updating and stopping do
// nothing here; the completion is announced as a desktop notification.
class VelmoBackgroundService
{
public:
    // `notifications` may be null: nothing is announced.
    explicit VelmoBackgroundService(DesktopNotifications *notifications);

    void startService();
    void updateNotification(int active, int completed, const QString &current, int queued);
    void stopService();
    void announceCompletion(int completed);

private:
    DesktopNotifications *_notifications;
};
