#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>


// The keys a TV remote sends through the host. The declared order matters: the navigation
// wrapper treats the third value as the going-back key.
struct TVRemoteKey
{
    enum Value { select, playPause, menu, up, down, left, right };

    // The value whose name is exactly `text` (case-sensitive); none for any other text.
    [[nodiscard]] static std::optional<Value> fromString(QStringView text);
};

// What the device is and what it may do: TV or not, screen orientations, and the remote-control
// keys the host forwards on a named channel. One per application, made with its services; UI
// thread only. On the desktop this is never a TV, orientations do not exist and the host sends no
// remote keys, but the channel still works for a host that does.
class TVPlatformService : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("One per application, made with its services")

public:
    using RemoteKeyHandler = std::function<void(TVRemoteKey::Value)>;

    static constexpr QStringView remoteChannel = u"com.velmo/tv_remote";
    static constexpr QStringView remoteKeyMethod = u"onRemoteKey";

    explicit TVPlatformService(QObject *parent = nullptr);

    // Start-up calls this once before the root is shown; later calls change nothing.
    void initialize();
    [[nodiscard]] bool isInitialized() const { return _initialized; }

    [[nodiscard]] bool isTV() const { return false; }

    // Installs the one handler of remote keys, replacing any earlier one. With an owner the
    // handler is bound to it: it is never called once the owner is gone, and only that owner's
    // removeRemoteKeyListener takes it away.
    void setupRemoteKeyListener(RemoteKeyHandler handler, const QObject *owner = nullptr);
    // Removes the handler when `owner` installed it; a handler installed by another owner stays.
    void removeRemoteKeyListener(const QObject *owner);
    [[nodiscard]] bool hasRemoteKeyListener() const;

    // A method call from the host. Only "onRemoteKey" on "com.velmo/tv_remote" with a known text
    // under "key" reaches the handler; anything else is ignored.
    void handlePlatformMessage(QStringView channel, QStringView method, const QVariantMap &arguments);

private:
    bool _initialized = false;
    RemoteKeyHandler _remoteKeyHandler;
    QPointer<const QObject> _remoteKeyOwner;
    bool _remoteKeyOwned = false;
};
