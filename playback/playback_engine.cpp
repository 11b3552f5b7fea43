#include "playback_engine.h"

#include <QDir>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QPointer>

#include "libmpv.h"
#include "mpv_terminator.h"
#include "redacted_url.h"

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

Q_LOGGING_CATEGORY(lcPlayer, "velmo.player")

// Reply ids of the observed properties; libmpv hands them back with every change.
enum ObservedProperty : quint64 {
    ObservedPause = 1,
    ObservedTimePos,
    ObservedDuration,
    ObservedPausedForCache,
    ObservedCoreIdle,
    ObservedEofReached,
    ObservedTrackList,
    ObservedSubText,
    ObservedDemuxerCacheState,
};

// Reply id of every asynchronous write and command: only their failures matter.
constexpr quint64 asyncRequestReplyId = 1000;

// The demuxer options of a fresh engine; the buffer profile replaces the whole list later.
QByteArray defaultLavfOptions()
{
    const QByteArrayList protocols{"udp", "rtp", "tcp", "tls", "data", "file", "http", "https", "crypto"};
    const QByteArrayList entries{"seg_max_retry=5", "strict=experimental", "allowed_extensions=ALL",
                                 "protocol_whitelist=[" + protocols.join(',') + ']'};
    return entries.join(',');
}

// Set as properties right after initialisation, before anything is opened.
const QList<std::pair<const char *, QByteArray>> &creationProperties()
{
    static const QList<std::pair<const char *, QByteArray>> properties{
        {"vo", "null"},
        {"idle", "yes"},
        {"pause", "yes"},
        {"keep-open", "yes"},
        {"audio-display", "no"},
        // When no audio output can be opened libmpv would drop the audio track and play on
        // without it; choosing an audio track then (as the player does once a file is open) makes
        // libmpv take the track up again and wait, for good, for audio packets its demuxer no
        // longer reads. With this it plays the audio into its silent, clocked output instead.
        {"audio-fallback-to-null", "yes"},
        {"network-timeout", "5"},
        {"scale", "bilinear"},
        {"dscale", "bilinear"},
        {"dither", "no"},
        {"correct-downscaling", "no"},
        {"linear-downscaling", "no"},
        {"sigmoid-upscaling", "no"},
        {"hdr-compute-peak", "no"},
        {"cache", "yes"},
        {"cache-on-disk", "yes"},
        // libmpv has no cache folder of its own: without one the disk cache silently falls back
        // to memory. The cache file is unlinked as soon as it is created.
        {"cache-dir", QDir::tempPath().toUtf8()},
        {"hr-seek", "yes"},
        {"hr-seek-framedrop", "no"},
        {"subs-fallback", "yes"},
        {"subs-with-matching-audio", "yes"},
        {"osc", "no"},
        {"osd-level", "0"},
        {"demuxer-max-bytes", "157286400"},
        {"demuxer-max-back-bytes", "157286400"},
        {"demuxer-lavf-o", defaultLavfOptions()},
        // libmpv draws no subtitles: the player shows the `sub-text` text itself.
        {"sub-ass", "no"},
        {"sub-visibility", "no"},
        {"secondary-sub-visibility", "no"},
    };
    return properties;
}

// Owns the contents of an mpv_node that libmpv filled in, and frees them once.
class OwnedNode
{
public:
    OwnedNode() = default;
    OwnedNode(const OwnedNode &) = delete;
    OwnedNode &operator=(const OwnedNode &) = delete;
    ~OwnedNode()
    {
        if (_filled)
            mpv()->free_node_contents(&_node);
    }

    // Reads `name` into the node; false (and nothing to free) when libmpv has no value.
    bool read(mpv_handle *handle, const char *name)
    {
        _filled = mpv()->get_property(handle, name, MPV_FORMAT_NODE, &_node) >= 0;
        return _filled;
    }
    [[nodiscard]] const mpv_node &node() const { return _node; }

private:
    mpv_node _node{};
    bool _filled = false;
};

// The value of `key` in a node map, or null when it is absent.
const mpv_node *mapValue(const mpv_node &map, const char *key)
{
    if (map.format != MPV_FORMAT_NODE_MAP || !map.u.list)
        return nullptr;
    for (int i = 0; i < map.u.list->num; ++i) {
        if (qstrcmp(map.u.list->keys[i], key) == 0)
            return &map.u.list->values[i];
    }
    return nullptr;
}

std::optional<QString> textValue(const mpv_node *node)
{
    if (!node || node->format != MPV_FORMAT_STRING || !node->u.string)
        return std::nullopt;
    return QString::fromUtf8(node->u.string);
}

QString idValue(const mpv_node *node)
{
    if (!node)
        return {};
    if (node->format == MPV_FORMAT_INT64)
        return QString::number(node->u.int64);
    return textValue(node).value_or(QString());
}

bool flagNode(const mpv_node *node)
{
    return node && node->format == MPV_FORMAT_FLAG && node->u.flag != 0;
}

bool flagValue(const mpv_event_property &property)
{
    return property.format == MPV_FORMAT_FLAG && property.data && *static_cast<const int *>(property.data) != 0;
}

double doubleValue(const mpv_event_property &property)
{
    if (property.format != MPV_FORMAT_DOUBLE || !property.data)
        return 0.0;
    return *static_cast<const double *>(property.data);
}

} // namespace

PlaybackEngine::PlaybackEngine(const OptionList &extraOptions, QObject *parent,
                               std::shared_ptr<MpvTerminator> terminator)
    : QObject(parent)
{
    if (!mpv())
        return;
    _handle = mpv()->create();
    if (!_handle) {
        qCCritical(lcPlayer) << "libmpv could not be created (is LC_NUMERIC \"C\"?)";
        return;
    }
    // Video stays off until a video output is attached.
    mpv()->set_option_string(_handle, "vid", "no");
    for (const auto &[name, value] : extraOptions) {
        if (const int status = mpv()->set_option_string(_handle, name.constData(), value.constData()); status < 0)
            qCWarning(lcPlayer) << "libmpv option" << name << "=" << value << "refused:" << mpv()->error_string(status);
    }
    if (const int status = mpv()->initialize(_handle); status < 0) {
        qCCritical(lcPlayer) << "libmpv could not be initialised:" << mpv()->error_string(status);
        mpv()->terminate_destroy(std::exchange(_handle, nullptr));
        return;
    }
    _owner.reset(_handle, [terminator = std::move(terminator)](mpv_handle *handle) {
        if (terminator)
            terminator->terminate(handle);
        else
            mpv()->terminate_destroy(handle);
    });
    applyCreationOptions();
    mpv()->request_log_messages(_handle, "warn");
    observeProperties();
    mpv()->set_wakeup_callback(_handle, &PlaybackEngine::wakeup, this);
}

PlaybackEngine::~PlaybackEngine()
{
    if (!_handle)
        return;
    // Once this returns no wakeup is running or will run; a drain already queued is discarded
    // with this object's posted events.
    mpv()->set_wakeup_callback(_handle, nullptr, nullptr);
    // A video output may keep the player alive a little longer (until its render thread has
    // freed the render context): silence it now, the user has left.
    if (_owner.use_count() > 1)
        command({"stop"});
    _handle = nullptr;
    _owner.reset();
}

void PlaybackEngine::attachVideoOutput()
{
    if (!_handle || _videoOutputAttached)
        return;
    setPropertyAsync("vo", "libmpv");
    setPropertyAsync("hwdec", "auto");
    setPropertyAsync("vid", "auto");
    _videoOutputAttached = true;
    Q_EMIT videoOutputAttached();
}

void PlaybackEngine::applyCreationOptions()
{
    for (const auto &[name, value] : creationProperties()) {
        const int status = mpv()->set_property_string(_handle, name, value.constData());
        // Options of newer libmpv versions (e.g. subs-fallback) are simply not there on older ones.
        if (status == MPV_ERROR_PROPERTY_NOT_FOUND)
            qCInfo(lcPlayer) << "libmpv has no property" << name << "; left out";
        else if (status < 0)
            qCWarning(lcPlayer) << "libmpv property" << name << "=" << value << "refused:" << mpv()->error_string(status);
    }
}

void PlaybackEngine::observeProperties()
{
    mpv()->observe_property(_handle, ObservedPause, "pause", MPV_FORMAT_FLAG);
    mpv()->observe_property(_handle, ObservedTimePos, "time-pos", MPV_FORMAT_DOUBLE);
    mpv()->observe_property(_handle, ObservedDuration, "duration", MPV_FORMAT_DOUBLE);
    mpv()->observe_property(_handle, ObservedPausedForCache, "paused-for-cache", MPV_FORMAT_FLAG);
    mpv()->observe_property(_handle, ObservedCoreIdle, "core-idle", MPV_FORMAT_FLAG);
    mpv()->observe_property(_handle, ObservedEofReached, "eof-reached", MPV_FORMAT_FLAG);
    // Only the change is signalled; the list itself is read into a self-freeing node.
    mpv()->observe_property(_handle, ObservedTrackList, "track-list", MPV_FORMAT_NONE);
    mpv()->observe_property(_handle, ObservedSubText, "sub-text", MPV_FORMAT_STRING);
    // With `cache-pause` off (the live profile) a stream that runs dry neither pauses for the
    // cache nor goes idle: only the demuxer's underrun flag shows the stall.
    mpv()->observe_property(_handle, ObservedDemuxerCacheState, "demuxer-cache-state", MPV_FORMAT_NODE);
}

void PlaybackEngine::wakeup(void *context)
{
    // Called on a libmpv thread: do nothing here but queue a drain on the engine's thread.
    auto *engine = static_cast<PlaybackEngine *>(context);
    if (!engine->_drainQueued.exchange(true))
        QMetaObject::invokeMethod(engine, &PlaybackEngine::drainEvents, Qt::QueuedConnection);
}

void PlaybackEngine::drainEvents()
{
    // Cleared first: a wakeup arriving while draining queues another drain, never loses events.
    _drainQueued.store(false);
    // A receiver of one of our signals may dispose of the engine; stop draining then.
    const QPointer<PlaybackEngine> alive(this);
    while (alive && _handle) {
        const mpv_event *event = mpv()->wait_event(_handle, 0);
        if (!event || event->event_id == MPV_EVENT_NONE)
            break;
        handleEvent(*event);
    }
}

void PlaybackEngine::handleEvent(const mpv_event &event)
{
    switch (event.event_id) {
    case MPV_EVENT_PROPERTY_CHANGE:
        handlePropertyChange(event.reply_userdata, *static_cast<const mpv_event_property *>(event.data));
        break;
    case MPV_EVENT_LOG_MESSAGE:
        handleLogMessage(*static_cast<const mpv_event_log_message *>(event.data));
        break;
    case MPV_EVENT_START_FILE:
        _fileLoaded = true;
        _openFinished = false;
        _awaitingFirstFrame = true;
        _hardwareDecoderFailed = false;
        setEnded(false);
        updateBuffering();
        break;
    case MPV_EVENT_PLAYBACK_RESTART:
        _awaitingFirstFrame = false;
        updateBuffering();
        break;
    case MPV_EVENT_FILE_LOADED:
        readTrackList();
        _openFinished = true;
        Q_EMIT openFinished();
        break;
    case MPV_EVENT_END_FILE:
        _fileLoaded = false;
        _awaitingFirstFrame = false;
        updateBuffering();
        if (const int reason = static_cast<const mpv_event_end_file *>(event.data)->reason;
            reason == MPV_END_FILE_REASON_ERROR || reason == MPV_END_FILE_REASON_EOF)
            setEnded(true);
        if (!std::exchange(_openFinished, true))
            Q_EMIT openFinished();
        break;
    case MPV_EVENT_COMMAND_REPLY:
    case MPV_EVENT_SET_PROPERTY_REPLY:
        if (event.error < 0)
            qCWarning(lcPlayer) << "libmpv request failed:" << mpv()->error_string(event.error);
        break;
    default:
        break;
    }
}

void PlaybackEngine::handlePropertyChange(quint64 id, const mpv_event_property &property)
{
    switch (static_cast<ObservedProperty>(id)) {
    case ObservedPause:
        if (property.format == MPV_FORMAT_FLAG)
            setPlaying(!flagValue(property));
        break;
    case ObservedTimePos:
        setPosition(doubleValue(property));
        break;
    case ObservedDuration:
        setDuration(doubleValue(property));
        break;
    case ObservedPausedForCache:
        _pausedForCache = flagValue(property);
        updateBuffering();
        break;
    case ObservedCoreIdle:
        _coreIdle = flagValue(property);
        updateBuffering();
        break;
    case ObservedEofReached: {
        const bool ended = flagValue(property);
        if (ended != std::exchange(_endOfFile, ended) && ended)
            reachedEndOfFile();
        break;
    }
    case ObservedTrackList:
        readTrackList();
        break;
    case ObservedDemuxerCacheState: {
        const mpv_node *state = property.format == MPV_FORMAT_NODE ? static_cast<const mpv_node *>(property.data) : nullptr;
        _underrun = state && flagNode(mapValue(*state, "underrun"));
        const mpv_node *cached = state ? mapValue(*state, "cache-duration") : nullptr;
        _cachedSeconds = cached && cached->format == MPV_FORMAT_DOUBLE ? cached->u.double_ : 0.0;
        updateBuffering();
        break;
    }
    case ObservedSubText: {
        QString text;
        if (property.format == MPV_FORMAT_STRING && property.data)
            text = QString::fromUtf8(*static_cast<const char *const *>(property.data));
        if (text != _subtitleText) {
            _subtitleText = text;
            Q_EMIT subtitleTextChanged(_subtitleText);
        }
        break;
    }
    }
}

void PlaybackEngine::handleLogMessage(const mpv_event_log_message &message)
{
    const QByteArray prefix(message.prefix);
    // Where the audio timestamps start again (a looping or restarted live stream) libmpv waits,
    // before going on, until its audio output has played out the audio from before the jump.
    // An output that never runs dry (a device that takes any amount of data at once, such as
    // ALSA's null device) never says so, and picture and position stay where they are for good.
    // Reloading the output drops that audio, as a seek would, and lets playback go on.
    if (prefix == "cplayer"
        && QByteArray(message.text).trimmed() == "Reset playback due to audio timestamp reset.") {
        command({"ao-reload"});
        return;
    }
    if (qstrcmp(message.level, "error") != 0)
        return;
    const QString text = QString::fromUtf8(message.text).trimmed();
    // With `hwdec` "auto" libmpv tries the machine's hardware decoders first; one that is not
    // there fails loudly ("h264_v4l2m2m: can't configure decoder", then "Could not open codec.")
    // and libmpv goes on with software decoding. That is not an error of the stream.
    static const QStringList hardwareDecoders{u"v4l2m2m"_s, u"vaapi"_s, u"vdpau"_s, u"cuda"_s, u"cuvid"_s,
                                              u"nvdec"_s, u"hwaccel"_s, u"AVHWDeviceContext"_s};
    const auto namesHardwareDecoder = [&] {
        return std::any_of(hardwareDecoders.cbegin(), hardwareDecoders.cend(),
                           [&](const QString &name) { return text.contains(name, Qt::CaseInsensitive); });
    };
    if (prefix == "vaapi" || (prefix.startsWith("ffmpeg") && namesHardwareDecoder())) {
        _hardwareDecoderFailed = true;
    } else if (prefix == "vd" && _hardwareDecoderFailed && text == u"Could not open codec.") {
        qCDebug(lcPlayer) << "hardware decoder unavailable; libmpv decodes in software";
        return;
    }
    static const QByteArrayList reportedModules{"file", "vd", "ad", "cplayer", "stream"};
    const bool reported =
        reportedModules.contains(prefix) || (prefix == "ffmpeg" && text.startsWith(QLatin1String("tcp:")));
    if (reported)
        Q_EMIT error(text);
    else
        qCDebug(lcPlayer).noquote() << "libmpv error not reported:" << prefix << RedactedUrl::inText(text);
}

void PlaybackEngine::readTrackList()
{
    PlaybackTrackList audio{PlaybackTrack::automatic(), PlaybackTrack::none()};
    PlaybackTrackList subtitles = audio;
    bool video = false;
    OwnedNode list;
    if (list.read(_handle, "track-list") && list.node().format == MPV_FORMAT_NODE_ARRAY && list.node().u.list) {
        const mpv_node_list &tracks = *list.node().u.list;
        for (int i = 0; i < tracks.num; ++i) {
            const mpv_node &track = tracks.values[i];
            const std::optional<QString> type = textValue(mapValue(track, "type"));
            PlaybackTrack entry{idValue(mapValue(track, "id")), textValue(mapValue(track, "title")),
                                textValue(mapValue(track, "lang"))};
            if (type == QLatin1String("audio"))
                audio.append(std::move(entry));
            else if (type == QLatin1String("sub"))
                subtitles.append(std::move(entry));
            else if (type == QLatin1String("video") && !flagNode(mapValue(track, "albumart")))
                video = true;
        }
    }
    _hasVideo = video;
    setTrackLists(std::move(audio), std::move(subtitles));
}

void PlaybackEngine::command(std::initializer_list<const char *> arguments)
{
    if (!_handle)
        return;
    QList<const char *> argv(arguments);
    argv.append(nullptr);
    if (const int status = mpv()->command_async(_handle, asyncRequestReplyId, argv.data()); status < 0)
        qCWarning(lcPlayer) << "libmpv command" << argv.first() << "refused:" << mpv()->error_string(status);
}

void PlaybackEngine::setPropertyAsync(const char *name, const QByteArray &value)
{
    if (!_handle)
        return;
    const char *text = value.constData();
    if (const int status = mpv()->set_property_async(_handle, asyncRequestReplyId, name, MPV_FORMAT_STRING, &text);
        status < 0)
        qCWarning(lcPlayer) << "libmpv property" << name << "refused:" << mpv()->error_string(status);
}

bool PlaybackEngine::setProperty(const QByteArray &name, const QByteArray &value, QString *error)
{
    const int status = _handle ? mpv()->set_property_string(_handle, name.constData(), value.constData())
                               : MPV_ERROR_UNINITIALIZED;
    if (status >= 0)
        return true;
    if (error)
        *error = QStringLiteral("%1=%2: %3").arg(QString::fromUtf8(name), QString::fromUtf8(value),
                                                QString::fromUtf8(_handle ? mpv()->error_string(status) : "no player"));
    return false;
}

QString PlaybackEngine::readProperty(const QByteArray &name) const
{
    if (!_handle)
        return {};
    char *value = mpv()->get_property_string(_handle, name.constData());
    if (!value)
        return {};
    QString text = QString::fromUtf8(value);
    mpv()->free(value);
    return text;
}

void PlaybackEngine::open(const QString &url, std::optional<double> startSeconds)
{
    if (!_handle)
        return;
    const QByteArray location = url.toUtf8();
    command({"stop"});
    setPropertyAsync("pause", "yes");
    if (startSeconds) {
        const QByteArray start = "start=" + QByteArray::number(*startSeconds, 'f', 4);
        command({"loadfile", location.constData(), "append", start.constData()});
    } else {
        command({"loadfile", location.constData(), "append"});
    }
    _pauseRequested = false;
    setPropertyAsync("pause", "no");
    setPropertyAsync("playlist-pos", "0");
    setPlaying(true);
    updateBuffering();
}

void PlaybackEngine::play()
{
    if (!_handle)
        return;
    if (_endOfFile) {
        command({"seek", "0", "absolute"});
        setPropertyAsync("playlist-pos", "0");
        setEnded(false);
    }
    _pauseRequested = false;
    setPropertyAsync("pause", "no");
    setPlaying(true);
    updateBuffering();
}

void PlaybackEngine::pause()
{
    if (!_handle)
        return;
    _pauseRequested = true;
    setPropertyAsync("pause", "yes");
    updateBuffering();
}

void PlaybackEngine::stop()
{
    if (!_handle)
        return;
    command({"stop"});
    command({"playlist-clear"});
    command({"playlist-play-index", "none"});
    setPropertyAsync("aid", "auto");
    setPropertyAsync("sid", "auto");
    setPlaying(false);
    setBuffering(false);
    setEnded(false);
    _hasVideo = false;
    // Nothing is loaded any more: a progress save after this must not see the old length with a
    // position of zero.
    setDuration(0.0);
    setPosition(0.0);
    setTrackLists({PlaybackTrack::automatic(), PlaybackTrack::none()},
                  {PlaybackTrack::automatic(), PlaybackTrack::none()});
    setSelection(PlaybackTrack::automatic(), PlaybackTrack::automatic());
}

void PlaybackEngine::reloadVideo()
{
    // Deselecting the video track tears its decoder and output down; selecting it again sets
    // them up anew where the file is.
    const QByteArray track = readProperty("vid").toUtf8();
    if (track.isEmpty() || track == "no")
        return;
    setPropertyAsync("vid", "no");
    setPropertyAsync("vid", track);
}

void PlaybackEngine::seek(double seconds)
{
    const QByteArray target = QByteArray::number(seconds, 'f', 4);
    command({"seek", target.constData(), "absolute"});
}

void PlaybackEngine::setAudioTrack(const PlaybackTrack &track)
{
    setPropertyAsync("aid", track.id.toUtf8());
    setSelection(track, _currentSubtitleTrack);
}

void PlaybackEngine::setSubtitleTrack(const PlaybackTrack &track)
{
    setPropertyAsync("sid", track.id.toUtf8());
    setSelection(_currentAudioTrack, track);
}

void PlaybackEngine::reachedEndOfFile()
{
    setPlaying(false);
    setBuffering(false);
    setEnded(true);
    // Only the reported selection starts over; libmpv keeps its track choice for a replay.
    setSelection(PlaybackTrack::automatic(), PlaybackTrack::automatic());
}

void PlaybackEngine::setPlaying(bool playing)
{
    if (playing == _playing)
        return;
    _playing = playing;
    Q_EMIT playingChanged(_playing);
}

void PlaybackEngine::setPosition(double seconds)
{
    if (seconds == _position)
        return;
    _position = seconds;
    // libmpv's flags have cleared and playback moves on again: the stall is over.
    if (_buffering && !isStallFlagged() && _position != _stallPosition)
        setBuffering(false);
    Q_EMIT positionChanged(_position);
}

bool PlaybackEngine::isStallFlagged() const
{
    if (!_fileLoaded || _endOfFile || _pauseRequested)
        return false;
    return _awaitingFirstFrame || _pausedForCache || _coreIdle || _underrun;
}

void PlaybackEngine::updateBuffering()
{
    if (isStallFlagged()) {
        if (!_buffering)
            _stallPosition = _position;
        setBuffering(true);
    } else if (!_fileLoaded || _endOfFile || _pauseRequested) {
        // No file, its end, or our own pause: nothing is stalled.
        setBuffering(false);
    }
    // Otherwise libmpv's flags have cleared; whether playback really goes on shows in the next
    // position (setPosition). The flags flap while a stalled live stream retries.
}

void PlaybackEngine::setEnded(bool ended)
{
    if (ended == _ended)
        return;
    _ended = ended;
    Q_EMIT endedChanged(_ended);
}

void PlaybackEngine::setDuration(double seconds)
{
    if (seconds == _duration)
        return;
    _duration = seconds;
    Q_EMIT durationChanged(_duration);
}

void PlaybackEngine::setBuffering(bool buffering)
{
    if (buffering == _buffering)
        return;
    _buffering = buffering;
    Q_EMIT bufferingChanged(_buffering);
}

void PlaybackEngine::setTrackLists(PlaybackTrackList audio, PlaybackTrackList subtitles)
{
    if (audio == _audioTracks && subtitles == _subtitleTracks)
        return;
    _audioTracks = std::move(audio);
    _subtitleTracks = std::move(subtitles);
    Q_EMIT tracksChanged();
}

void PlaybackEngine::setSelection(const PlaybackTrack &audio, const PlaybackTrack &subtitle)
{
    if (audio == _currentAudioTrack && subtitle == _currentSubtitleTrack)
        return;
    _currentAudioTrack = audio;
    _currentSubtitleTrack = subtitle;
    Q_EMIT trackChanged();
}
