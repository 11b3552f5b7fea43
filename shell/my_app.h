#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// State of the application root: the theme mode (light at every start, never stored) and the
// one notice the root shows at start-up (a damaged preferences file set aside, or a password
// that cannot be remembered on this machine).
class MyApp : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool darkMode READ darkMode NOTIFY darkModeChanged FINAL)
    Q_PROPERTY(QColor pageBackground READ pageBackground NOTIFY darkModeChanged FINAL)
    Q_PROPERTY(QColor dividerColor READ dividerColor NOTIFY darkModeChanged FINAL)
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged FINAL)

public:
    explicit MyApp(QObject *parent = nullptr);

    [[nodiscard]] bool darkMode() const { return _darkMode; }
    [[nodiscard]] QColor pageBackground() const;
    [[nodiscard]] QColor dividerColor() const;
    [[nodiscard]] QString notice() const { return _notice; }

    // Light becomes dark, anything else light.
    Q_INVOKABLE void toggleTheme();
    Q_INVOKABLE void dismissNotice();

Q_SIGNALS:
    void darkModeChanged();
    void noticeChanged();

private:
    void setNotice(const QString &notice);

    bool _darkMode = false;
    QString _notice;
};
