#pragma once

#include "velmo_models.h"

#include <QCoroTask>

#include <optional>

// The portal sign-in and the two "dismissed" flags of the home and playlist screens. The user
// name lives under "app_display_id"; the password only in the credential store. Earlier versions
// kept the password under "app_sync_token": a load moves it into the credential store.
// Failures of either store throw StoreError.
namespace AppPreferencesStore {

// Nothing unless both the user name and the password are there.
QCoro::Task<std::optional<AppDisplayConfig>> loadDisplayConfig();
QCoro::Task<void> saveDisplayConfig(QString userName, QString password);
QCoro::Task<void> clearDisplayConfig();

[[nodiscard]] bool isHeroBannerDismissed();
void setHeroBannerDismissed();
[[nodiscard]] bool isPlaylistHeroDismissed();
void setPlaylistHeroDismissed();

} // namespace AppPreferencesStore
