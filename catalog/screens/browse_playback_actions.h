#pragma once

#include "browse_services.h"
#include "play_from_playlist_sheet.h"
#include "streaming_availability_sheet.h"
#include "timed_notice.h"

#include <QCoroTask>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class WatchlistApiService;

// What a tap on a catalog title does, from whichever screen: with a portal sign-in and a saved
// playlist the title goes on the user's portal watchlist and the play-from-playlist sheet opens
// (sheetRequested); otherwise "How to Watch" opens for a title with a TMDB id
// (availabilityRequested), and a short notice says what is missing for one without. The root
// holds one for every screen.
class BrowsePlaybackActions : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(BrowseServices *services READ services WRITE setServices NOTIFY servicesChanged REQUIRED FINAL)
    Q_PROPERTY(TimedNotice *notice READ notice CONSTANT FINAL)

public:
    explicit BrowsePlaybackActions(QObject *parent = nullptr);
    ~BrowsePlaybackActions() override;

    [[nodiscard]] BrowseServices *services() const { return _services; }
    // Set once.
    void setServices(BrowseServices *services);
    [[nodiscard]] TimedNotice *notice() { return &_notice; }

    // `title` as shown (maybe with its year in parentheses); `localId` the catalog title's id and
    // `tmdbId` its TMDB id (empty: none); `type` "movie" or "series". `asker` is the screen that
    // asks, when the answer is only wanted while it lasts: once it is gone nothing opens.
    // Completes once the sheet is handed to the view (sheetRequested) or the notice shown; does
    // nothing before the services are set.
    QCoro::Task<void> openTitleLikeBrowse(QString title, std::optional<qint64> localId, QString tmdbId, QString type,
                                          QObject *asker = nullptr);
    // The same for the view, started and left to run: `localId` and `tmdbId` may be null or
    // undefined. A store that cannot be read is told in the notice.
    Q_INVOKABLE void openTitle(const QString &title, const QVariant &localId, const QVariant &tmdbId,
                               const QString &type, QObject *asker = nullptr);
    // "How to Watch" for a title; `forWatchlistItem`: the watchlist's variant of the sheet.
    Q_INVOKABLE void openAvailability(const QString &title, const QString &tmdbId, const QString &type,
                                      bool forWatchlistItem = false);

Q_SIGNALS:
    void servicesChanged();
    // A sheet to show, loading already; it is deleted once it has closed.
    void sheetRequested(PlayFromPlaylistSheet *sheet);
    // "How to Watch" to show, loading already; it is deleted once it has closed.
    void availabilityRequested(StreamingAvailabilitySheet *sheet);

private:
    BrowseServices *_services = nullptr;
    std::unique_ptr<WatchlistApiService> _watchlistApi;
    TimedNotice _notice;
};
