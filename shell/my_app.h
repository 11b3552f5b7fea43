#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app_services.h"

// State of the application root: the theme mode (light at every start, never stored) and the
// notice the root shows at the foot of the window (a damaged preferences file set aside, a
// password that cannot be remembered on this machine, the mini player's progress not saved).
class MyApp : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppServices *services READ services WRITE setServices NOTIFY servicesChanged REQUIRED FINAL)
    Q_PROPERTY(bool darkMode READ darkMode NOTIFY darkModeChanged FINAL)
    Q_PROPERTY(QColor pageBackground READ pageBackground NOTIFY darkModeChanged FINAL)
    Q_PROPERTY(QColor dividerColor READ dividerColor NOTIFY darkModeChanged FINAL)
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged FINAL)

public:
    explicit MyApp(QObject *parent = nullptr);

    [[nodiscard]] AppServices *services() const { return _services; }
    // Set once, when the root is made.
    void setServices(AppServices *services);

    [[nodiscard]] bool darkMode() const { return _darkMode; }
    [[nodiscard]] QColor pageBackground() const;
    [[nodiscard]] QColor dividerColor() const;
    [[nodiscard]] QString notice() const { return _notice; }

    // Light becomes dark, anything else light.
    Q_INVOKABLE void toggleTheme();
    Q_INVOKABLE void dismissNotice();

Q_SIGNALS:
    void servicesChanged();
    void darkModeChanged();
    void noticeChanged();

private:
    void setNotice(const QString &notice);

    AppServices *_services = nullptr;
    bool _darkMode = false;
    QString _notice;
};
