/*
 * Keeps the portal sign-in split over two stores: the user name goes to the preferences, the
 * password to the credential store. Loading also picks up a password still stored under the old
 * preference key and moves it across. The sign-in methods are coroutines that suspend at the
 * credential calls, while the two banner flags are plain synchronous reads and writes.
 */
#include "app_preferences_store.h"

#include "credential_store.h"
#include "preference_store.h"

using namespace Qt::StringLiterals;

namespace {

const QString displayIdKey = u"app_display_id"_s;
const QString legacySyncTokenKey = u"app_sync_token"_s;
const QString heroDismissedKey = u"home_hero_banner_dismissed"_s;
const QString playlistHeroDismissedKey = u"playlist_hero_banner_dismissed"_s;
// The sign-in's entry in the credential store.
const QString syncTokenCredential = u"portal_sync_token"_s;

} // namespace

// Both stores are held by reference, so they must outlive this object and its suspended
// coroutines.
AppPreferencesStore::AppPreferencesStore(PreferenceStore &preferences, CredentialStore &credentials)
    : _preferences(preferences)
    , _credentials(credentials)
{
}

QCoro::Task<std::optional<AppDisplayConfig>> AppPreferencesStore::loadDisplayConfig()
{
    const std::optional<QString> displayId = _preferences.getString(displayIdKey);
    std::optional<QString> password = co_await _credentials.readPassword(syncTokenCredential);
    // The old key is read only when the credential store has no entry, so a leftover value cannot
    // replace a newer password.
    if (!password) {
        if (const auto legacy = _preferences.getString(legacySyncTokenKey)) {
            // Move it: into the credential store first, so a failure there loses nothing.
            co_await _credentials.writePassword(syncTokenCredential, *legacy);
            _preferences.remove(legacySyncTokenKey);
            password = legacy;
        }
    }
    // Checked after the move, so an old password is carried over even when the user name is
    // missing.
    if (!displayId || !password)
        co_return std::nullopt;
    co_return AppDisplayConfig{*displayId, *password};
}

QCoro::Task<void> AppPreferencesStore::saveDisplayConfig(QString userName, QString password)
{
    _preferences.setString(displayIdKey, userName);
    co_await _credentials.writePassword(syncTokenCredential, std::move(password));
    _preferences.remove(legacySyncTokenKey);
}

QCoro::Task<void> AppPreferencesStore::clearDisplayConfig()
{
    _preferences.remove(displayIdKey);
    co_await _credentials.deletePassword(syncTokenCredential);
    // Left in place, an old password would be moved back into the credential store by the next
    // load.
    _preferences.remove(legacySyncTokenKey);
}

bool AppPreferencesStore::isHeroBannerDismissed() const
{
    // A flag that was never stored reads as false.
    return _preferences.getBool(heroDismissedKey).value_or(false);
}

void AppPreferencesStore::setHeroBannerDismissed()
{
    _preferences.setBool(heroDismissedKey, true);
}

bool AppPreferencesStore::isPlaylistHeroDismissed() const
{
    return _preferences.getBool(playlistHeroDismissedKey).value_or(false);
}

void AppPreferencesStore::setPlaylistHeroDismissed()
{
    _preferences.setBool(playlistHeroDismissedKey, true);
}
