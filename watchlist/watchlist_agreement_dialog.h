#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The program's own legal agreement, shown by the home screen before first use. The view
// (WatchlistAgreementDialog.qml) reads the texts through the QML singleton WatchlistAgreement.
class WatchlistAgreementDialog : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(WatchlistAgreement)
    QML_SINGLETON
    Q_PROPERTY(QString title READ titleText CONSTANT FINAL)
    Q_PROPERTY(QString text READ agreementText CONSTANT FINAL)

public:
    explicit WatchlistAgreementDialog(QObject *parent = nullptr);

    [[nodiscard]] static QString title();
    // Five sections, each a heading line followed by its paragraphs, separated by blank lines.
    [[nodiscard]] static QString text();

private:
    [[nodiscard]] QString titleText() const { return title(); }
    [[nodiscard]] QString agreementText() const { return text(); }
};
