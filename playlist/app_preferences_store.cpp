#include "app_preferences_store.h"

#include "credential_store.h"
#include "preference_store.h"

using namespace Qt::StringLiterals;

namespace {

const QString displayIdKey = u"app_display_id"_s;
const QString legacySyncTokenKey = u"app_sync_token"_s;
const QString heroDismissedKey = u"home_hero_banner_dismissed"_s;
const QString playlistHeroDismissedKey = u"playlist_hero_banner_dismissed"_s;

} // namespace

QCoro::Task<std::optional<AppDisplayConfig>> AppPreferencesStore::loadDisplayConfig()
{
    PreferenceStore &prefs = PreferenceStore::instance();
    CredentialStore &credentials = CredentialStore::instance();
    const std::optional<QString> displayId = prefs.getString(displayIdKey);
    std::optional<QString> password = co_await credentials.readPassword();
    if (!password) {
        if (const auto legacy = prefs.getString(legacySyncTokenKey)) {
            // Move it: into the credential store first, so a failure there loses nothing.
            co_await credentials.writePassword(*legacy);
            prefs.remove(legacySyncTokenKey);
            password = legacy;
        }
    }
    if (!displayId || !password)
        co_return std::nullopt;
    co_return AppDisplayConfig{*displayId, *password};
}

QCoro::Task<void> AppPreferencesStore::saveDisplayConfig(QString userName, QString password)
{
    PreferenceStore::instance().setString(displayIdKey, userName);
    co_await CredentialStore::instance().writePassword(std::move(password));
    PreferenceStore::instance().remove(legacySyncTokenKey);
}

QCoro::Task<void> AppPreferencesStore::clearDisplayConfig()
{
    PreferenceStore::instance().remove(displayIdKey);
    co_await CredentialStore::instance().deletePassword();
    PreferenceStore::instance().remove(legacySyncTokenKey);
}

bool AppPreferencesStore::isHeroBannerDismissed()
{
    return PreferenceStore::instance().getBool(heroDismissedKey).value_or(false);
}

void AppPreferencesStore::setHeroBannerDismissed()
{
    PreferenceStore::instance().setBool(heroDismissedKey, true);
}

bool AppPreferencesStore::isPlaylistHeroDismissed()
{
    return PreferenceStore::instance().getBool(playlistHeroDismissedKey).value_or(false);
}

void AppPreferencesStore::setPlaylistHeroDismissed()
{
    PreferenceStore::instance().setBool(playlistHeroDismissedKey, true);
}
