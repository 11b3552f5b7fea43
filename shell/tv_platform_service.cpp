/*
 * Remote keys take one path here: handlePlatformMessage filters by channel and method, fromString
 * turns the text into a TVRemoteKey value, and the single installed handler receives it. Setup and
 * removal of that handler share three fields, which hasRemoteKeyListener reads together before
 * each call.
 */
#include "tv_platform_service.h"

#include <QLoggingCategory>
#include <QObject>

#include <array>
#include <utility>

Q_LOGGING_CATEGORY(lcTvPlatform, "velmo.tv")

using namespace Qt::StringLiterals;

std::optional<TVRemoteKey::Value> TVRemoteKey::fromString(QStringView text)
{
    static constexpr std::array<std::pair<QStringView, Value>, 7> names{{
        {u"select", select},
        {u"playPause", playPause},
        {u"menu", menu},
        {u"up", up},
        {u"down", down},
        {u"left", left},
        {u"right", right},
    }};
    for (const auto &[name, value] : names) {
        if (text == name)
            return value;
    }
    return std::nullopt;
}

TVPlatformService::TVPlatformService(QObject *parent)
    : QObject(parent)
{
}

void TVPlatformService::initialize()
{
    if (_initialized)
        return;
    _initialized = true;
    qCDebug(lcTvPlatform) << "TV platform service ready; TV device:" << isTV();
}

void TVPlatformService::setupRemoteKeyListener(RemoteKeyHandler handler, const QObject *owner)
{
    _remoteKeyHandler = std::move(handler);
    _remoteKeyOwner = owner;
    // Kept apart from the QPointer, which turns null when the owner is destroyed. A null pointer
    // alone could not tell a handler installed without an owner, still callable, from one whose
    // owner is gone.
    _remoteKeyOwned = owner != nullptr;
}

void TVPlatformService::removeRemoteKeyListener(const QObject *owner)
{
    // Without the flag test, a null `owner` would match a handler installed without an owner and
    // remove it.
    if (!_remoteKeyOwned || _remoteKeyOwner != owner)
        return;
    _remoteKeyHandler = {};
    _remoteKeyOwner = nullptr;
    _remoteKeyOwned = false;
}

bool TVPlatformService::hasRemoteKeyListener() const
{
    return _remoteKeyHandler && (!_remoteKeyOwned || _remoteKeyOwner);
}

void TVPlatformService::handlePlatformMessage(QStringView channel, QStringView method, const QVariantMap &arguments)
{
    if (channel != remoteChannel || method != remoteKeyMethod)
        return;
    const auto key = TVRemoteKey::fromString(arguments.value(u"key"_s).toString());
    if (!key) {
        qCDebug(lcTvPlatform) << "Ignoring remote key" << arguments.value(u"key"_s);
        return;
    }
    if (!hasRemoteKeyListener())
        return;
    // A copy: the handler may replace or remove itself while it runs.
    const RemoteKeyHandler handler = _remoteKeyHandler;
    handler(*key);
}
