#pragma once

#include "browse_services.h"
#include "playlist_categorization.h"
#include "playlist_rows_model.h"
#include "timed_notice.h"

#include <QCoroTask>
#include <QObject>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

// The channel browser of one playlist: loads it, sorts it (PlaylistCategorization) and holds
// what the view shows — the category overview, a live channel group, the portal's "Currently
// Watching" channels or the categorised cards — with the search text, the selected group, the open
// cards and the version picker. Playing an entry is asked of the view through playRequested, and
// showing the download queue through downloadQueueRequested. Entries go to the application's
// download manager, whose queue the screen's download button follows while the screen exists.
class VelmoPlaylistScreen : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(BrowseServices *services READ services WRITE setServices NOTIFY servicesChanged REQUIRED FINAL)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged FINAL)
    Q_PROPERTY(QString errorText READ errorText NOTIFY loadingChanged FINAL)
    Q_PROPERTY(bool heroVisible READ heroVisible NOTIFY heroVisibleChanged FINAL)
    Q_PROPERTY(int itemCount READ itemCount NOTIFY contentChanged FINAL)
    Q_PROPERTY(QString searchText READ searchText NOTIFY contentChanged FINAL)
    Q_PROPERTY(QString selectedGroup READ selectedGroup NOTIFY contentChanged FINAL)
    Q_PROPERTY(Body body READ body NOTIFY contentChanged FINAL)
    Q_PROPERTY(bool filterBarVisible READ filterBarVisible NOTIFY contentChanged FINAL)
    // Rebuilt only when the groups or the chosen one change, not on a keystroke: the views make an
    // item for every group.
    Q_PROPERTY(QVariantList groupPills READ groupPills NOTIFY groupsChanged FINAL)
    Q_PROPERTY(QVariantList categories READ categories NOTIFY groupsChanged FINAL)
    Q_PROPERTY(QVariantList popularChannels READ popularChannels NOTIFY popularChanged FINAL)
    Q_PROPERTY(bool popularLoading READ popularLoading NOTIFY popularChanged FINAL)
    Q_PROPERTY(QVariantList versions READ versions NOTIFY versionsChanged FINAL)
    Q_PROPERTY(QString scheduleTitle READ scheduleTitle NOTIFY scheduleChanged FINAL)
    Q_PROPERTY(QVariantList schedule READ schedule NOTIFY scheduleChanged FINAL)
    Q_PROPERTY(PlaylistRowsModel *rows READ rows CONSTANT FINAL)
    Q_PROPERTY(TimedNotice *notice READ notice CONSTANT FINAL)
    // The floating download button: shown while the manager's queue is not empty, with the number
    // of running downloads in its badge and "{n} in queue" (queued and running) as its label.
    Q_PROPERTY(bool hasDownloads READ hasDownloads NOTIFY downloadsChanged FINAL)
    Q_PROPERTY(int activeDownloads READ activeDownloads NOTIFY downloadsChanged FINAL)
    Q_PROPERTY(QString downloadQueueLabel READ downloadQueueLabel NOTIFY downloadsChanged FINAL)

public:
    // What the body shows, chosen in this order.
    enum Body { Loading, Error, Empty, Overview, CurrentlyWatching, Cards, LiveGroup };
    Q_ENUM(Body)

    explicit VelmoPlaylistScreen(QObject *parent = nullptr);
    // Closing the screen stops its downloads.
    ~VelmoPlaylistScreen() override;

    [[nodiscard]] BrowseServices *services() const { return _services; }
    // Set once, before open(). From then on the screen follows the download manager.
    void setServices(BrowseServices *services);

    [[nodiscard]] bool loading() const { return _loading; }
    [[nodiscard]] QString errorText() const { return _errorText; }
    [[nodiscard]] bool heroVisible() const { return _heroStateKnown && !_heroDismissed; }
    [[nodiscard]] int itemCount() const;
    [[nodiscard]] QString searchText() const { return _categorization.searchText(); }
    [[nodiscard]] QString selectedGroup() const { return _categorization.selectedGroup().value_or(QString()); }
    [[nodiscard]] Body body() const;
    [[nodiscard]] bool filterBarVisible() const;
    [[nodiscard]] QVariantList groupPills() const;
    [[nodiscard]] QVariantList categories() const;
    [[nodiscard]] QVariantList popularChannels() const { return _popularChannels; }
    [[nodiscard]] bool popularLoading() const { return _popularLoading; }
    [[nodiscard]] QVariantList versions() const { return _versions; }
    [[nodiscard]] QString scheduleTitle() const { return _scheduleTitle; }
    [[nodiscard]] QVariantList schedule() const { return _schedule; }
    [[nodiscard]] PlaylistRowsModel *rows() { return &_rows; }
    // What the last load indexed; a refresh that reads the same keeps it.
    [[nodiscard]] const PlaylistIndex *playlistIndex() const { return _index.get(); }
    [[nodiscard]] TimedNotice *notice() { return &_notice; }
    [[nodiscard]] bool hasDownloads() const { return _downloads.any; }
    [[nodiscard]] int activeDownloads() const { return _downloads.active; }
    [[nodiscard]] QString downloadQueueLabel() const;

    // The channels of the portal's popular-channels answer: nothing unless it is a 200 with
    // {"status": "success", "data": [...]}. Each channel: name, subtitle "{category} • {resolution}p"
    // and viewers.
    [[nodiscard]] static std::optional<QVariantList> parsePopularChannels(const struct HttpResponse &response);

    // The label of a group's pill and overview row ("ALL On Demand" reads "On Demand", "On Demand"
    // reads "Personal").
    [[nodiscard]] static QString groupLabel(const QString &group);

    // Opens the screen on a playlist address (or code): starts every load without waiting.
    Q_INVOKABLE void open(const QString &playlistInput);
    // Loads the playlist again; one that reads as before keeps its index.
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void dismissHero();
    // An empty text means no group.
    Q_INVOKABLE void _onGroupSelected(const QString &group);
    Q_INVOKABLE void _onSearchChanged(const QString &text);
    Q_INVOKABLE void _playPopularChannel(const QString &channelName);

    // The actions of the list's rows, by row.
    Q_INVOKABLE void activateRow(int row);   // a tap: versions, open or play
    Q_INVOKABLE void toggleRow(int row);     // open or close a card
    Q_INVOKABLE void downloadRow(int row);
    Q_INVOKABLE void favoriteRow(int row);
    // A live channel's schedule for today and tomorrow from the guide (a secondary click or the
    // menu key on its row); false, with a message, when the guide has none for it.
    Q_INVOKABLE bool showSchedule(int row);
    // Asks first: seasonDownloadRequested with the question; confirmSeasonDownload queues it.
    Q_INVOKABLE void downloadSeasonRow(int row);
    Q_INVOKABLE void confirmSeasonDownload();
    Q_INVOKABLE void playVersion(int version);
    Q_INVOKABLE void downloadVersion(int version);
    Q_INVOKABLE void showDownloadQueue();

    void _startLoadingPlaylist();
    QCoro::Task<void> _loadPlaylist();

Q_SIGNALS:
    void servicesChanged();
    void loadingChanged();
    void heroVisibleChanged();
    void contentChanged();
    void groupsChanged();
    void popularChanged();
    void versionsChanged();
    // The version picker opens over the versions property.
    void versionPickerRequested();
    // The schedule sheet opens with scheduleTitle and schedule.
    void scheduleRequested();
    void scheduleChanged();
    // `guideChannelId`: the guide channel of a live channel the guide search maps; else empty.
    void playRequested(const QString &title, const QString &logoUrl, const QString &url,
                       const QString &guideChannelId);
    void downloadsChanged();
    void downloadQueueRequested();
    // The "Download Season" dialog opens with this question.
    void seasonDownloadRequested(const QString &question);

private:
    void _loadPlaylistHeroPreference();
    // The names of the favourites, read once per opening; the hearts' toggle keeps them up to date.
    void _loadFavorites();
    void _toggleFavorite(const VelmoPlaylistItem &item);
    QCoro::Task<void> _loadPopularChannels();
    QCoro::Task<void> _loadEpgChannelMapping();
    void _openItem(const VelmoPlaylistItem &item);
    void _showQualityOptions(const VelmoPlaylistItem &item);
    void _downloadItem(const VelmoPlaylistItem &item);
    void _onDownloadUpdate();
    void applyDisplayList();
    void setLoading(bool loading, const QString &errorText);

    BrowseServices *_services = nullptr;
    // Every download of the screen goes with it.
    std::shared_ptr<HttpCancelHandle> _transfers = std::make_shared<HttpCancelHandle>();
    QString _playlistInput;
    bool _loading = true;
    QString _errorText;
    bool _heroDismissed = false;
    bool _heroStateKnown = false;
    std::shared_ptr<const PlaylistIndex> _index;
    QHash<QString, int> _groupCounts;
    PlaylistCategorization _categorization;
    ExpandedCards _expanded;
    QSet<QString> _favoriteNames;
    QVariantList _popularChannels;
    bool _popularLoading = false;
    QList<VelmoPlaylistItem> _versionItems;
    QVariantList _versions;
    QString _scheduleTitle;
    QVariantList _schedule;
    PlaylistRowsModel _rows;
    QTimer _guideClock;
    TimedNotice _notice;
    // The episodes of the season whose download waits for the user's answer.
    QList<VelmoPlaylistItem> _seasonToDownload;
    // What the download button shows of the manager's queue.
    struct DownloadCounts
    {
        bool any = false;
        int active = 0;
        int inQueue = 0; // queued and running

        bool operator==(const DownloadCounts &) const = default;
    };
    DownloadCounts _downloads;
};
