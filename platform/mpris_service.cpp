/*
 * Setters keep one state record up to date. Whenever a field that clients are told about changes,
 * announceChanges() compares what the player adaptor reports now with what was last sent, and
 * sends the difference as one PropertiesChanged signal. The first attach() tries to register the
 * object and a bus name; without that success, setters still record state but announce nothing.
 * Position goes its own way: it is stored silently and sent only with Seeked.
 */
#include "mpris_service.h"

#include "mpris_player_adaptor.h"
#include "mpris_root_adaptor.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QLoggingCategory>

#include <algorithm>
#include <cmath>
#include <utility>

Q_LOGGING_CATEGORY(lcMpris, "velmo.platform")

using namespace Qt::StringLiterals;

namespace {

const QString serviceName = u"org.mpris.MediaPlayer2.velmo"_s;
const QString objectPath = u"/org/mpris/MediaPlayer2"_s;
const QString playerInterface = u"org.mpris.MediaPlayer2.Player"_s;

// NaN and infinity have no rounded integer value, so they become 0; 1.5 seconds gives 1500000.
qint64 toMicroseconds(double seconds)
{
    return std::isfinite(seconds) ? qRound64(seconds * 1e6) : 0;
}

} // namespace

MprisService::MprisService(QObject *parent)
    : QObject(parent)
    , _player(new MprisPlayerAdaptor(this))
{
    // No member keeps this pointer: the adaptor belongs to its parent, this object, and is
    // exported along with it.
    new MprisRootAdaptor(this);
}

void MprisService::attach()
{
    // Must come before the flag changes: publish() records the detached properties as the
    // baseline, so the announcement below carries what attaching alters.
    publish();
    if (_state.attached)
        return;
    _state.attached = true;
    // Attaching takes a number of its own: from 0 it becomes 1 here, and the first title then
    // makes it 2.
    ++_state.trackNumber;
    announceChanges();
}

void MprisService::detach()
{
    if (!_state.attached)
        return;
    // Everything described the player that left; only the numbering goes on.
    const quint64 trackNumber = _state.trackNumber;
    _state = State();
    _state.trackNumber = trackNumber;
    announceChanges();
}

void MprisService::setTitle(const QString &title)
{
    if (title == _state.title)
        return;
    _state.title = title;
    ++_state.trackNumber;
    announceChanges();
}

void MprisService::setArtUrl(const QString &url)
{
    if (url == _state.artUrl)
        return;
    _state.artUrl = url;
    announceChanges();
}

void MprisService::setLength(double seconds)
{
    // A comparison with NaN is false, so NaN ends as 0 like negative values; infinity passes this
    // test and becomes 0 in toMicroseconds().
    const qint64 length = seconds > 0 ? toMicroseconds(seconds) : 0;
    if (length == _state.lengthUs)
        return;
    _state.lengthUs = length;
    announceChanges();
}

void MprisService::setPosition(double seconds)
{
    _state.positionUs = std::max<qint64>(0, toMicroseconds(seconds));
}

void MprisService::setPlaying(bool playing)
{
    if (playing == _state.playing)
        return;
    _state.playing = playing;
    announceChanges();
}

void MprisService::setCanSeek(bool canSeek)
{
    if (canSeek == _state.canSeek)
        return;
    _state.canSeek = canSeek;
    announceChanges();
}

void MprisService::notifySeeked(double seconds)
{
    // Stored first, so that the signal carries the clamped value in microseconds.
    setPosition(seconds);
    Q_EMIT _player->Seeked(_state.positionUs);
}

void MprisService::publish()
{
    // The flag is set whatever the outcome, so a failed attempt is not repeated by later attach()
    // calls.
    if (std::exchange(_publishTried, true))
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        qCInfo(lcMpris) << "No D-Bus session bus: media keys and desktop media controls will not reach the player";
        return;
    }
    // The object first: a client that sees the name appear may ask it at once.
    if (!bus.registerObject(objectPath, this, QDBusConnection::ExportAdaptors)) {
        qCInfo(lcMpris).noquote() << "Cannot publish the media player interface:" << bus.lastError().message();
        return;
    }
    // Another running copy holds the plain name; MPRIS lets each further one add its own suffix.
    const QString ownName = serviceName + u".instance"_s + QString::number(QCoreApplication::applicationPid());
    // The second name is requested only when the first is refused; for process 4321 it ends in
    // ".instance4321".
    if (!bus.registerService(serviceName) && !bus.registerService(ownName)) {
        qCInfo(lcMpris).noquote() << "Cannot take a media player name on the session bus:" << bus.lastError().message();
        bus.unregisterObject(objectPath);
        return;
    }
    _published = true;
    // Baseline for the first comparison in announceChanges().
    _announced = _player->announcedProperties();
}

void MprisService::announceChanges()
{
    if (!_published)
        return;
    const QVariantMap current = _player->announcedProperties();
    QVariantMap changed;
    for (auto it = current.cbegin(); it != current.cend(); ++it) {
        if (_announced.value(it.key()) != it.value())
            changed.insert(it.key(), it.value());
    }
    _announced = current;
    if (changed.isEmpty())
        return;
    // Qt's adaptors do not send PropertiesChanged on their own, so the signal is built by hand:
    // interface, changed values, then the names of properties invalidated without a value, of
    // which there are none.
    QDBusMessage signal = QDBusMessage::createSignal(objectPath, u"org.freedesktop.DBus.Properties"_s,
                                                     u"PropertiesChanged"_s);
    signal << playerInterface << changed << QStringList();
    QDBusConnection::sessionBus().send(signal);
}
