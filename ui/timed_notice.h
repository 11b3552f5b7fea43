#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

// A short message a screen shows at the bottom of the window for a few seconds, until replaced
// or dismissed. Empty text: nothing is shown. A message may carry an action ("View"), which goes
// with it.
class TimedNotice : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a screen controller")
    // The text and the action's label change together: one signal for both.
    Q_PROPERTY(QString text READ text NOTIFY textChanged FINAL)
    Q_PROPERTY(QString actionLabel READ actionLabel NOTIFY textChanged FINAL)

public:
    static constexpr int defaultDurationMs = 4000;
    // A message shown with this duration stays until it is dismissed or its action is used.
    static constexpr int untilDismissed = 0;

    explicit TimedNotice(QObject *parent = nullptr);

    [[nodiscard]] QString text() const { return _text; }
    // Empty when the message has no action.
    [[nodiscard]] QString actionLabel() const { return _actionLabel; }

    void show(const QString &text, int durationMs = defaultDurationMs);
    void showWithAction(const QString &text, const QString &actionLabel, int durationMs = defaultDurationMs);
    Q_INVOKABLE void dismiss();
    // The action was pressed: actionTriggered(), and the message goes.
    Q_INVOKABLE void act();

Q_SIGNALS:
    void textChanged();
    void actionTriggered();

private:
    void setMessage(const QString &text, const QString &actionLabel);
    void restartTimer(int durationMs);

    QString _text;
    QString _actionLabel;
    QTimer _timer;
};
