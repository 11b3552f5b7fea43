#include "my_app.h"

#include "credential_store.h"
#include "preference_store.h"

using namespace Qt::StringLiterals;

MyApp::MyApp(QObject *parent)
    : QObject(parent)
{
    setNotice(PreferenceStore::instance().loadWarning());
    connect(&CredentialStore::instance(), &CredentialStore::persistentChanged, this, [this] {
        if (!CredentialStore::instance().isPersistent())
            setNotice(u"No credential store is available on this computer: your portal password will not be remembered after you close the player."_s);
    });
}

QColor MyApp::pageBackground() const
{
    return _darkMode ? QColor(0x21, 0x33, 0x33) : QColor(0xFE, 0xFE, 0xFE);
}

QColor MyApp::dividerColor() const
{
    return _darkMode ? QColor(0x42, 0x42, 0x42) : QColor(0xE0, 0xE0, 0xE0);
}

void MyApp::toggleTheme()
{
    _darkMode = !_darkMode;
    Q_EMIT darkModeChanged();
}

void MyApp::dismissNotice()
{
    setNotice({});
}

void MyApp::setNotice(const QString &notice)
{
    if (_notice == notice)
        return;
    _notice = notice;
    Q_EMIT noticeChanged();
}
