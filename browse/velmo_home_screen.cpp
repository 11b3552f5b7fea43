/*
 * Drives the home screen: it takes what the user types, picks or hands over from outside, turns it
 * into a playlist address, saves it and asks for it to be opened through openPlaylistRequested.
 * The services must be set before open(), which fills the lists and starts listening for history
 * changes and open requests. A StoreError thrown by a store ends here as a notice or a log line,
 * and the saved playlists are read again after a change. Work that has to wait runs in detached
 * coroutines, which check that the screen still exists before they touch it.
 */
#include "velmo_home_screen.h"

#include "detached_task.h"
#include "local_playlist_address.h"
#include "store_error.h"
#include "velmo_watch_history_service.h"
#include "watchlist_services.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QStandardPaths>
#include <QWindow>

#include <algorithm>

Q_LOGGING_CATEGORY(lcHome, "velmo.home")

using namespace Qt::StringLiterals;

namespace {

const QString emptyInputError = u"Please enter your playlist"_s;

bool isUrl(const QString &text)
{
    return text.startsWith(u"http://"_s) || text.startsWith(u"https://"_s) || LocalPlaylistAddress::isLocal(text);
}

} // namespace

VelmoHomeScreen::VelmoHomeScreen(QObject *parent)
    : QObject(parent)
{
}

VelmoHomeScreen::~VelmoHomeScreen()
{
    // The listener captures this, so it must not outlive the screen. It exists only after open(),
    // so _services is set whenever there is one to remove.
    if (_historyListener)
        _services->history().removeListener(*_historyListener);
}

void VelmoHomeScreen::setServices(BrowseServices *services)
{
    if (_services == services)
        return;
    // The listener and the connection made in open() belong to the first services object; a
    // different one would leave them behind.
    Q_ASSERT_X(!_services, "VelmoHomeScreen", "the services are set once");
    _services = services;
    Q_EMIT servicesChanged();
}

QString VelmoHomeScreen::urlHint()
{
    return u"Example: http://example.com/yourcode or m3u"_s;
}

QUrl VelmoHomeScreen::playlistFileFolder()
{
    return QUrl::fromLocalFile(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
}

void VelmoHomeScreen::setUrlText(const QString &text)
{
    // Without this check a two-way binding to the text field could keep setting and signalling the
    // same value.
    if (_urlText == text)
        return;
    _urlText = text;
    Q_EMIT urlTextChanged();
}

void VelmoHomeScreen::setNameText(const QString &text)
{
    if (_nameText == text)
        return;
    _nameText = text;
    Q_EMIT nameTextChanged();
}

// Recognises "user/password": exactly one slash with text on both sides. "user/pass" gives both
// parts, while "user/", "/pass" and "a/b/c" give nothing.
std::optional<VelmoHomeScreen::Credentials> VelmoHomeScreen::_extractCredentials(const QString &input)
{
    const QString trimmed = input.trimmed();
    if (isUrl(trimmed))
        return std::nullopt;
    const QStringList parts = trimmed.split(u'/');
    if (parts.size() != 2 || parts.at(0).isEmpty() || parts.at(1).isEmpty())
        return std::nullopt;
    return Credentials{parts.at(0), parts.at(1)};
}

// The order of the tests matters. An absolute path can contain slashes and must be caught before
// the slash test takes it for a portal path. Without a slash the words decide: "one two three"
// splits into 3 parts and is passed on as a code, "one two" goes to the portal as a path.
QString VelmoHomeScreen::_processInput(const QString &input) const
{
    const QString trimmed = input.trimmed();
    if (isUrl(trimmed))
        return trimmed;
    // A file on this computer, typed as its full path.
    if (QDir::isAbsolutePath(trimmed))
        return LocalPlaylistAddress::fromPath(trimmed);
    if (trimmed.contains(u'/'))
        return _services->portalUsers().forPath(trimmed);
    // Several words are a code: the loader turns it into the portal's code address.
    if (trimmed.split(u' ').size() > 2)
        return trimmed;
    return _services->portalUsers().forPath(trimmed);
}

// May be called again whenever the screen is shown: the lists are read anew each time, while the
// history listener and the request connection are set up only once.
void VelmoHomeScreen::open()
{
    _loadSavedPlaylists();
    _loadContinueWatching();
    _checkHeroBannerState();
    if (!_historyListener)
        _historyListener = _services->history().addListener([this] { _onWatchHistoryChanged(); });
    // Queued: a request is opened once the screen that asks for it has been built (the window's
    // pages are closed first when it comes from outside).
    if (!_followingOpenRequests) {
        _followingOpenRequests = true;
        connect(_services->openRequests(), &PlaylistOpenRequests::requested, this, &VelmoHomeScreen::_takeOpenRequest,
                Qt::QueuedConnection);
        // Picks up a request made before the connection above existed. If a signal brings a second
        // call, take() has already emptied the slot and that call does nothing.
        QMetaObject::invokeMethod(this, &VelmoHomeScreen::_takeOpenRequest, Qt::QueuedConnection);
    }
}

void VelmoHomeScreen::_takeOpenRequest()
{
    // The request is left waiting, not dropped: acceptAgreement() calls this method again.
    if (!_services->agreement().hasAcceptedWatchlistAgreement())
        return;
    const std::optional<QString> address = _services->openRequests()->take();
    // Nothing is waiting when the player was started again without a playlist, or when an earlier
    // call took the request.
    if (!address)
        return;
    const bool local = LocalPlaylistAddress::isLocal(*address);
    QString name = local ? LocalPlaylistAddress::defaultName(*address) : *address;
    const QList<SavedPlaylist> saved = _savedPlaylists.playlists();
    // An address that is already saved keeps its saved name, so opening it from outside does not
    // replace that name with the default one.
    const auto known = std::find_if(saved.begin(), saved.end(), [&](const SavedPlaylist &p) { return p.url == *address; });
    if (known != saved.end())
        name = known->name;
    try {
        _services->playlists().addPlaylist(*address, name);
    } catch (const StoreError &error) {
        // Opened all the same; only the list of saved playlists misses it.
        _notice.show(error.message());
    }
    _loadSavedPlaylists();
    qCInfo(lcHome) << "Opening a playlist asked for from outside the window";
    Q_EMIT openPlaylistRequested(*address, name);
}

void VelmoHomeScreen::_loadSavedPlaylists()
{
    try {
        _savedPlaylists.setPlaylists(_services->playlists().loadPlaylists());
    } catch (const StoreError &error) {
        _notice.show(error.message());
    }
    Q_EMIT savedCountChanged();
    // Loading counts as finished after the first attempt even if it failed; otherwise the screen
    // would stay in its loading state. The list then keeps what it had before.
    if (_loadingPlaylists) {
        _loadingPlaylists = false;
        Q_EMIT loadingPlaylistsChanged();
    }
}

void VelmoHomeScreen::_loadContinueWatching()
{
    // The history was loaded at start-up; the list in memory is the authority from then on.
    _continueWatching.setItems(_services->history().continueWatching());
    Q_EMIT continueWatchingCountChanged();
}

void VelmoHomeScreen::_checkHeroBannerState()
{
    // The store keeps "dismissed", the screen "show", hence the negation.
    const bool show = !_services->appPreferences().isHeroBannerDismissed();
    if (_showHero == show)
        return;
    _showHero = show;
    Q_EMIT showHeroChanged();
}

void VelmoHomeScreen::_onWatchHistoryChanged()
{
    _loadContinueWatching();
}

void VelmoHomeScreen::dismissHero()
{
    try {
        // Stored first: if that fails, the banner stays visible, in line with what the next start
        // would show.
        _services->appPreferences().setHeroBannerDismissed();
    } catch (const StoreError &error) {
        _notice.show(error.message());
        return;
    }
    _showHero = false;
    Q_EMIT showHeroChanged();
}

// Only asks, by signal. The answer comes back through acceptAgreement() or declineAgreement().
void VelmoHomeScreen::_ensureLegalAgreementAccepted()
{
    if (!_services->agreement().hasAcceptedWatchlistAgreement())
        Q_EMIT agreementRequired();
}

void VelmoHomeScreen::acceptAgreement()
{
    try {
        _services->agreement().acceptWatchlistAgreement();
    } catch (const StoreError &error) {
        // Accepted for this run; the dialog comes back at the next start.
        _notice.show(error.message());
    }
    // A request that came before the agreement was accepted is still waiting and can be opened
    // now.
    _takeOpenRequest();
}

void VelmoHomeScreen::declineAgreement()
{
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (QWindow *window : windows)
        window->close();
    QCoreApplication::exit(0);
}

void VelmoHomeScreen::setInputError(const QString &error)
{
    if (_inputError == error)
        return;
    _inputError = error;
    Q_EMIT inputErrorChanged();
}

void VelmoHomeScreen::setAddCardOpen(bool open)
{
    if (_addCardOpen == open)
        return;
    _addCardOpen = open;
    Q_EMIT addCardOpenChanged();
}

void VelmoHomeScreen::setAddStep(int step)
{
    if (_addStep == step)
        return;
    _addStep = step;
    Q_EMIT addStepChanged();
}

void VelmoHomeScreen::setSubmitting(bool submitting)
{
    if (_submitting == submitting)
        return;
    _submitting = submitting;
    Q_EMIT submittingChanged();
}

void VelmoHomeScreen::_toggleAddPlaylistCard()
{
    if (_addCardOpen) {
        _closeAddPlaylistCard();
        return;
    }
    // Step and error are reset before the card is shown, so it does not appear for a moment in an
    // old state.
    setAddStep(0);
    setInputError({});
    setAddCardOpen(true);
}

void VelmoHomeScreen::_closeAddPlaylistCard()
{
    setUrlText({});
    setNameText({});
    setAddStep(0);
    setInputError({});
    setAddCardOpen(false);
}

// A picked file needs no check of the address step, so the flow jumps straight to step 1. A name
// already typed is kept; only a blank one is replaced by the file's default name.
void VelmoHomeScreen::chooseLocalFile(const QUrl &file)
{
    if (!file.isLocalFile())
        return;
    const QString address = LocalPlaylistAddress::fromPath(file.toLocalFile());
    setUrlText(address);
    if (_nameText.trimmed().isEmpty())
        setNameText(LocalPlaylistAddress::defaultName(address));
    setInputError({});
    setAddStep(1);
}

void VelmoHomeScreen::_handlePlaylistFlowNext()
{
    // Step 0 asks for the address and only checks that it is not blank; step 1 is the last and
    // submits.
    if (_addStep == 1) {
        submit();
        return;
    }
    if (_urlText.trimmed().isEmpty()) {
        setInputError(emptyInputError);
        return;
    }
    setInputError({});
    setAddStep(1);
}

void VelmoHomeScreen::_handlePlaylistFlowBack()
{
    if (_addStep == 1)
        setAddStep(0);
    else
        _closeAddPlaylistCard();
}

void VelmoHomeScreen::submit()
{
    // One submit at a time: a second Enter while the first is saving does nothing.
    if (_submitting)
        return;
    // The callback clears the flag too, since a flag left set would make the guard above refuse
    // every later submit. The guard itself relies on _submit() setting the flag before its first
    // co_await.
    startDetached(this, _submit(), [this](const QString &message) {
        setSubmitting(false);
        _notice.show(message);
    });
}

// Saves the entered playlist and opens it. Everything needed later is copied into locals before
// the first co_await, because the user can edit the fields or leave the screen meanwhile. A blank
// address ends before the submitting flag is set.
QCoro::Task<void> VelmoHomeScreen::_submit()
{
    const QString text = _urlText.trimmed();
    if (text.isEmpty()) {
        setInputError(emptyInputError);
        co_return;
    }
    setInputError({});

    QPointer<VelmoHomeScreen> self(this);
    // The services outlive every screen; the screen itself may be gone after any co_await.
    BrowseServices &services = *_services;
    setSubmitting(true);
    // Two forms of the address follow: the full one is used for opening, the other is what gets
    // stored. They differ only for "user/password" input.
    const std::optional<Credentials> credentials = _extractCredentials(text);
    const QString address = _processInput(text);
    // A portal user's password stays out of the saved playlists (see PortalUserAddress).
    const QString savedAddress = credentials ? services.portalUsers().savedForm(credentials->userName) : address;
    QString name = _nameText.trimmed();
    // A blank name falls back to the user name, then to a local file's default name, then to the
    // text as typed.
    if (name.isEmpty())
        name = credentials                                  ? credentials->userName
               : LocalPlaylistAddress::isLocal(address) ? LocalPlaylistAddress::defaultName(address)
                                                          : text;
    // The playlist is added last: if storing the settings or the password fails, no playlist is
    // saved whose password is missing, and the card stays open with its text for another try.
    try {
        if (credentials) {
            co_await services.appPreferences().saveDisplayConfig(credentials->userName, credentials->password);
            // In the background: the home screen goes on at once.
            services.watchlist()._syncLocalWatchlistToServer(credentials->userName);
            co_await services.portalUsers().rememberPassword(credentials->userName, credentials->password);
        }
        // Without credentials nothing has been awaited and the screen is still there. With them it
        // may be gone, and then nothing is added or opened.
        if (!self)
            co_return;
        services.playlists().addPlaylist(savedAddress, name);
    } catch (const StoreError &error) {
        if (self) {
            setSubmitting(false);
            _notice.show(error.message());
        }
        co_return;
    }
    setSubmitting(false);
    _loadSavedPlaylists();
    _closeAddPlaylistCard();
    // Sent from the locals, because closing the card has already cleared the fields.
    Q_EMIT openPlaylistRequested(address, name);
}

void VelmoHomeScreen::_loadPlaylist(const QString &url, const QString &name)
{
    startDetached(this, _openSaved(url, name), [this](const QString &message) { _notice.show(message); });
}

// The strings are taken by value: a reference could dangle once the coroutine is suspended and its
// caller has returned.
QCoro::Task<void> VelmoHomeScreen::_openSaved(QString url, QString name)
{
    QPointer<VelmoHomeScreen> self(this);
    std::optional<QString> address;
    try {
        address = co_await _services->portalUsers().resolve(url);
    } catch (const StoreError &error) {
        if (self)
            _notice.show(error.message());
        co_return;
    }
    if (!self)
        co_return;
    // No address without an error means that the password is not stored here, so the user has to
    // enter it again.
    if (!address) {
        _notice.show(u"The password of \"%1\" is not saved on this computer. Add the playlist again."_s.arg(name));
        co_return;
    }
    Q_EMIT openPlaylistRequested(*address, name);
}

void VelmoHomeScreen::_renamePlaylist(const QString &url, const QString &newName)
{
    const QString trimmed = newName.trimmed();
    const auto &playlists = _savedPlaylists.playlists();
    const auto current = std::find_if(playlists.begin(), playlists.end(),
                                      [&](const SavedPlaylist &playlist) { return playlist.url == url; });
    // A blank name and an unchanged one are ignored without a notice. current points into the
    // model's list, so it must not be used after _loadSavedPlaylists() has replaced that list.
    if (trimmed.isEmpty() || (current != playlists.end() && current->name == trimmed))
        return;
    try {
        _services->playlists().renamePlaylist(url, trimmed);
    } catch (const StoreError &error) {
        _notice.show(error.message());
        return;
    }
    _loadSavedPlaylists();
    _notice.show(u"Playlist renamed to \"%1\""_s.arg(trimmed));
}

void VelmoHomeScreen::_deletePlaylist(const QString &url)
{
    try {
        _services->playlists().removePlaylist(url);
    } catch (const StoreError &error) {
        _notice.show(error.message());
        return;
    }
    // Only after the playlist is really gone: had the removal failed, the playlist would still
    // need its password.
    startDetached(this, _forgetPassword(url), [this](const QString &message) { _notice.show(message); });
    _loadSavedPlaylists();
    _notice.show(u"Playlist removed"_s);
}

// A failure is only logged, as the playlist itself has already been removed. No member is touched
// after the co_await, so this coroutine needs no check that the screen still exists.
QCoro::Task<void> VelmoHomeScreen::_forgetPassword(QString url)
{
    try {
        co_await _services->portalUsers().forgetPassword(url);
    } catch (const StoreError &error) {
        qCWarning(lcHome) << "Cannot remove a removed playlist's password:" << error.message();
    }
}

void VelmoHomeScreen::_resumeWatching(int row)
{
    const QList<WatchHistoryItem> &items = _continueWatching.items();
    // The cards are replaced whenever the history changes, so a row number from the view can be
    // out of date.
    if (row < 0 || row >= items.size())
        return;
    const WatchHistoryItem &item = items.at(row);
    Q_EMIT playRequested(item.title, item.logoUrl.value_or(QString()), item.source, item.position.count());
}

void VelmoHomeScreen::_removeFromContinueWatching(const QString &source)
{
    try {
        // The cards are not reloaded here; that is left to the history listener set up in open().
        _services->history().removeItem(source);
    } catch (const StoreError &error) {
        _notice.show(error.message());
        return;
    }
    _notice.show(u"Removed from Continue Watching"_s);
}

void VelmoHomeScreen::clearContinueWatching()
{
    try {
        _services->history().clearAll();
    } catch (const StoreError &error) {
        _notice.show(error.message());
    }
}
