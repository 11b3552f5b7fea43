/*
 * Turns the view's layout and scroll reports into one flag that goes from false to true once, so
 * scrolledToEndChanged is emitted at most once.
 */
#include "legal_agreement_dialog.h"

LegalAgreementDialog::LegalAgreementDialog(QObject *parent) : QObject(parent) {}

void LegalAgreementDialog::setTitle(const QString &title)
{
    if (_title == title)
        return;
    _title = title;
    Q_EMIT titleChanged();
}

void LegalAgreementDialog::setContent(const QString &content)
{
    if (_content == content)
        return;
    _content = content;
    Q_EMIT contentChanged();
}

void LegalAgreementDialog::contentLaidOut(qreal maxScrollExtent)
{
    if (maxScrollExtent <= 0)
        _markRead();
}

void LegalAgreementDialog::scrolled(qreal offset, qreal maxScrollExtent)
{
    // With an extent of 500, offset 480 counts as the end and 479 does not. An extent of 20 or
    // less counts already at offset 0.
    if (offset >= maxScrollExtent - endTolerance)
        _markRead();
}

void LegalAgreementDialog::_markRead()
{
    // There is no way back: nothing ever sets the flag to false again.
    if (_scrolledToEnd)
        return;
    _scrolledToEnd = true;
    Q_EMIT scrolledToEndChanged();
}
