#pragma once

#include "velmo_models.h"

#include <QCoroTask>

#include <optional>

class CredentialStore;
class PreferenceStore;

// The portal sign-in and the two "dismissed" flags of the home and playlist screens. The user
// name lives under "app_display_id"; the password only in the credential store. Earlier versions
// kept the password under "app_sync_token": a load moves it into the credential store.
// Failures of either store throw StoreError.
class AppPreferencesStore
{
public:
    AppPreferencesStore(PreferenceStore &preferences, CredentialStore &credentials);

    // Nothing unless both the user name and the password are there.
    QCoro::Task<std::optional<AppDisplayConfig>> loadDisplayConfig();
    QCoro::Task<void> saveDisplayConfig(QString userName, QString password);
    QCoro::Task<void> clearDisplayConfig();

    [[nodiscard]] bool isHeroBannerDismissed() const;
    void setHeroBannerDismissed();
    [[nodiscard]] bool isPlaylistHeroDismissed() const;
    void setPlaylistHeroDismissed();

private:
    PreferenceStore &_preferences;
    CredentialStore &_credentials;
};
