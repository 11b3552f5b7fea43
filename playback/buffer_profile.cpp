/*
 * Walks one fixed table in order and sends each property to the engine as text, picking the live
 * or the on-demand column by kind. A null value skips the row, so live sets all eleven properties
 * and on-demand seven. The first refusal returns false at once without undoing earlier rows, so
 * the table order decides what a partial profile holds.
 */
#include "buffer_profile.h"

#include "playback_engine.h"

#include <QByteArray>

namespace BufferProfile {

namespace {

// One property with the values for both kinds. The log texts are written by hand, so a changed
// value needs its log text changed too.
struct Setting
{
    const char *name;
    const char *liveValue; // null: not set on live streams
    const char *liveLog;
    const char *onDemandValue; // null: not set on on-demand streams
    const char *onDemandLog;
};

constexpr const char *reconnectOptions = "reconnect=1,reconnect_streamed=1,reconnect_delay_max=5";

// Byte sizes count in steps of 1024: 157286400 is 150 * 1024 * 1024 and is logged as 150MB.
constexpr Setting settings[] = {
    {"cache", "yes", "  cache=yes", "yes", "  cache=yes"},
    {"cache-secs", "30", "  cache-secs=30", "20", "  cache-secs=20"},
    {"demuxer-readahead-secs", "120", "  demuxer-readahead-secs=120", "60", "  demuxer-readahead-secs=60"},
    {"demuxer-max-bytes", "157286400", "  demuxer-max-bytes=150MB", "104857600", "  demuxer-max-bytes=100MB"},
    {"demuxer-max-back-bytes", "52428800", "  demuxer-max-back-bytes=50MB", "83886080", "  demuxer-max-back-bytes=80MB"},
    {"cache-pause", "no", "  cache-pause=no", nullptr, nullptr},
    {"cache-pause-initial", "yes", "  cache-pause-initial=yes", nullptr, nullptr},
    {"cache-pause-wait", "8", "  cache-pause-wait=8", nullptr, nullptr},
    {"stream-buffer-size", "2097152", "  stream-buffer-size=2MB", nullptr, nullptr},
    {"demuxer-lavf-o", reconnectOptions, "  demuxer-lavf-o=reconnect options", reconnectOptions,
     "  demuxer-lavf-o=reconnect options"},
    {"network-timeout", "30", "  network-timeout=30", "30", "  network-timeout=30"},
};

} // namespace

bool apply(PlaybackEngine &engine, Kind kind, const std::function<void(const QString &)> &log)
{
    const bool live = kind == Kind::Live;
    log(live ? QStringLiteral("Configuring live stream buffer...") : QStringLiteral("Configuring VOD buffer..."));
    for (const Setting &setting : settings) {
        const char *value = live ? setting.liveValue : setting.onDemandValue;
        // Skipping leaves whatever the engine already has for this property; nothing is reset.
        if (!value)
            continue;
        QString error;
        if (!engine.setProperty(QByteArray(setting.name), QByteArray(value), &error)) {
            log((live ? QStringLiteral("Failed to configure live buffer: %1") : QStringLiteral("Failed to configure VOD buffer: %1"))
                    .arg(error));
            log(QStringLiteral("Stack trace: (none; libmpv refused the property)"));
            return false;
        }
        // Reached only once the engine has accepted the value.
        log(QString::fromLatin1(live ? setting.liveLog : setting.onDemandLog));
    }
    log(live ? QStringLiteral("Live buffer configured successfully") : QStringLiteral("VOD buffer configured successfully"));
    return true;
}

} // namespace BufferProfile
