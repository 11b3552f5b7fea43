#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The playlists the player is asked to open from outside the window: the one on its command
// line, one handed over by a second start of the player, a file dropped on the window. The
// latest request waits here until the home screen takes it (only once the agreement of the first
// start is accepted), so that nothing asked for before the screens exist is lost.
class PlaylistOpenRequests : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of BrowseServices")

public:
    using QObject::QObject;

    // `address` as LocalPlaylistAddress::fromOutside gives it; empty: nothing to open, the window
    // only comes forward (the player was started again without a playlist).
    void request(const QString &address);

    // Whether a dropped URL is something to open: a local file or an http(s) address.
    Q_INVOKABLE [[nodiscard]] static bool canOpen(const QUrl &url);
    // A URL dropped on the window; what canOpen refuses is ignored.
    Q_INVOKABLE void openDropped(const QUrl &url);

    // The request waiting, taken away.
    [[nodiscard]] std::optional<QString> take();

Q_SIGNALS:
    // Someone asked the player for its window, with or without a playlist to open.
    void requested();

private:
    std::optional<QString> _pending;
};
