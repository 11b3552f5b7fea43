#pragma once

#include "browse_services.h"
#include "continue_watching_model.h"
#include "saved_playlists_model.h"
#include "timed_notice.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The first main screen: the saved playlists, the two-step card that adds one (an address, a
// personal code, or a portal user name and password; then a name), the hero header and the
// "Continue Watching" row that follows the watch history. Opening a playlist or resuming an item
// is asked of the view through openPlaylistRequested / playRequested.
class VelmoHomeScreen : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(BrowseServices *services READ services WRITE setServices NOTIFY servicesChanged REQUIRED FINAL)
    Q_PROPERTY(QString urlText READ urlText WRITE setUrlText NOTIFY urlTextChanged FINAL)
    Q_PROPERTY(QString nameText READ nameText WRITE setNameText NOTIFY nameTextChanged FINAL)
    Q_PROPERTY(QString inputError READ inputError NOTIFY inputErrorChanged FINAL)
    Q_PROPERTY(bool loadingPlaylists READ loadingPlaylists NOTIFY loadingPlaylistsChanged FINAL)
    Q_PROPERTY(bool addCardOpen READ addCardOpen NOTIFY addCardOpenChanged FINAL)
    Q_PROPERTY(int addStep READ addStep NOTIFY addStepChanged FINAL)
    // A playlist of the add card is being saved (a password can take a while to store): the
    // card's button waits, disabled.
    Q_PROPERTY(bool submitting READ submitting NOTIFY submittingChanged FINAL)
    Q_PROPERTY(bool showHero READ showHero NOTIFY showHeroChanged FINAL)
    Q_PROPERTY(SavedPlaylistsModel *savedPlaylists READ savedPlaylists CONSTANT FINAL)
    Q_PROPERTY(int savedCount READ savedCount NOTIFY savedCountChanged FINAL)
    Q_PROPERTY(ContinueWatchingModel *continueWatching READ continueWatching CONSTANT FINAL)
    Q_PROPERTY(int continueWatchingCount READ continueWatchingCount NOTIFY continueWatchingCountChanged FINAL)
    Q_PROPERTY(TimedNotice *notice READ notice CONSTANT FINAL)
    Q_PROPERTY(QString urlHint READ urlHint CONSTANT FINAL)
    // Where "Open file…" starts: the user's downloads, where playlist files usually land.
    Q_PROPERTY(QUrl playlistFileFolder READ playlistFileFolder CONSTANT FINAL)

public:
    explicit VelmoHomeScreen(QObject *parent = nullptr);
    ~VelmoHomeScreen() override;

    [[nodiscard]] BrowseServices *services() const { return _services; }
    // Set once, before open().
    void setServices(BrowseServices *services);

    [[nodiscard]] QString urlText() const { return _urlText; }
    void setUrlText(const QString &text);
    [[nodiscard]] QString nameText() const { return _nameText; }
    void setNameText(const QString &text);
    [[nodiscard]] QString inputError() const { return _inputError; }
    [[nodiscard]] bool loadingPlaylists() const { return _loadingPlaylists; }
    [[nodiscard]] bool addCardOpen() const { return _addCardOpen; }
    [[nodiscard]] int addStep() const { return _addStep; }
    [[nodiscard]] bool submitting() const { return _submitting; }
    [[nodiscard]] bool showHero() const { return _showHero; }
    [[nodiscard]] SavedPlaylistsModel *savedPlaylists() { return &_savedPlaylists; }
    [[nodiscard]] int savedCount() const { return int(_savedPlaylists.playlists().size()); }
    [[nodiscard]] ContinueWatchingModel *continueWatching() { return &_continueWatching; }
    [[nodiscard]] int continueWatchingCount() const { return int(_continueWatching.items().size()); }
    [[nodiscard]] TimedNotice *notice() { return &_notice; }
    [[nodiscard]] static QString urlHint();
    [[nodiscard]] static QUrl playlistFileFolder();

    struct Credentials
    {
        QString userName;
        QString password;
        friend bool operator==(const Credentials &, const Credentials &) = default;
    };
    // "user/password" (exactly two non-empty parts) outside a URL.
    [[nodiscard]] static std::optional<Credentials> _extractCredentials(const QString &input);
    // The playlist address of what the user typed: a URL as it is, a code or a user name and
    // password as the portal user address; three or more words stay as they are (a code).
    [[nodiscard]] QString _processInput(const QString &input) const;

    // Reads the saved playlists, the continue-watching row and the hero state, and follows the
    // watch history from now on.
    Q_INVOKABLE void open();
    // After the first frame: asks for the agreement (agreementRequired) until it is accepted.
    Q_INVOKABLE void _ensureLegalAgreementAccepted();
    Q_INVOKABLE void acceptAgreement();
    // Closes the window and ends the program with status 0; nothing is stored.
    Q_INVOKABLE void declineAgreement();

    Q_INVOKABLE void _toggleAddPlaylistCard();
    Q_INVOKABLE void _closeAddPlaylistCard();
    // A playlist file chosen with "Open file…": its address fills the first step, its name the
    // second, which is shown.
    Q_INVOKABLE void chooseLocalFile(const QUrl &file);
    Q_INVOKABLE void _handlePlaylistFlowNext();
    Q_INVOKABLE void _handlePlaylistFlowBack();
    Q_INVOKABLE void submit();
    Q_INVOKABLE void dismissHero();

    Q_INVOKABLE void _loadPlaylist(const QString &url, const QString &name);
    // `newName` is what the rename dialog returned.
    Q_INVOKABLE void _renamePlaylist(const QString &url, const QString &newName);
    Q_INVOKABLE void _deletePlaylist(const QString &url);

    Q_INVOKABLE void _resumeWatching(int row);
    Q_INVOKABLE void _removeFromContinueWatching(const QString &source);
    Q_INVOKABLE void clearContinueWatching();

Q_SIGNALS:
    void servicesChanged();
    void urlTextChanged();
    void nameTextChanged();
    void inputErrorChanged();
    void loadingPlaylistsChanged();
    void addCardOpenChanged();
    void addStepChanged();
    void submittingChanged();
    void showHeroChanged();
    void savedCountChanged();
    void continueWatchingCountChanged();
    void agreementRequired();
    // `url` is the address to load (with a saved password filled in): never show or log it.
    void openPlaylistRequested(const QString &url, const QString &name);
    void playRequested(const QString &title, const QString &logoUrl, const QString &url, qint64 startPositionMs);

private:
    void _loadSavedPlaylists();
    void _loadContinueWatching();
    void _checkHeroBannerState();
    void _onWatchHistoryChanged();
    // Opens the playlist asked for from outside (PlaylistOpenRequests), once the agreement is
    // accepted: saved (or moved to the front) and opened like one added by hand.
    void _takeOpenRequest();
    QCoro::Task<void> _submit();
    QCoro::Task<void> _openSaved(QString url, QString name);
    QCoro::Task<void> _forgetPassword(QString url);
    void setInputError(const QString &error);
    void setAddCardOpen(bool open);
    void setAddStep(int step);
    void setSubmitting(bool submitting);

    BrowseServices *_services = nullptr;
    QString _urlText;
    QString _nameText;
    QString _inputError;
    bool _loadingPlaylists = true;
    bool _addCardOpen = false;
    int _addStep = 0;
    bool _showHero = true;
    bool _submitting = false;
    SavedPlaylistsModel _savedPlaylists;
    ContinueWatchingModel _continueWatching;
    TimedNotice _notice;
    std::optional<quint64> _historyListener;
    bool _followingOpenRequests = false;
};
