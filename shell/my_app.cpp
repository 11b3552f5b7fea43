/*
 * Holds the root's theme flag and a single notice text that several sources write to. setServices
 * shows the preferences warning first, then connects the credential store and the mini player,
 * whose later messages replace whatever is showing. Both colours are computed from the flag on
 * each read, so darkModeChanged is enough to refresh them.
 */
#include "my_app.h"

#include "app_services.h"

using namespace Qt::StringLiterals;

MyApp::MyApp(QObject *parent)
    : QObject(parent)
{
}

void MyApp::setServices(AppServices *services)
{
    if (_services == services)
        return;
    Q_ASSERT_X(!_services, "MyApp", "the services are set once");
    _services = services;
    setNotice(services->preferences().loadWarning());
    CredentialStore &credentials = services->credentials();
    // Only the loss of persistence sets a notice; a store that becomes persistent again leaves the
    // current text in place.
    connect(&credentials, &CredentialStore::persistentChanged, this, [this, &credentials] {
        if (!credentials.isPersistent())
            setNotice(u"No credential store is available on this computer: your portal password will not be remembered after you close the player."_s);
    });
    // The mini player's messages (its progress could not be saved) show at the foot of the window.
    connect(services->playback()->miniPlayer(), &MiniPlayerController::noticeRequested, this, &MyApp::setNotice);
    Q_EMIT servicesChanged();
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
