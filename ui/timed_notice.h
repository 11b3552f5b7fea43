#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

// A short message a screen shows at the bottom of the window for a few seconds, until replaced
// or dismissed. Empty text: nothing is shown.
class TimedNotice : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a screen controller")
    Q_PROPERTY(QString text READ text NOTIFY textChanged FINAL)

public:
    static constexpr int defaultDurationMs = 4000;

    explicit TimedNotice(QObject *parent = nullptr);

    [[nodiscard]] QString text() const { return _text; }

    void show(const QString &text, int durationMs = defaultDurationMs);
    Q_INVOKABLE void dismiss();

Q_SIGNALS:
    void textChanged();

private:
    void setText(const QString &text);

    QString _text;
    QTimer _timer;
};
