#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The reading rule of a modal agreement: the accept button stays disabled until the user has
// seen the end of the text. The view reports the first layout and every scroll; once the text
// counts as read it stays read for the life of the dialog.
//
// In QML this is LegalAgreementDialogController: LegalAgreementDialog is the view's name.
class LegalAgreementDialog : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(LegalAgreementDialogController)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged FINAL)
    Q_PROPERTY(QString content READ content WRITE setContent NOTIFY contentChanged FINAL)
    Q_PROPERTY(bool scrolledToEnd READ scrolledToEnd NOTIFY scrolledToEndChanged FINAL)

public:
    // How close to the end (in pixels) a scroll position counts as the end.
    static constexpr qreal endTolerance = 20;

    explicit LegalAgreementDialog(QObject *parent = nullptr);

    [[nodiscard]] QString title() const { return _title; }
    void setTitle(const QString &title);
    [[nodiscard]] QString content() const { return _content; }
    void setContent(const QString &content);
    [[nodiscard]] bool scrolledToEnd() const { return _scrolledToEnd; }

    // After the dialog's first frame: a text that cannot scroll at all is read.
    Q_INVOKABLE void contentLaidOut(qreal maxScrollExtent);
    // While the user scrolls: read once the offset is within endTolerance of the end.
    Q_INVOKABLE void scrolled(qreal offset, qreal maxScrollExtent);

Q_SIGNALS:
    void titleChanged();
    void contentChanged();
    void scrolledToEndChanged();

private:
    void _markRead();

    QString _title;
    QString _content;
    bool _scrolledToEnd = false;
};
