#pragma once

#include <QString>

// Short announcements in the desktop's notification area (the freedesktop Notifications service on
// the session bus). Where there is no session bus or no such service nothing is shown, and that is
// all: no error for the user. Sent without waiting for an answer.
class DesktopNotifications
{
public:
    explicit DesktopNotifications(QString applicationName);

    void notify(const QString &summary, const QString &body);

private:
    QString _applicationName;
};
