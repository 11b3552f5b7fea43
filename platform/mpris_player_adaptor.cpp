/*
 * Translates between the MPRIS player interface on D-Bus and MprisService. Property reads are
 * computed from the service's current state at each call, so nothing is cached here. Incoming
 * calls are checked against that same state and then emitted as signals of the service, which
 * leaves the actual playback change to whoever is connected to them.
 */
#include "mpris_player_adaptor.h"

#include "mpris_service.h"

using namespace Qt::StringLiterals;

namespace {

constexpr double microsecondsPerSecond = 1e6;

} // namespace

MprisPlayerAdaptor::MprisPlayerAdaptor(MprisService *service)
    : QDBusAbstractAdaptor(service)
    , _service(*service)
{
}

QString MprisPlayerAdaptor::playbackStatus() const
{
    // Without an attached player the playing flag is not consulted.
    const MprisService::State &state = _service.state();
    if (!state.attached)
        return u"Stopped"_s;
    return state.playing ? u"Playing"_s : u"Paused"_s;
}

QVariantMap MprisPlayerAdaptor::metadata() const
{
    const MprisService::State &state = _service.state();
    if (!state.attached)
        return {};
    // The track id is present whenever a player is attached; title, length and art are left out
    // when unknown.
    QVariantMap metadata{{u"mpris:trackid"_s, QVariant::fromValue(trackId())}};
    if (!state.title.isEmpty())
        metadata.insert(u"xesam:title"_s, state.title);
    if (state.lengthUs > 0)
        metadata.insert(u"mpris:length"_s, qlonglong(state.lengthUs));
    if (!state.artUrl.isEmpty())
        metadata.insert(u"mpris:artUrl"_s, state.artUrl);
    return metadata;
}

qlonglong MprisPlayerAdaptor::position() const
{
    return _service.state().positionUs;
}

bool MprisPlayerAdaptor::canControl() const
{
    return _service.state().attached;
}

bool MprisPlayerAdaptor::canSeek() const
{
    return _service.state().attached && _service.state().canSeek;
}

// The keys must match the declared property names, as clients look them up by name.
QVariantMap MprisPlayerAdaptor::announcedProperties() const
{
    return {
        {u"PlaybackStatus"_s, playbackStatus()},
        {u"Metadata"_s, metadata()},
        {u"CanSeek"_s, canSeek()},
        {u"CanPlay"_s, canControl()},
        {u"CanPause"_s, canControl()},
        {u"CanControl"_s, canControl()},
    };
}

void MprisPlayerAdaptor::Play()
{
    if (canControl())
        Q_EMIT _service.playRequested();
}

void MprisPlayerAdaptor::Pause()
{
    if (canControl())
        Q_EMIT _service.pauseRequested();
}

void MprisPlayerAdaptor::PlayPause()
{
    if (canControl())
        Q_EMIT _service.playPauseRequested();
}

void MprisPlayerAdaptor::Stop()
{
    if (canControl())
        Q_EMIT _service.stopRequested();
}

void MprisPlayerAdaptor::Seek(qlonglong offset)
{
    // The offset is relative and may be negative: -5000000 microseconds becomes -5.0 seconds.
    if (canSeek())
        Q_EMIT _service.seekRequested(double(offset) / microsecondsPerSecond);
}

void MprisPlayerAdaptor::SetPosition(const QDBusObjectPath &trackId, qlonglong position)
{
    // A client may still show the previous item: its position means nothing for this one.
    if (!canSeek() || trackId != this->trackId())
        return;
    // With a length of 0 there is no upper bound to check, so only negative positions are refused.
    const qint64 length = _service.state().lengthUs;
    if (position < 0 || (length > 0 && position > length))
        return;
    Q_EMIT _service.setPositionRequested(double(position) / microsecondsPerSecond);
}

// Both metadata and SetPosition use this path, so a client's id matches only while trackNumber is
// unchanged.
QDBusObjectPath MprisPlayerAdaptor::trackId() const
{
    return QDBusObjectPath(u"/org/velmo/track/%1"_s.arg(_service.state().trackNumber));
}
