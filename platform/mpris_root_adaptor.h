#pragma once

#include <QDBusAbstractAdaptor>
#include <QStringList>

class MprisService;

// org.mpris.MediaPlayer2: who the player is, and what the desktop may do with its window.
class MprisRootAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(QString Identity READ identity CONSTANT FINAL)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry CONSTANT FINAL)
    Q_PROPERTY(bool CanQuit READ canQuit CONSTANT FINAL)
    Q_PROPERTY(bool CanRaise READ canRaise CONSTANT FINAL)
    Q_PROPERTY(bool HasTrackList READ hasTrackList CONSTANT FINAL)
    Q_PROPERTY(QStringList SupportedUriSchemes READ supportedUriSchemes CONSTANT FINAL)
    Q_PROPERTY(QStringList SupportedMimeTypes READ supportedMimeTypes CONSTANT FINAL)

public:
    explicit MprisRootAdaptor(MprisService *service);

    [[nodiscard]] QString identity() const;
    [[nodiscard]] QString desktopEntry() const;
    [[nodiscard]] bool canQuit() const { return false; }
    [[nodiscard]] bool canRaise() const { return true; }
    [[nodiscard]] bool hasTrackList() const { return false; }
    // Empty: nothing is opened from outside (OpenUri does nothing).
    [[nodiscard]] QStringList supportedUriSchemes() const { return {}; }
    [[nodiscard]] QStringList supportedMimeTypes() const { return {}; }

public Q_SLOTS:
    void Raise();
    // Required by the interface; CanQuit is false, so the desktop does not close the player.
    void Quit() {}

private:
    MprisService &_service;
};
