#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QVariantMap>

class MprisService;

// org.mpris.MediaPlayer2.Player: what plays, and the transport controls. Shows the service's
// state and turns the desktop's calls into its *Requested signals; calls the state does not
// allow (no player attached, not seekable, another item's track id) do nothing, as the
// interface asks.
class MprisPlayerAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus FINAL)
    Q_PROPERTY(QVariantMap Metadata READ metadata FINAL)
    Q_PROPERTY(qlonglong Position READ position FINAL)
    // Rate and volume stay the player's own: clients see them fixed.
    Q_PROPERTY(double Rate READ fixedRate CONSTANT FINAL)
    Q_PROPERTY(double MinimumRate READ fixedRate CONSTANT FINAL)
    Q_PROPERTY(double MaximumRate READ fixedRate CONSTANT FINAL)
    Q_PROPERTY(double Volume READ fixedVolume CONSTANT FINAL)
    // One item at a time: there is no next or previous one.
    Q_PROPERTY(bool CanGoNext READ noTrackList CONSTANT FINAL)
    Q_PROPERTY(bool CanGoPrevious READ noTrackList CONSTANT FINAL)
    Q_PROPERTY(bool CanPlay READ canControl FINAL)
    Q_PROPERTY(bool CanPause READ canControl FINAL)
    Q_PROPERTY(bool CanControl READ canControl FINAL)
    Q_PROPERTY(bool CanSeek READ canSeek FINAL)

public:
    explicit MprisPlayerAdaptor(MprisService *service);

    [[nodiscard]] QString playbackStatus() const;
    [[nodiscard]] QVariantMap metadata() const;
    [[nodiscard]] qlonglong position() const;
    [[nodiscard]] double fixedRate() const { return 1.0; }
    [[nodiscard]] double fixedVolume() const { return 1.0; }
    [[nodiscard]] bool noTrackList() const { return false; }
    [[nodiscard]] bool canControl() const;
    [[nodiscard]] bool canSeek() const;

    // The properties announced with PropertiesChanged, by name. Position is not among them:
    // clients extrapolate it, and Seeked tells them of jumps.
    [[nodiscard]] QVariantMap announcedProperties() const;

public Q_SLOTS:
    void Play();
    void Pause();
    void PlayPause();
    void Stop();
    void Seek(qlonglong offset);
    void SetPosition(const QDBusObjectPath &trackId, qlonglong position);
    // Required by the interface; with one item and nothing opened from outside they do nothing.
    void Next() {}
    void Previous() {}
    void OpenUri(const QString &) {}

Q_SIGNALS:
    void Seeked(qlonglong position);

private:
    [[nodiscard]] QDBusObjectPath trackId() const;

    MprisService &_service;
};
